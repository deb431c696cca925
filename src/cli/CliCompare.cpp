// Comparing and merging tables from scripts: diff and merge, with the compare window's rows and
// merge rules.
#include <optional>
#include <ostream>

#include "cli/Cli.h"
#include "cli/CliTables.h"
#include "dat/FormatFiles.h"
#include "dat/ExtDatClassic.h"
#include "tools/Compare.h"
#include "tools/ExtCompare.h"
#include "tools/TableCsv.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel::cli {

namespace {

// Both files read as tables of one kind, and the captions of that kind.
struct TwoTables {
    // Private copies taken after each decode, because both files decode into the same
    // formats.tables slot of their kind.
    FileData file1, file2;
    CompareCaptions captions;
};

// Loads the formats once and decodes both files, throwing when their sizes name different kinds.
// The captions carry the kind, its format lines and its Data/ entry names.
TwoTables ReadBoth(const std::string& programDir, const std::string& path1, const std::string& path2) {
    Formats formats = LoadFormats(programDir);
    const int kind1 = LoadDat(formats, path1);
    // The copy must be taken before the second LoadDat. When the kinds match, that call decodes
    // file two into this same slot, and file one's values would be lost.
    const FileData file1 = PrivateCopy(formats.tables[kind1], formats.lines[kind1]);
    const int kind2 = LoadDat(formats, path2);
    if (kind1 != kind2) throw Error("Incompatible DAT files!");
    return {file1, PrivateCopy(formats.tables[kind2], formats.lines[kind2]),
            CompareCaptions{kind1, formats.lines[kind1], EntryList(programDir, kind1)}};
}

// True when at least one file is extended. A classic file paired with an extended one is then
// compared in extended form, because ReadAsExtended extends it.
bool EitherExtended(const std::string& path1, const std::string& path2) {
    return IsExtendedTable(ReadDatBytes(path1)) || IsExtendedTable(ReadDatBytes(path2));
}

// Both files as extended tables of one kind (a classic one in its extended form).
std::pair<ExtTable, ExtTable> ReadBothExtended(const std::string& programDir, const std::string& path1,
                                               const std::string& path2) {
    // Both files go through ReadAsExtended, so each may be classic or extended. Only their
    // resulting kinds must match.
    Formats formats = LoadFormats(programDir);
    ExtTable file1 = ReadAsExtended(formats, path1);
    ExtTable file2 = ReadAsExtended(formats, path2);
    if (file1.Kind() != file2.Kind()) throw Error("Incompatible DAT files!");
    return {std::move(file1), std::move(file2)};
}

// Only kinds below DatKindCount have a Data/ list; any other kind is compared with no entry names.
Lines ExtEntryList(const std::string& programDir, int kind) {
    return kind < DatKindCount ? EntryList(programDir, kind) : Lines{};
}

// In CSV mode, headers and empty rows print nothing of their own. Each property row is prefixed
// with the caption of the last header seen. Plain mode prints headers flush left, properties
// indented with tab-separated values, and empty rows as blank lines.
void PrintRows(std::ostream& out, const std::vector<CompareRow>& rows, bool csv) {
    if (csv) {
        out << "entry,property,File1,File2\n";
        std::string header;
        for (const CompareRow& row : rows) {
            // For example, header "Marine" followed by property "Hit Points" with values 40 and 45
            // gives the line Marine,Hit Points,40,45.
            if (row.Type == CompareRowType::Header) header = row.Caption;
            if (row.Type != CompareRowType::Property) continue;
            out << CsvField(header) << ',' << CsvField(row.Caption) << ',' << row.File1 << ',' << row.File2 << '\n';
        }
        return;
    }
    for (const CompareRow& row : rows) {
        switch (row.Type) {
        case CompareRowType::Header: out << row.Caption << '\n'; break;
        case CompareRowType::Property: out << "  " << row.Caption << '\t' << row.File1 << '\t' << row.File2 << '\n'; break;
        case CompareRowType::Empty: out << '\n'; break;
        }
    }
}

// As diff(1): 0 when the tables are identical, 1 when they differ, 2 when they cannot be compared.
int Diff(Context& c) {
    // The flag is taken out before the count, so --csv may stand anywhere among the two files.
    bool csv = TakeFlag(c.args, "--csv");
    if (c.args.size() != 2) throw UsageError("needs two files");
    // The usage error above is thrown outside this try, so main reports it with the usage line.
    // Errors in reading or comparing become exit status 2 here instead of main's 1.
    try {
        std::vector<CompareRow> rows;
        if (EitherExtended(c.args[0], c.args[1])) {
            auto [file1, file2] = ReadBothExtended(c.programDir, c.args[0], c.args[1]);
            // A zero count means identical tables: nothing is printed and the exit status is 0.
            if (CompareExtTables(file1, file2, ExtEntryList(c.programDir, file1.Kind()), rows) == 0) return 0;
            PrintRows(c.out, rows, csv);
            return 1;
        }
        TwoTables tables = ReadBoth(c.programDir, c.args[0], c.args[1]);
        if (CompareTables(tables.file1, tables.file2, tables.captions, rows) == 0) return 0;
        PrintRows(c.out, rows, csv);
        return 1;
    } catch (const Error& e) {
        c.err << e.what() << '\n';
        return 2;
    }
}

// Names are matched exactly, letter case included.
MergeSource SourceNamed(const std::string& name) {
    if (name == "file1") return MergeSource::File1;
    if (name == "file2") return MergeSource::File2;
    if (name == "default") return MergeSource::Default;
    throw UsageError("--source is file1, file2 or default, not \"" + name + "\"");
}

// Extended tables merge into an extended table; the default values are those of Default/'s classic
// table of the kind (buttons tables have none).
int MergeExtended(Context& c, MergeSource chosen, const std::string& output) {
    // Defaults exist only for classic kinds: a fresh Formats loads the Default/ table of the kind,
    // which is then extended. For other kinds, defaults stays empty and a null pointer is passed,
    // so only --source default is refused.
    auto [file1, file2] = ReadBothExtended(c.programDir, c.args[0], c.args[1]);
    std::optional<ExtTable> defaults;
    if (file1.Kind() < DatKindCount) {
        Formats formats = LoadFormats(c.programDir);
        FileData& table = formats.tables[file1.Kind()];
        table.LoadChecked(DefaultDatPath(c.programDir, file1.Kind()), c.programDir);
        defaults = ExtendClassic(table);
    } else if (chosen == MergeSource::Default) {
        throw Error("Buttons tables have no default values to merge from.");
    }
    ExtTable result;
    // The returned count is only used to choose the message; the result is written whatever it is.
    const size_t differences = MergeExtTables(file1, file2, defaults ? &*defaults : nullptr, chosen, result);
    WriteFileSafely(output, result.Write());
    if (differences == 0) c.out << "Files are identical!\n";
    c.out << "Merge result saved as \"" << output << "\".\n";
    return 0;
}

// The merge writes its result even when the files agree, so that a script finds OUT afterwards.
int Merge(Context& c) {
    // Both options are taken out before the remaining arguments are counted, so they may stand
    // anywhere.
    std::string source = TakeOption(c.args, "--source");
    std::string output = TakeOption(c.args, "--output", "-o");
    if (c.args.size() != 2 || source.empty() || output.empty())
        throw UsageError("needs two files, --source and -o OUT");
    const MergeSource chosen = SourceNamed(source);
    // Classic tables are merged only when both files are classic; one extended file sends both
    // down the extended path.
    if (EitherExtended(c.args[0], c.args[1])) return MergeExtended(c, chosen, output);
    TwoTables tables = ReadBoth(c.programDir, c.args[0], c.args[1]);
    const int kind = tables.captions.Kind;
    // A private table of the kind, filled from its Default/ file, so that reading it leaves the
    // formats and both file copies untouched.
    FileData defaults = PrivateTable(kind, tables.captions.FormatLines);
    defaults.LoadChecked(DefaultDatPath(c.programDir, kind), c.programDir);
    std::vector<CompareRow> rows;
    size_t differences = 0;
    FileData result = MergeTables(tables.file1, tables.file2, defaults, tables.captions, chosen, {}, rows, differences);
    result.WriteDatFile(output);
    if (differences == 0) c.out << "Files are identical!\n";
    c.out << "Merge result saved as \"" << output << "\".\n";
    return 0;
}

// The name, usage and summary given here are what main matches and prints in its help.
Registrar diffCommand({"diff", "A B [--csv]",
                       "the values in which two tables of one kind differ, as the compare window lists them (with "
                       "--csv: entry, property, File1, File2); exit 0 when identical, 1 when they differ, 2 on errors",
                       Diff});
Registrar mergeCommand({"merge", "A B --source file1|file2|default -o OUT",
                        "merges two tables of one kind into OUT: where they differ, file1 keeps A's value unless it "
                        "is the default one (file2 likewise), default keeps Default/'s",
                        Merge});

}  // namespace

}  // namespace ostrel::cli
