// Extended tables of every kind (the first byte picks the kind): read, listed, written back, and
// changed in one value and one list.
#include <algorithm>

#include "FuzzTarget.h"
#include "dat/ExtDat.h"
#include "dat/ExtDatColumns.h"
#include "dat/ExtDatFields.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(extdat) {
    using namespace ostrel;
    if (size < 1) return 0;
    const int kind = data[0] % ExtKindCount;
    const Bytes bytes(data + 1, data + size);
    ExtTable table;
    try {
        table = ExtTable::Read(bytes, kind, "fuzz.dat");
    } catch (const Error&) {
        return 0;
    }
    // Unchanged, the table is the file.
    if (table.Write() != bytes) __builtin_trap();
    const std::vector<ExtColumn> columns = ExtColumns(table);
    const uint32_t entries = std::min<uint32_t>(table.Entries(), 16);
    for (uint32_t e = 0; e < entries; ++e)
        for (const ExtColumn& column : columns) {
            const std::string text = ExtCellText(table, column, e);
            try {
                SetExtCell(table, column, e, text);
            } catch (const Error&) {
                __builtin_trap();  // what a cell shows it takes back
            }
        }
    if (table.Write() != bytes) __builtin_trap();
    // A change of a value and of a list; what is written reads back with them.
    if (entries == 0) return 0;
    for (const ExtColumn& column : columns) {
        try {
            SetExtCell(table, column, entries - 1, column.Shape == ColumnShape::Integer ? "1" : "1;2");
        } catch (const Error&) {
        }
    }
    Bytes written;
    try {
        written = table.Write();
    } catch (const Error&) {
        return 0;
    }
    try {
        ExtTable back = ExtTable::Read(written, kind, "fuzz.dat");
        for (const ExtColumn& column : columns)
            if (ExtCellText(back, column, entries - 1) != ExtCellText(table, column, entries - 1)) __builtin_trap();
    } catch (const Error&) {
        __builtin_trap();
    }
    return 0;
}
