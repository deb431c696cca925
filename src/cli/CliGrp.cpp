// The grp command: what a GRP graphic holds, or its frames as a PNG.
#include <ostream>

#include "archives/GrpSheet.h"
#include "cli/Cli.h"
#include "cli/PngFile.h"
#include "util/FileIo.h"
#include "util/Paths.h"

namespace ostrel::cli {

namespace {

// The header gives the frame count and box size. Each frame line shows its offset within that box
// and its own size.
void PrintFrames(Context& c, const Bytes& grp) {
    GrpHeader header = ReadGrpHeader(grp);
    // Every frame is decoded first, so a damaged file says so instead of listing frames it cannot show.
    for (int i = 0; i < header.FrameCount; ++i) DecodeGrpFrame(grp, header, i);
    c.out << "frames\t" << header.FrameCount << '\n' << "box\t" << header.BoxWidth << 'x' << header.BoxHeight << '\n';
    for (int i = 0; i < header.FrameCount; ++i) {
        const GrpFrameInfo& f = header.Frames[static_cast<size_t>(i)];
        c.out << i << "\toffset " << f.Left << ',' << f.Top << "\tsize " << f.Width << 'x' << f.Height << '\n';
    }
}

// Options are taken out before the file count is checked. --frame and --palette mean nothing
// without --png.
int Grp(Context& c) {
    const std::string png = TakeOption(c.args, "--png");
    const std::string frame = TakeOption(c.args, "--frame");
    std::string palette = TakeOption(c.args, "--palette");
    if (c.args.size() != 1) throw UsageError("needs one file");
    if (png.empty() && (!frame.empty() || !palette.empty())) throw UsageError("--frame and --palette need --png");
    Bytes grp = ReadWholeFile(c.args[0]);
    if (png.empty()) {
        PrintFrames(c, grp);
        return 0;
    }
    // Without --palette, Default/Units.pal under the program folder is used, its path matched
    // without regard to letter case.
    if (palette.empty()) palette = ResolveNoCase(c.programDir, "Default/Units.pal");
    const Palette colours = LoadPaletteFile(palette);
    if (frame.empty()) {
        WritePng(png, GrpSheet(grp, colours));
    } else {
        long long index = ParseNumber(frame, "--frame");
        // The bound keeps the number within int before the cast. Whether the frame exists is left
        // to GrpFramePicture.
        if (index < 0 || index > 0xFFFF) throw UsageError("--frame must lie between 0 and 65535");
        WritePng(png, GrpFramePicture(grp, static_cast<int>(index), colours));
    }
    return 0;
}

Registrar grpCommand({"grp", "FILE [--png OUT [--frame N] [--palette PAL]]",
                      "frame count, box size, and each frame's offset and size of a GRP graphic; with --png, frame N "
                      "(or all frames, 17 to a row) as a PNG picture, drawn with PAL (default Default/Units.pal)",
                      Grp});

}  // namespace

}  // namespace ostrel::cli
