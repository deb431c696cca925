// String-table and list commands: tbl, list.
#include <ostream>

#include "cli/Cli.h"
#include "strings/CustomFile.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"

namespace ostrel::cli {

namespace {

// Numbers count from 0, each followed by a tab and the line.
void PrintNumbered(std::ostream& out, const Lines& lines) {
    for (size_t i = 0; i < lines.size(); ++i) out << i << '\t' << lines[i] << '\n';
}

int Tbl(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one file");
    CustomFile file;
    // The file is loaded with StringTableLimit, then turned into its strings' display form for
    // printing.
    file.LoadFile(c.args[0], StringTableLimit);
    PrintNumbered(c.out, TblToList(file, false));
    return 0;
}

int List(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one list name");
    // The argument is a list name, resolved against the program folder by FillFromListFile.
    PrintNumbered(c.out, FillFromListFile(c.programDir, c.args[0]));
    return 0;
}

Registrar tblCommand({"tbl", "FILE", "the strings of a TBL string table: number from 0, a tab, the display form", Tbl});
Registrar listCommand({"list", "NAME", "the lines of Data/NAME.txt, numbered from 0", List});

}  // namespace

}  // namespace ostrel::cli
