// String-table, list and graphics commands: tbl, list, grp.
#include <ostream>

#include "archives/Grp.h"
#include "cli/Cli.h"
#include "strings/CustomFile.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "util/FileIo.h"

namespace ostrel::cli {

namespace {

void PrintNumbered(std::ostream& out, const Lines& lines) {
    for (size_t i = 0; i < lines.size(); ++i) out << i << '\t' << lines[i] << '\n';
}

int Tbl(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one file");
    CustomFile file;
    file.LoadFile(c.args[0]);
    PrintNumbered(c.out, TblToList(file, false));
    return 0;
}

int List(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one list name");
    PrintNumbered(c.out, FillFromListFile(c.programDir, c.args[0]));
    return 0;
}

int Grp(Context& c) {
    if (c.args.size() != 1) throw UsageError("needs one file");
    Bytes grp = ReadWholeFile(c.args[0]);
    GrpHeader header = ReadGrpHeader(grp);
    // Every frame is decoded first, so a damaged file says so instead of listing frames it cannot show.
    for (int i = 0; i < header.FrameCount; ++i) DecodeGrpFrame(grp, header, i);
    c.out << "frames\t" << header.FrameCount << '\n' << "box\t" << header.BoxWidth << 'x' << header.BoxHeight << '\n';
    for (int i = 0; i < header.FrameCount; ++i) {
        const GrpFrameInfo& f = header.Frames[static_cast<size_t>(i)];
        c.out << i << "\toffset " << f.Left << ',' << f.Top << "\tsize " << f.Width << 'x' << f.Height << '\n';
    }
    return 0;
}

Registrar tblCommand({"tbl", "FILE", "the strings of a TBL string table: number from 0, a tab, the display form", Tbl});
Registrar listCommand({"list", "NAME", "the lines of Data/NAME.txt, numbered from 0", List});
Registrar grpCommand({"grp", "FILE", "frame count, box size, and each frame's offset and size of a GRP graphic", Grp});

}  // namespace

}  // namespace ostrel::cli
