// DAT commands: formats, info, dump, set.
#include <ostream>

#include "cli/Cli.h"
#include "cli/CliExtended.h"
#include "cli/CliTables.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "tools/TableCsv.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Text.h"

namespace ostrel::cli {

namespace {

// A variable by its number or its caption (letter case aside).
long long VariableNumber(const Lines& lines, int varcount, const std::string& text) {
    // A caption is matched only when the text starts with neither a digit nor '-'. So "12" always
    // means variable 12, while "hit points" matches a caption "Hit Points". Text that names no
    // caption goes to ParseNumber. The range is checked by the caller.
    for (int v = 0; v < varcount; ++v)
        if (!text.empty() && (text[0] < '0' || text[0] > '9') && text[0] != '-' && EqualsNoCase(VariableCaption(lines, v), text))
            return v;
    return ParseNumber(text, "VAR");
}

// Lists the blank tables built from the format files, with no DAT file read. Their byte sizes are
// the sizes LoadDat recognises kinds by.
int Formats_(Context& c) {
    if (!c.args.empty()) throw UsageError("takes no arguments");
    Formats formats = LoadFormats(c.programDir);
    for (int k = 0; k < DatKindCount; ++k) {
        const FileData& t = formats.tables[k];
        c.out << k << '\t' << DatFileName(k) << ".dat\t" << t.OutputEntrycount() << " entries\t" << t.Varcount()
              << " variables\t" << t.FileSize() << " bytes\n";
    }
    return 0;
}

// Extended tables are told by their content; classic ones by their size, through LoadDat.
int Info(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one file");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (IsExtendedTable(bytes)) return InfoExtended(c, c.args[0], std::move(bytes));
    Formats formats = LoadFormats(c.programDir);
    int kind = LoadDat(formats, c.args[0]);
    c.out << kind << ' ' << DatFileName(kind) << '\n';
    return 0;
}

int Dump(Context& c) {
    std::string entryText = TakeOption(c.args, "--entry");
    bool csv = TakeFlag(c.args, "--csv");
    if (c.args.size() != 1) throw UsageError("needs one file");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (IsExtendedTable(bytes)) return DumpExtended(c, c.args[0], std::move(bytes), entryText, csv);
    Formats formats = LoadFormats(c.programDir);
    int kind = LoadDat(formats, c.args[0]);
    const FileData& t = formats.tables[kind];
    const Lines& lines = formats.lines[kind];
    // Without --entry every entry is shown. With no entries, last is -1 and both loops print
    // nothing.
    int first = 0, last = t.OutputEntrycount() - 1;
    if (!entryText.empty()) {
        long long e = ParseNumber(entryText, "--entry");
        if (e < 0 || e >= t.OutputEntrycount())
            throw Error("Entry " + entryText + " does not exist: " + DatFileName(kind) + " has entries 0 to " +
                        std::to_string(t.OutputEntrycount() - 1) + ".");
        first = last = static_cast<int>(e);
    }
    if (csv) {
        c.out << TableCsvHeader(lines, t.Varcount()) << '\n';
        for (int e = first; e <= last; ++e) c.out << TableCsvLine(t, e) << '\n';
        return 0;
    }
    for (int e = first; e <= last; ++e) {
        c.out << "[" << e << "]\n";
        for (int v = 0; v < t.Varcount(); ++v) {
            // Entries outside a variable's range (its VarStart to VarEnd) hold no value for it and
            // are skipped.
            if (!t.HasValue(e, v)) continue;
            c.out << "  " << v << '\t' << VariableCaption(lines, v) << " = " << ValueText(t.Value(e, v))
                  << '\n';
        }
    }
    return 0;
}

// ENTRY is parsed before the file is read. VALUE is parsed only on the classic path, because an
// extended table also takes lists such as a;b;c as text.
int Set(Context& c) {
    std::string output = TakeOption(c.args, "--output", "-o");
    if (c.args.size() != 4) throw UsageError("needs FILE ENTRY VAR VALUE");
    long long e = ParseNumber(c.args[1], "ENTRY");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (IsExtendedTable(bytes)) return SetExtended(c, std::move(bytes), output);
    long long value = ParseNumber(c.args[3], "VALUE");
    Formats formats = LoadFormats(c.programDir);
    int kind = LoadDat(formats, c.args[0]);
    FileData& t = formats.tables[kind];
    long long v = VariableNumber(formats.lines[kind], t.Varcount(), c.args[2]);
    if (e < 0 || e >= t.OutputEntrycount())
        throw Error("Entry " + c.args[1] + " does not exist: " + DatFileName(kind) + " has entries 0 to " +
                    std::to_string(t.OutputEntrycount() - 1) + ".");
    if (v < 0 || v >= t.Varcount())
        throw Error("Variable " + c.args[2] + " does not exist: " + DatFileName(kind) + " has variables 0 to " +
                    std::to_string(t.Varcount() - 1) + ".");
    if (!t.HasValue(static_cast<int>(e), static_cast<int>(v)))
        throw Error("Entry " + c.args[1] + " has no value of variable " + c.args[2] + " (only entries " +
                    std::to_string(t.VarStart(static_cast<int>(v))) + " to " +
                    std::to_string(t.VarEnd(static_cast<int>(v))) + " have it).");
    // The upper bound follows the width: 255 for 1 byte, 65535 for 2, 0xFFFFFFFF for 4. The lower
    // bound is INT32_MIN at every width.
    long long maxValue = t.Size(static_cast<int>(v)) == 4 ? 0xFFFFFFFFLL : (1LL << (8 * t.Size(static_cast<int>(v)))) - 1;
    if (value < INT32_MIN || value > maxValue)
        throw Error("The value " + c.args[3] + " does not fit into variable " + c.args[2] + " (" +
                    std::to_string(t.Size(static_cast<int>(v))) + " bytes).");
    // Going through uint32_t keeps the bit pattern. For example, 4294967295 is stored as int32 -1.
    t.SetValue(static_cast<int>(e), static_cast<int>(v), static_cast<int32_t>(static_cast<uint32_t>(value)));
    // Without -o the table is written over the input file.
    t.WriteDatFile(output.empty() ? c.args[0] : output);
    return 0;
}

Registrar formatsCommand({"formats", "", "one line per kind: number, file name, entries, variables, file size", Formats_});
Registrar infoCommand({"info", "FILE", "the kind of a DAT file, recognised by its size (an extended one by its name, with its entries and fields)", Info});
Registrar dumpCommand({"dump", "FILE [--entry N] [--csv]", "the values of a DAT file with the variables' captions", Dump});
Registrar setCommand({"set", "FILE ENTRY VAR VALUE [-o OUT]",
                      "change one value (VAR by number or name; a list of an extended table as a;b;c) and write the "
                      "table (to OUT, or back to FILE safely)",
                      Set});

}  // namespace

}  // namespace ostrel::cli
