// Extended tables on the command line: info, dump, set and load of one, and extend and classic,
// which turn a table from one form into the other.
#include "cli/CliExtended.h"

#include <ostream>

#include "cli/CliTables.h"
#include "dat/ExtDat.h"
#include "dat/ExtDatClassic.h"
#include "dat/ExtDatColumns.h"
#include "dat/ExtDatFields.h"
#include "dat/Kinds.h"
#include "tools/ExtTableCsv.h"
#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel::cli {

namespace {

// Entries() is widened to int64_t before subtracting, so a table with no entries reports "0 to -1"
// rather than a wrapped unsigned number.
uint32_t EntryNumber(const ExtTable& table, const std::string& text) {
    long long e = ParseNumber(text, "ENTRY");
    if (e < 0 || e >= table.Entries())
        throw Error("Entry " + text + " does not exist: " + ExtKindName(table.Kind()) + " has entries 0 to " +
                    std::to_string(int64_t{table.Entries()} - 1) + ".");
    return static_cast<uint32_t>(e);
}

// Only a classic file is accepted: LoadDat finds its kind by size, and the decoded table is
// written in extended form.
int Extend(Context& c) {
    std::string output = TakeOption(c.args, "--output", "-o");
    if (c.args.size() != 1 || output.empty()) throw UsageError("needs one file and -o OUT");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (IsExtendedTable(bytes)) throw Error("\"" + c.args[0] + "\" is an extended (Dat+) table already.");
    Formats formats = LoadFormats(c.programDir);
    const int kind = LoadDat(formats, c.args[0]);
    WriteFileSafely(output, ExtendClassic(formats.tables[kind]).Write());
    return 0;
}

int Classic(Context& c) {
    std::string output = TakeOption(c.args, "--output", "-o");
    if (c.args.size() != 1 || output.empty()) throw UsageError("needs one file and -o OUT");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (!IsExtendedTable(bytes)) throw Error("\"" + c.args[0] + "\" is a classic table already.");
    ExtTable table = ReadExtended(c.args[0], std::move(bytes));
    // Buttons tables are refused before any classic table is touched.
    if (table.Kind() == KindButtons) throw Error("\"" + c.args[0] + "\" is a buttons table, which has no classic form.");
    Formats formats = LoadFormats(c.programDir);
    FileData& classic = formats.tables[table.Kind()];
    // The kind's table is decoded from no bytes before MakeClassic fills it from the extended
    // values.
    classic.Decode({});
    // MakeClassic throws when a value does not fit the classic form. The error gains "Nothing was
    // written." because the write comes only after it succeeds.
    try {
        MakeClassic(table, classic);
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " Nothing was written.");
    }
    classic.WriteDatFile(output);
    return 0;
}

Registrar extendCommand({"extend", "FILE -o OUT", "writes a classic table as an extended (Dat+) one: the same values at the same widths", Extend});
Registrar classicCommand({"classic", "FILE -o OUT",
                          "writes an extended (Dat+) table as a classic one when every value fits; otherwise names the "
                          "first value that does not",
                          Classic});

}  // namespace

// Prints one line, such as "NAME: extended KIND table, 1 entry, 5 fields (2 unknown)". The word
// forms follow the counts, and the unknown part appears only when there are unknown fields.
int InfoExtended(Context& c, const std::string& path, Bytes bytes) {
    ExtTable table = ReadExtended(path, std::move(bytes));
    const size_t fields = table.Fields().size();
    c.out << FileNameOf(path) << ": extended " << ExtKindName(table.Kind()) << " table, " << table.Entries()
          << (table.Entries() == 1 ? " entry, " : " entries, ") << fields << (fields == 1 ? " field" : " fields");
    if (table.UnknownFieldCount() > 0) c.out << " (" << table.UnknownFieldCount() << " unknown)";
    c.out << '\n';
    return 0;
}

// Entries run over the half-open range first to end; --entry narrows it to the single entry it
// names.
int DumpExtended(Context& c, const std::string& path, Bytes bytes, const std::string& entryText, bool csv) {
    ExtTable table = ReadExtended(path, std::move(bytes));
    const std::vector<ExtColumn> columns = ExtColumns(table);
    uint32_t first = 0, end = table.Entries();
    if (!entryText.empty()) {
        first = EntryNumber(table, entryText);
        end = first + 1;
    }
    if (csv) {
        c.out << ExtTableCsvHeader(columns) << '\n';
        for (uint32_t e = first; e < end; ++e) c.out << ExtTableCsvLine(table, columns, e) << '\n';
        return 0;
    }
    for (uint32_t e = first; e < end; ++e) {
        c.out << "[" << e << "]\n";
        // Columns are numbered by position. These are the numbers that set's error message sends
        // the user to dump for.
        for (size_t k = 0; k < columns.size(); ++k)
            c.out << "  " << k << '\t' << columns[k].Name << " = " << ExtCellText(table, columns[k], e) << '\n';
    }
    return 0;
}

// VALUE reaches SetExtCell as text, so lists and numbers are both parsed there.
int SetExtended(Context& c, Bytes bytes, const std::string& output) {
    ExtTable table = ReadExtended(c.args[0], std::move(bytes));
    const uint32_t e = EntryNumber(table, c.args[1]);
    const std::vector<ExtColumn> columns = ExtColumns(table);
    const int column = FindExtColumn(columns, c.args[2]);
    if (column < 0)
        throw Error("Variable " + c.args[2] + " does not exist: " + ExtKindName(table.Kind()) + " has variables 0 to " +
                    std::to_string(columns.size() - 1) + " (dump lists them).");
    SetExtCell(table, columns[static_cast<size_t>(column)], e, c.args[3]);
    WriteFileSafely(output.empty() ? c.args[0] : output, table.Write());
    return 0;
}

// Classic kinds get their format captions and variable count for the CSV columns; other kinds get
// neither. A CSV error is rewrapped with the CSV's path before anything is written.
int LoadExtended(Context& c, Bytes bytes, const std::string& output) {
    ExtTable table = ReadExtended(c.args[0], std::move(bytes));
    Bytes text = ReadWholeFile(c.args[1]);
    Formats formats = LoadFormats(c.programDir);
    const bool classic = table.Kind() < DatKindCount;
    try {
        LoadExtTableCsv(table, classic ? formats.lines[table.Kind()] : Lines{},
                        classic ? formats.tables[table.Kind()].Varcount() : 0, std::string(text.begin(), text.end()));
    } catch (const Error& e) {
        throw Error(c.args[1] + ", " + e.what() + ". Nothing was written.");
    }
    WriteFileSafely(output.empty() ? c.args[0] : output, table.Write());
    return 0;
}

}  // namespace ostrel::cli
