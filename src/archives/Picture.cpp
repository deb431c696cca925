/*
 * Keeps a buffer of ARGB pixels for previews and paints GRP frames into it. The constructor clamps
 * negative sizes before sizing Pixels. FillRect and DrawGrpFrame both clip to Width and Height
 * before touching Pixels.
 */
#include "archives/Picture.h"

#include <algorithm>

namespace ostrel {

// Width and Height are declared before Pixels, so they are already clamped when the vector is
// sized.
Picture::Picture(int width, int height, Argb fill)
    : Width(std::max(width, 0)), Height(std::max(height, 0)),
      Pixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill) {}

void Picture::FillRect(int left, int top, int right, int bottom, Argb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width);
    bottom = std::min(bottom, Height);
    // An empty or inverted horizontal span returns early. An empty vertical span simply runs no
    // rows.
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::fill_n(Pixels.begin() + static_cast<std::ptrdiff_t>(y) * Width + left, right - left, colour);
}

void DrawGrpFrame(Picture& target, const GrpFrame& frame, int x, int y, const Palette& palette) {
    const int left = x + frame.Left;
    const int top = y + frame.Top;
    // Clipping is done in frame coordinates. For example, a frame 32 pixels wide placed at left -5
    // in a picture 100 pixels wide draws frame columns 5 to 31.
    const int fromX = std::max(0, -left), toX = std::min(frame.Width, target.Width - left);
    const int fromY = std::max(0, -top), toY = std::min(frame.Height, target.Height - top);
    for (int fy = fromY; fy < toY; ++fy) {
        const size_t source = static_cast<size_t>(fy) * static_cast<size_t>(frame.Width);
        Argb* row = target.Pixels.data() + static_cast<size_t>(top + fy) * static_cast<size_t>(target.Width);
        for (int fx = fromX; fx < toX; ++fx) {
            const size_t at = source + static_cast<size_t>(fx);
            // Pixels not marked opaque are skipped, leaving whatever was painted there before.
            if (frame.Opaque[at]) row[left + fx] = Opaque(palette[frame.Pixels[at]]);
        }
    }
}

}  // namespace ostrel
