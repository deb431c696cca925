/*
 * Checks that DecodePalette accepts exactly three inputs and rejects everything else with an Error
 * that names the file. The three inputs are 1024-byte RGBX data, 768-byte RGB data and JASC text.
 * EncodePalette writes the RGBX form, and LoadPaletteFile reads a palette from disk. Sample builds
 * one 256-colour palette, and the other tests compare against it.
 */
#include <gtest/gtest.h>

#include <random>

#include "archives/Palette.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

// Copies the characters byte for byte, so JASC text reaches the decoder as raw bytes.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Gives every index its own colour. Blue wraps in the uint8_t cast; for example, index 40 gets 280
// mod 256 = 24.
Palette Sample() {
    Palette palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
    return palette;
}

TEST(Palette, ReadsRgbxRgbAndJasc) {
    Palette sample = Sample();
    Bytes rgbx = EncodePalette(sample);
    // 256 colours of 4 bytes each.
    ASSERT_EQ(rgbx.size(), 1024u);
    // The fourth byte of colour 3 is the padding byte, and the encoder must write it as zero.
    EXPECT_EQ(rgbx[4 * 3 + 3], 0);
    EXPECT_EQ(DecodePalette(rgbx), sample);

    Bytes rgb;
    // The same colours without padding, 768 bytes in all.
    for (const auto& c : sample) rgb.insert(rgb.end(), {c.R, c.G, c.B});
    EXPECT_EQ(DecodePalette(rgb), sample);

    std::string jasc = "JASC-PAL\r\n0100\r\n256\r\n";
    for (const auto& c : sample) jasc += std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B) + "\r\n";
    EXPECT_EQ(DecodePalette(Text(jasc)), sample);
}

TEST(Palette, AShortJascListLeavesTheRestBlack) {
    // LF line endings, a tab and a double space between values: the JASC reader must accept any
    // run of whitespace.
    Palette palette = DecodePalette(Text("JASC-PAL\n0100\n2\n255 0 0\n0\t255  0\n"));
    EXPECT_EQ(palette[0], (PaletteColor{255, 0, 0}));
    EXPECT_EQ(palette[1], (PaletteColor{0, 255, 0}));
    EXPECT_EQ(palette[2], (PaletteColor{0, 0, 0}));
}

TEST(Palette, AnythingElseIsAClearError) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* inMessage;
    } cases[] = {
        {"empty", {}, "has 0 bytes"},
        {"a byte too many", Bytes(1025), "has 1025 bytes"},
        {"JASC without version", Text("JASC-PAL\n"), "\"0100\""},
        {"JASC count too large", Text("JASC-PAL\n0100\n257\n"), "between 0 and 256"},
        {"JASC count not a number", Text("JASC-PAL\n0100\nmany\n"), "between 0 and 256"},
        {"JASC colours missing", Text("JASC-PAL\n0100\n3\n1 2 3\n"), "fewer colours"},
        {"JASC value too large", Text("JASC-PAL\n0100\n1\n1 256 3\n"), "colour 0"},
        {"JASC two values", Text("JASC-PAL\n0100\n1\n1 2\n"), "colour 0"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument names the file, and every message must begin with that name.
            DecodePalette(c.bytes, "pal.pal");
            ADD_FAILURE() << c.what;
        } catch (const Error& e) {
            std::string message = e.what();
            // rfind from position 0 only tests for a prefix.
            EXPECT_EQ(message.rfind("pal.pal is not", 0), 0u) << message;
            EXPECT_NE(message.find(c.inMessage), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(Palette, RandomBytesNeverCrash) {
    // A fixed seed makes every failing round reproducible. Counts go up to 299, so some exceed
    // 256.
    std::mt19937 random(9);
    for (int round = 0; round < 500; ++round) {
        std::string text = "JASC-PAL\n0100\n" + std::to_string(random() % 300) + "\n";
        for (int n = static_cast<int>(random() % 400); n > 0; --n) text += static_cast<char>(random() % 128);
        try {
            // Only an Error may escape; any other exception or a crash fails the test.
            DecodePalette(Text(text));
        } catch (const Error&) {
        }
    }
}

TEST(Palette, LoadsAFile) {
    test::TempDir dir;
    EXPECT_EQ(LoadPaletteFile(dir.Write("Units.pal", EncodePalette(Sample()))), Sample());
    // A path inside the folder that was never written.
    EXPECT_THROW(LoadPaletteFile(dir.File("none.pal")), Error);
}

}  // namespace
}  // namespace ostrel
