// Tables as text: load writes the values of comma-separated text (in the form dump --csv writes)
// back into a table.
#include <ostream>

#include "cli/Cli.h"
#include "cli/CliExtended.h"
#include "cli/CliTables.h"
#include "tools/TableCsv.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel::cli {

namespace {

// An extended table is told by its content and loaded through LoadExtended. A classic one is
// decoded by its size, then the CSV values are written into it. Any CSV error is rewrapped with
// the CSV's path and "Nothing was written." because the write comes only after a successful load.
// Without -o the result replaces FILE.
int Load(Context& c) {
    std::string output = TakeOption(c.args, "--output", "-o");
    if (c.args.size() != 2) throw UsageError("needs the DAT file and the CSV file");
    Bytes bytes = ReadDatBytes(c.args[0]);
    if (IsExtendedTable(bytes)) return LoadExtended(c, std::move(bytes), output);
    Formats formats = LoadFormats(c.programDir);
    const int kind = LoadDat(formats, c.args[0]);
    Bytes text = ReadWholeFile(c.args[1]);
    try {
        LoadTableCsv(formats.tables[kind], formats.lines[kind], std::string(text.begin(), text.end()));
    } catch (const Error& e) {
        throw Error(c.args[1] + ", " + e.what() + ". Nothing was written.");
    }
    formats.tables[kind].WriteDatFile(output.empty() ? c.args[0] : output);
    return 0;
}

Registrar loadCommand({"load", "FILE CSV [-o OUT]",
                       "writes the values of CSV (as dump --csv writes it; any entries, any columns) into the table "
                       "FILE, or into OUT",
                       Load});

}  // namespace

}  // namespace ostrel::cli
