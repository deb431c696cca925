#pragma once
#include <cstdint>
#include <vector>

#include "archives/Grp.h"
#include "archives/Palette.h"

namespace ostrel {

// Colours as 0xAARRGGBB. A pixel of alpha 0 was never painted: what lies under the picture shows.
using Argb = uint32_t;
inline constexpr Argb Unpainted = 0x00000000;
inline constexpr Argb Black = 0xFF000000;
inline constexpr Argb Opaque(const PaletteColor& c) { return 0xFF000000u | (Argb{c.R} << 16) | (Argb{c.G} << 8) | c.B; }

// The pixels of a preview, row by row; the GUI shows them as they are.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<Argb> Pixels;

    Picture() = default;
    // A picture of that size (negative sizes count as 0) with every pixel `fill`.
    Picture(int width, int height, Argb fill = Unpainted);

    Argb At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
    // Fills the pixels from (left, top) up to but not including (right, bottom), as far as they lie
    // inside the picture.
    void FillRect(int left, int top, int right, int bottom, Argb colour);

    bool operator==(const Picture&) const = default;
};

// Paints a frame with a palette as the game draws it: its pixels start at (x + frame.Left,
// y + frame.Top), its empty pixels are left as they were, and what falls outside the picture is cut.
void DrawGrpFrame(Picture& target, const GrpFrame& frame, int x, int y, const Palette& palette);

}  // namespace ostrel
