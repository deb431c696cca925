// Pictures of GRP frames: in the engine, and as PNG files from ostrel-cli grp --png.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstring>
#include <optional>

#include "archives/GrpSheet.h"
#include "support/Archives.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

// Colour i is (i, 255 - i, 7).
Palette TestPalette() {
    // Indexed 0 to 255, so every palette index a frame uses has its own distinct colour.
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7};
    return palette;
}
// The painted colour expected for palette index i, for comparison with sheet pixels.
Argb Colour(int i) { return Opaque(TestPalette()[static_cast<size_t>(i)]); }

// Frame n: 2 x 2 pixels of index 10 + n at (n, 1), its top-left pixel empty.
GrpFrame Numbered(int n) {
    // Left n, top 1, width 2, height 2; the first opaque mark is 0, which makes the top-left pixel
    // empty.
    return {n, 1, 2, 2, {0, static_cast<uint8_t>(10 + n), static_cast<uint8_t>(10 + n), static_cast<uint8_t>(10 + n)},
            {0, 1, 1, 1}};
}
Bytes Frames(int count, int box = 6) {
    std::vector<GrpFrame> frames;
    // n % 4 keeps offsets small enough for the default 6 x 6 box, so frame k sits at (k % 4, 1) in
    // colour 10 + k % 4.
    for (int n = 0; n < count; ++n) frames.push_back(Numbered(n % 4));
    return EncodeGrp(box, box, frames);
}

TEST(GrpSheet, AFrameStandsAtItsOffsetInItsBox) {
    // Frame 2 sits at (2, 1): that pixel is empty, (3, 1) and (2, 2) carry colour 12, and (4, 1)
    // lies past its width of 2; index 3 of three frames throws.
    Picture frame = GrpFramePicture(Frames(3), 2, TestPalette());
    ASSERT_EQ(frame.Width, 6);
    ASSERT_EQ(frame.Height, 6);
    EXPECT_EQ(frame.At(2, 1), Unpainted);
    EXPECT_EQ(frame.At(3, 1), Colour(12));
    EXPECT_EQ(frame.At(2, 2), Colour(12));
    EXPECT_EQ(frame.At(4, 1), Unpainted);
    EXPECT_THROW(GrpFramePicture(Frames(3), 3, TestPalette()), Error);
}

TEST(GrpSheet, PutsSeventeenFramesToARow) {
    struct Case {
        int frames, width, height;
    } cases[] = {{1, 6, 6}, {16, 96, 6}, {17, 102, 6}, {18, 102, 12}, {35, 102, 18}};
    for (const Case& c : cases) {
        Picture sheet = GrpSheet(Frames(c.frames), TestPalette());
        EXPECT_EQ(sheet.Width, c.width) << c.frames;
        EXPECT_EQ(sheet.Height, c.height) << c.frames;
    }
    // Frame 17, at (1, 1) of its box, is the first of the second row.
    Picture sheet = GrpSheet(Frames(19), TestPalette());
    // Frame 17's top-left pixel is empty, so its first painted pixel is (2, 1) in the second row's
    // cell, which is (2, 7) on the sheet.
    EXPECT_EQ(sheet.At(2, 6 + 1), Colour(11));
}

TEST(GrpSheet, PixelsBeyondTheBoxStayInTheirCell) {
    // 2 x 2 pixels at (3, 1) of a 4 x 4 box: the right column would spill into the next cell.
    Bytes grp = EncodeGrp(4, 4, {Numbered(3), GrpFrame{0, 0, 0, 0, {}, {}}});
    Picture sheet = GrpSheet(grp, TestPalette());
    EXPECT_EQ(sheet.At(3, 2), Colour(13));
    // Frame 3 would cover x 3 to 4; x 3 carries colour 13, while x 4 is the neighbour cell's first
    // column and must stay unpainted.
    EXPECT_EQ(sheet.At(4, 2), Unpainted);
}

TEST(GrpSheet, RefusesEmptyAndHugePictures) {
    EXPECT_THROW(GrpSheet(EncodeGrp(8, 8, {}), TestPalette()), Error);
    // No frames leaves nothing to draw; 40 frames in 20000-pixel boxes would make a sheet 340000
    // pixels wide and 60000 high.
    EXPECT_THROW(GrpSheet(Frames(40, 20000), TestPalette()), Error);
}

// A PNG read back with libpng as RGBA.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::array<uint8_t, 4> At(int x, int y) const {
        // Four bytes per pixel, rows stored one after another.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};
std::optional<Png> ReadPng(const std::string& path) {
    png_image image;
    // The simplified libpng API needs the struct zeroed and its version set before it reads.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE uses the RGBA format set just above; the row stride of 0 passed below means
    // tightly packed rows.
    Png png{static_cast<int>(image.width), static_cast<int>(image.height), std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) return std::nullopt;
    return png;
}

class GrpPng : public testing::Test {
protected:
    test::ToolResult Run(const std::string& arguments) {
        // Runs the tool in a subshell with quoted paths, sending its error output to the file
        // "err" that Err reads.
        return test::RunTool("(" + test::ShellQuote(std::string(OSTREL_BUILD_DIR) + "/ostrel-cli") + " grp " + arguments +
                             " 2>" + test::ShellQuote(dir.File("err")) + ")");
    }
    std::string Err() const {
        Bytes bytes = ReadWholeFile(dir.File("err"));
        return std::string(bytes.begin(), bytes.end());
    }
    std::string Q(const std::string& name) const { return test::ShellQuote(dir.File(name)); }

    test::TempDir dir;
};

TEST_F(GrpPng, WritesOneFrameOrTheSheetWithThePalette) {
    dir.Write("three.grp", Frames(3));
    dir.Write("test.pal", EncodePalette(TestPalette()));
    ASSERT_EQ(Run(Q("three.grp") + " --png " + Q("frame.png") + " --frame 1 --palette " + Q("test.pal")).status, 0) << Err();
    std::optional<Png> frame = ReadPng(dir.File("frame.png"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 6);
    EXPECT_EQ(frame->height, 6);
    // Frame 1 sits at (1, 1) with that pixel empty, so (2, 1) is index 11: colour (11, 244, 7)
    // with alpha 255.
    EXPECT_EQ(frame->At(2, 1), (std::array<uint8_t, 4>{11, 244, 7, 255}));
    EXPECT_EQ(frame->At(1, 1)[3], 0) << "an empty pixel is transparent";

    ASSERT_EQ(Run(Q("three.grp") + " --png " + Q("sheet.png") + " --palette " + Q("test.pal")).status, 0) << Err();
    std::optional<Png> sheet = ReadPng(dir.File("sheet.png"));
    ASSERT_TRUE(sheet);
    // Three 6-pixel cells side by side; at (15, 1), cell 2 starts at x 12 and frame 2's first
    // painted pixel is (3, 1), index 12.
    EXPECT_EQ(sheet->width, 18);
    EXPECT_EQ(sheet->height, 6);
    EXPECT_EQ(sheet->At(12 + 3, 1), (std::array<uint8_t, 4>{12, 243, 7, 255}));
}

TEST_F(GrpPng, BadInputSaysWhyAndLeavesTheOldPicture) {
    dir.Write("three.grp", Frames(3));
    dir.Write("test.pal", EncodePalette(TestPalette()));
    // One hundred zero bytes, too short to be read as a palette.
    dir.Write("short.pal", Bytes(100, 0));
    dir.Write("old.png", "old");
    struct Case {
        std::string arguments;
        int status;
        // The tool exits with 1 for bad input files and 2 for bad arguments; the message need only
        // appear somewhere in the error output.
        std::string message;
    } cases[] = {
        {Q("three.grp") + " --png " + Q("old.png") + " --frame 3 --palette " + Q("test.pal"), 1,
         "The GRP has no frame 3 (it has 3)."},
        {Q("three.grp") + " --png " + Q("old.png") + " --palette " + Q("short.pal"), 1, "is not a palette"},
        {Q("three.grp") + " --png " + Q("old.png") + " --palette " + Q("none.pal"), 1, "none.pal"},
        {Q("three.grp") + " --png " + Q("old.png") + " --frame x", 2, "--frame must be a whole number"},
        {Q("three.grp") + " --frame 1", 2, "--frame and --palette need --png"},
        {Q("missing.grp") + " --png " + Q("old.png"), 1, "missing.grp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments).status, c.status) << c.arguments;
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
        // After every failure, old.png still holds its three bytes.
        EXPECT_EQ(ReadWholeFile(dir.File("old.png")), Bytes({'o', 'l', 'd'}));
    }
}

}  // namespace
}  // namespace ostrel
