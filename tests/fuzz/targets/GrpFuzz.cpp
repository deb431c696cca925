// GRP graphics: the header, the frame table and the frames a preview draws, placed and painted.
#include "FuzzTarget.h"
#include "archives/Grp.h"
#include "archives/PreviewLayout.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(grp) {
    using namespace ostrel;
    Bytes grp(data, data + size);
    try {
        GrpHeader header = ReadGrpHeader(grp);
        // Previews draw a few frames of a graphic, never all of a huge count.
        for (int i = 0; i < header.FrameCount && i < 8; ++i) {
            try {
                GrpFrame frame = DecodeGrpFrame(grp, header, i);
                if (frame.Pixels.size() != static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height))
                    __builtin_trap();
            } catch (const Error&) {
            }
        }
        Palette palette{};
        CommandIconPicture(grp, header.FrameCount - 1, palette);
        PlaceGameGraphic(CircleViewWidth, CircleViewHeight, ReadGameGraphic(grp), palette, 255);
    } catch (const Error&) {
    }
    return 0;
}
