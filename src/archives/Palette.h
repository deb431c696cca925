#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "util/FileIo.h"

namespace ostrel {

struct PaletteColor {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    bool operator==(const PaletteColor&) const = default;
};

// 256 colours; a GRP pixel is an index into it.
using Palette = std::array<PaletteColor, 256>;

// A palette from the bytes of a palette file: 1024 bytes of red, green, blue and one unused byte
// per colour (the game's tileset palettes and ours), 768 bytes of red, green, blue, or a JASC-PAL
// text ("JASC-PAL", "0100", the count, then one "r g b" line per colour; a shorter list leaves
// the rest black). Throws Error naming `name` for anything else.
Palette DecodePalette(const Bytes& bytes, const std::string& name = "The palette");

// Reads a palette file. Throws Error when it cannot be read or is no palette.
Palette LoadPaletteFile(const std::string& path);

// The 1024-byte form (red, green, blue, 0 per colour).
Bytes EncodePalette(const Palette& palette);

}  // namespace ostrel
