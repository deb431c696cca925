#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archives/Mpq.h"
#include "archives/Palette.h"
#include "archives/PreviewLayout.h"

namespace ostrel {

// The game graphics and palettes the previews draw with, read once and kept for the run, so that
// showing an entry again costs no reading and no decoding.
//
// Graphics are kept by internal name (letter case and "/" ignored) for the archives they were read
// from: when the set of open archives changes (an import, another graphics archive), everything
// kept is dropped. Palettes are kept by path and read again when their file changes.
class GraphicsCache {
public:
    // What the lookup found for a name: the graphic, or nothing and why.
    struct Lookup {
        std::shared_ptr<const GameGraphic> Graphic;  // null when there is none
        std::string WhyNot;                          // "" when no archive holds the name
    };

    // The graphic at `internalName`, read from the open archive of highest priority that holds it.
    // No graphic when none holds it, it cannot be read or it is damaged (WhyNot then says how).
    Lookup Graphic(const ArchiveSet& archives, const std::string& internalName);

    // The colours of a palette file. A file that is missing or no palette gives a grey ramp (colour
    // i is grey i), so that a graphic still shows its shape.
    const Palette& PaletteFile(const std::string& path);

    void Clear();

private:
    struct KeptPalette {
        Palette Colours;
        std::filesystem::file_time_type Written;
        uintmax_t Size = 0;
        bool Read = false;
    };

    std::vector<uint64_t> archiveSerials_;
    std::map<std::string, Lookup> graphics_;
    std::map<std::string, KeptPalette> palettes_;
};

// Colour i is grey i.
Palette GreyRamp();

}  // namespace ostrel
