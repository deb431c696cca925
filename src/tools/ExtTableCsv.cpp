/*
 * Converts extended tables to and from comma-separated text. The header and line writers emit
 * names and cells in the order of the columns they are given. LoadExtTableCsv reads such text back
 * in two steps. First it resolves each header name to an extended column or a classic variable.
 * Then it applies each record's fields to a copy of the table, and the copy replaces the original
 * only when every record has passed.
 */
#include "tools/ExtTableCsv.h"

#include <charconv>
#include <map>
#include <set>

#include "dat/ExtDatClassic.h"
#include "dat/ExtDatFields.h"
#include "dat/FormatFiles.h"
#include "tools/TableCsv.h"
#include "util/Error.h"

namespace ostrel {

namespace {

[[noreturn]] void Fault(int line, int column, const std::string& what) {
    throw Error("line " + std::to_string(line) + (column > 0 ? ", column " + std::to_string(column) : "") + ": " + what);
}

// What a column of the text names: a column of the extended table, or a classic variable.
struct Target {
    // Column indexes the list ExtColumns returns and Classic a classic variable number; both at -1
    // means the header name matched nothing.
    int Column = -1;
    int Classic = -1;
};

}  // namespace

std::string ExtTableCsvHeader(const std::vector<ExtColumn>& columns) {
    std::string line = "entry";
    for (const ExtColumn& column : columns) line += "," + CsvField(column.Name);
    return line;
}

std::string ExtTableCsvLine(const ExtTable& table, const std::vector<ExtColumn>& columns, uint32_t entry) {
    std::string line = std::to_string(entry);
    for (const ExtColumn& column : columns) line += "," + CsvField(ExtCellText(table, column, entry));
    return line;
}

int LoadExtTableCsv(ExtTable& table, const Lines& classicFormat, int classicVarcount, const std::string& text) {
    const std::vector<CsvRecord> records = ReadCsvRecords(text);
    if (records.empty()) Fault(1, 0, "the text is empty; it needs a header line \"entry,...\"");
    const std::string kind = ExtKindName(table.Kind());
    const std::vector<ExtColumn> columns = ExtColumns(table);

    const CsvRecord& header = records.front();
    std::vector<Target> targets(header.Fields.size());
    int entryColumn = -1;
    // Each extended column and classic variable can be claimed once, so a repeated name takes the
    // next unclaimed column of that name, or faults when none is left.
    std::set<int> takenColumns, takenClassic;
    for (size_t c = 0; c < header.Fields.size(); ++c) {
        const std::string& name = header.Fields[c];
        const int at = static_cast<int>(c) + 1;
        if (name == "entry") {
            if (entryColumn >= 0) Fault(header.Line, 0, "two columns are named \"entry\"");
            entryColumn = static_cast<int>(c);
            continue;
        }
        // Extended names are tried first, so a name that is also a classic caption goes to the
        // extended column.
        for (size_t k = 0; k < columns.size() && targets[c].Column < 0; ++k)
            if (columns[k].Name == name && takenColumns.insert(static_cast<int>(k)).second) targets[c].Column = static_cast<int>(k);
        for (int v = 0; v < classicVarcount && targets[c].Column < 0 && targets[c].Classic < 0; ++v)
            if (VariableCaption(classicFormat, v) == name && takenClassic.insert(v).second) targets[c].Classic = v;
        if (targets[c].Column < 0 && targets[c].Classic < 0)
            Fault(header.Line, at, "\"" + name + "\" is no column of the " + kind + " table, or is named twice");
    }
    if (entryColumn < 0) Fault(header.Line, 0, "no column is named \"entry\"");

    ExtTable changed = table;
    std::map<long long, int> entryLine;
    for (size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (record.Fields.size() != header.Fields.size())
            Fault(record.Line, 0, std::to_string(record.Fields.size()) + " fields where the header has " +
                                      std::to_string(header.Fields.size()));
        const std::string& entryText = record.Fields[static_cast<size_t>(entryColumn)];
        long long entry = -1;
        // from_chars reads base-10 digits with an optional minus sign and no leading spaces or
        // plus. The test below rejects an empty field, trailing text as in "12a", a number too
        // large for long long, and a parsed negative such as "-3".
        auto [end, ec] = std::from_chars(entryText.data(), entryText.data() + entryText.size(), entry);
        if (entryText.empty() || ec != std::errc() || end != entryText.data() + entryText.size() || entry < 0)
            Fault(record.Line, entryColumn + 1, "\"" + entryText + "\" is not an entry number");
        if (auto [at, fresh] = entryLine.emplace(entry, record.Line); !fresh)
            Fault(record.Line, entryColumn + 1, "entry " + entryText + " is given twice (first on line " + std::to_string(at->second) + ")");
        for (size_t c = 0; c < record.Fields.size(); ++c) {
            if (static_cast<int>(c) == entryColumn) continue;
            const std::string& field = record.Fields[c];
            try {
                if (targets[c].Column >= 0) {
                    // For extended columns the entry is bounded by the copy's entry count; the
                    // last entry is computed in 64 bits, so a table without entries reads "entries
                    // 0 to -1".
                    if (entry >= changed.Entries())
                        throw Error("entry " + entryText + " does not exist: " + kind + " has entries 0 to " +
                                    std::to_string(int64_t{changed.Entries()} - 1));
                    SetExtCell(changed, columns[static_cast<size_t>(targets[c].Column)], static_cast<uint32_t>(entry), field);
                    continue;
                }
                long long value = 0;
                auto [valueEnd, valueEc] = std::from_chars(field.data(), field.data() + field.size(), value);
                if (field.empty() || valueEc != std::errc() || valueEnd != field.data() + field.size())
                    throw Error("\"" + field + "\" is not a whole number (" + header.Fields[c] + ")");
                // One classic value may go to several places of the extended table, each with its
                // own entry, part and bit field.
                for (const ClassicPlace& place : ClassicPlaces(changed.Kind(), targets[c].Classic, static_cast<int>(entry))) {
                    if (place.Entry >= changed.Entries())
                        throw Error("entry " + entryText + " has no place in this " + kind + " table");
                    const auto bits = static_cast<uint64_t>(value);
                    // With Bits set only that bit field is stored: value 0x1234 with Shift 8 and
                    // Bits 8 stores 0x12. With Bits 0 the whole value is stored as given.
                    const uint64_t part = place.Bits ? (bits >> place.Shift) & ((uint64_t{1} << place.Bits) - 1) : bits;
                    const int64_t stored = place.Bits ? static_cast<int64_t>(part) : value;
                    // A place that already holds the value is not written, so only real changes
                    // reach SetValue.
                    if (static_cast<uint64_t>(stored) != changed.Value(place.Id, place.Entry, place.Part))
                        changed.SetValue(place.Id, place.Entry, place.Part, stored);
                }
            } catch (const Error& e) {
                // Errors from SetExtCell and the checks above gain the record's line and the
                // field's one-based column.
                Fault(record.Line, static_cast<int>(c) + 1, e.what());
            }
        }
    }
    table = std::move(changed);
    return static_cast<int>(records.size()) - 1;
}

}  // namespace ostrel
