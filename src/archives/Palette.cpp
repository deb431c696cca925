/*
 * Turns the bytes of a palette file into a 256-colour Palette and back. DecodePalette picks the
 * form by content. A JASC-PAL text goes through FromJasc, which uses Words to split each colour
 * line. Files of 1024 or 768 bytes are read as fixed triples by FromTriples, at stride 4 or 3.
 * Every rejection throws Error with the caller's name in its text, and EncodePalette always writes
 * the 1024-byte form.
 */
#include "archives/Palette.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "util/Error.h"
#include "util/Lines.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// The caller guarantees that bytes.size() is 256 * stride. With stride 4 the fourth byte of each
// colour is skipped: colour 2, for example, reads bytes 8, 9 and 10.
Palette FromTriples(const Bytes& bytes, size_t stride) {
    Palette palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {bytes[i * stride], bytes[i * stride + 1], bytes[i * stride + 2]};
    return palette;
}

// Numbers of a line separated by blanks or tabs.
Lines Words(const std::string& line) {
    Lines words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Only non-empty runs are kept, so leading, trailing or repeated blanks add no empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

Palette FromJasc(const Bytes& bytes, const std::string& name) {
    Lines lines = SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    auto bad = [&](const std::string& why) { return Error(name + " is not a valid JASC-PAL palette: " + why); };
    if (lines.size() < 3 || lines[1] != "0100") throw bad("the version line \"0100\" is missing.");
    std::optional<int32_t> count = ParseInt(lines[2]);
    if (!count || *count < 0 || *count > 256) throw bad("the colour count must lie between 0 and 256.");
    // The count was checked to lie between 0 and 256 just above, so the indexing below stays
    // inside the palette. Colours past the count keep their default black.
    if (lines.size() < 3 + static_cast<size_t>(*count)) throw bad("it lists fewer colours than its count.");
    Palette palette;
    for (int32_t i = 0; i < *count; ++i) {
        Lines words = Words(lines[3 + static_cast<size_t>(i)]);
        std::array<uint8_t, 3> rgb{};
        // A line with more or fewer than three words fails before any of its words is parsed, so
        // words[c] is read only when three exist.
        bool ok = words.size() == 3;
        for (size_t c = 0; ok && c < 3; ++c) {
            std::optional<int32_t> value = ParseInt(words[c]);
            ok = value && *value >= 0 && *value <= 255;
            if (ok) rgb[c] = static_cast<uint8_t>(*value);
        }
        if (!ok) throw bad("colour " + std::to_string(i) + " is not three numbers from 0 to 255.");
        palette[static_cast<size_t>(i)] = {rgb[0], rgb[1], rgb[2]};
    }
    return palette;
}

}  // namespace

Palette DecodePalette(const Bytes& bytes, const std::string& name) {
    constexpr std::string_view Jasc = "JASC-PAL";
    // A file shorter than eight bytes compares only the bytes it has, so it cannot match.
    std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), Jasc.size()));
    if (start == Jasc) return FromJasc(bytes, name);
    // The text test runs first, so a JASC-PAL file of exactly 768 or 1024 bytes is still parsed as
    // text.
    if (bytes.size() == 1024) return FromTriples(bytes, 4);
    if (bytes.size() == 768) return FromTriples(bytes, 3);
    throw Error(name + " is not a palette: a palette has 1024 bytes (RGBX) or 768 bytes (RGB) or is a JASC-PAL "
                "text, and this one has " + std::to_string(bytes.size()) + " bytes.");
}

Palette LoadPaletteFile(const std::string& path) { return DecodePalette(ReadWholeFile(path), path); }

Bytes EncodePalette(const Palette& palette) {
    Bytes bytes;
    bytes.reserve(1024);
    // Each colour adds four bytes, the last one zero, so the result is always 1024 bytes and
    // DecodePalette reads it back to the same palette.
    for (const PaletteColor& color : palette) bytes.insert(bytes.end(), {color.R, color.G, color.B, 0});
    return bytes;
}

}  // namespace ostrel
