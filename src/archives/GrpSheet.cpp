/*
 * Renders a GRP's frames as pictures: GrpFramePicture draws one decoded frame into a blank picture
 * of the box's size, and GrpSheet lays every frame out in a grid of box-sized cells. Both read the
 * header once and hand it to DecodeGrpFrame, and both size their picture through Blank, which
 * refuses an area over MaxSheetPixels.
 */
#include "archives/GrpSheet.h"

#include <algorithm>
#include <string>

#include "util/Error.h"

namespace ostrel {

namespace {

Picture Blank(int64_t width, int64_t height) {
    // The product is taken in 64 bits, so a 65535 x 65535 box (about 4.3 billion pixels) is
    // refused here, before the casts to int below.
    if (width * height > MaxSheetPixels)
        throw Error("The picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than " + std::to_string(MaxSheetPixels) + ".");
    return Picture(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

Picture GrpFramePicture(const Bytes& grp, int index, const Palette& palette) {
    GrpHeader header = ReadGrpHeader(grp);
    GrpFrame frame = DecodeGrpFrame(grp, header, index);
    Picture picture = Blank(header.BoxWidth, header.BoxHeight);
    DrawGrpFrame(picture, frame, 0, 0, palette);
    return picture;
}

Picture GrpSheet(const Bytes& grp, const Palette& palette) {
    GrpHeader header = ReadGrpHeader(grp);
    if (header.FrameCount == 0) throw Error("The GRP has no frames.");
    // 40 frames give 17 columns and (40 + 16) / 17 = 3 rows; 5 frames give one row of 5.
    const int columns = std::min(header.FrameCount, SheetColumns);
    const int rows = (header.FrameCount + columns - 1) / columns;
    Picture sheet = Blank(int64_t{header.BoxWidth} * columns, int64_t{header.BoxHeight} * rows);
    // Each frame is drawn in a picture of its own box first, so that pixels beyond the box do not
    // reach the next cell.
    Picture cell(header.BoxWidth, header.BoxHeight);
    for (int i = 0; i < header.FrameCount; ++i) {
        // The cell is reused, so it is reset before each frame; otherwise the previous frame's
        // pixels would stay where this one paints nothing.
        std::fill(cell.Pixels.begin(), cell.Pixels.end(), Unpainted);
        DrawGrpFrame(cell, DecodeGrpFrame(grp, header, i), 0, 0, palette);
        // Frame 20 with 17 columns lands in column 3 of row 1.
        const size_t left = static_cast<size_t>(i % columns) * static_cast<size_t>(header.BoxWidth);
        const size_t top = static_cast<size_t>(i / columns) * static_cast<size_t>(header.BoxHeight);
        for (int y = 0; y < cell.Height; ++y)
            std::copy_n(cell.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * cell.Width, cell.Width,
                        sheet.Pixels.begin() + static_cast<std::ptrdiff_t>((top + static_cast<size_t>(y)) * static_cast<size_t>(sheet.Width) + left));
    }
    return sheet;
}

}  // namespace ostrel
