#include <gtest/gtest.h>

#include <algorithm>

#include "archives/PreviewLayout.h"
#include "util/Error.h"

namespace ostrel {
namespace {

// Colour i of the test palette is (i, 2i, 3i) (mod 256), so a pixel names its index.
Palette TestPalette() {
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i)};
    return palette;
}
Argb Colour(int index) { return Opaque(TestPalette()[static_cast<size_t>(index)]); }

// A frame of w x h pixels at (left, top), every pixel index `index` except an empty one at its corner.
GrpFrame SolidFrame(int left, int top, int w, int h, uint8_t index) {
    GrpFrame f{left, top, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), index),
               std::vector<uint8_t>(static_cast<size_t>(w * h), 1)};
    f.Pixels[0] = 0;
    f.Opaque[0] = 0;
    return f;
}

// Where a picture's pixels differ from `background`: the rectangle they cover.
PreviewRect Painted(const Picture& p, Argb background) {
    int left = p.Width, top = p.Height, right = -1, bottom = -1;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (p.At(x, y) != background) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    return right < 0 ? PreviewRect{} : PreviewRect{left, top, right - left + 1, bottom - top + 1};
}

TEST(PreviewLayout, AnIconStandsWhereItsSizeAndItsOffsetPlaceIt) {
    // Icon 1 has 6 x 4 pixels at (5, 7) of a 36 x 34 box: its size centred gives (13, 14), and its
    // offset on top of that (18, 21).
    Bytes icons = EncodeGrp(36, 34, {SolidFrame(0, 0, 2, 2, 1), SolidFrame(5, 7, 6, 4, 40), SolidFrame(0, 0, 6, 4, 40)});
    Picture icon = CommandIconPicture(icons, 1, TestPalette());
    ASSERT_EQ(icon.Width, IconPreviewSize);
    ASSERT_EQ(icon.Height, IconPreviewSize);
    // The empty corner pixel stays black, so the painted part starts one pixel in on its first line.
    EXPECT_EQ(Painted(icon, Black), (PreviewRect{18, 21, 6, 4}));
    EXPECT_EQ(icon.At(18, 21), Black);
    EXPECT_EQ(icon.At(19, 21), Colour(40));
    EXPECT_EQ(icon.At(23, 24), Colour(40));
    // Without an offset the same pixels stand in the middle.
    EXPECT_EQ(Painted(CommandIconPicture(icons, 2, TestPalette()), Black), (PreviewRect{13, 14, 6, 4}));
}

TEST(PreviewLayout, IconNumbersOutsideTheFramesGiveABlackSquare) {
    Bytes icons = EncodeGrp(36, 34, {SolidFrame(0, 0, 2, 2, 1), SolidFrame(0, 0, 2, 2, 1)});
    for (int icon : {-1, 2, 65535}) {
        Picture picture = CommandIconPicture(icons, icon, TestPalette());
        EXPECT_EQ(picture, Picture(IconPreviewSize, IconPreviewSize, Black)) << icon;
    }
}

TEST(PreviewLayout, AnIconLargerThanTheSquareStandsByItsDistanceToIt) {
    // 36 x 34 pixels: 4 and 2 more than the square, so they start 2 and 1 pixels in.
    GrpFrame wide{0, 0, 36, 34, std::vector<uint8_t>(36 * 34, 9), std::vector<uint8_t>(36 * 34, 1)};
    for (int y = 0; y < 34; ++y) wide.Pixels[static_cast<size_t>(y * 36 + 2)] = 7;  // column 2
    Picture icon = CommandIconPicture(EncodeGrp(36, 34, {wide}), 0, TestPalette());
    EXPECT_EQ(icon.At(1, 5), Black);
    EXPECT_EQ(icon.At(2, 1), Colour(9));
    EXPECT_EQ(icon.At(4, 1), Colour(7));
    EXPECT_EQ(icon.At(31, 31), Colour(9));
}

TEST(PreviewLayout, ADamagedIconGraphicIsAnError) {
    Bytes icons = EncodeGrp(36, 34, {SolidFrame(0, 0, 8, 8, 1)});
    icons.resize(icons.size() - 3);
    EXPECT_THROW(CommandIconPicture(icons, 0, TestPalette()), Error);
    EXPECT_THROW(CommandIconPicture(Bytes{1, 0}, 0, TestPalette()), Error);
}

TEST(PreviewLayout, TheSizeBoxStandsByItsReferencePoint) {
    // The view's centre is (155, 102).
    struct Case {
        int left, up, right, down;
        PreviewRect box;
    } cases[] = {
        {1, 1, 1, 1, {155, 102, 2, 2}},      // a 2 x 2 box whose corner is the centre
        {5, 1, 5, 1, {155, 102, 10, 2}},     // up and down 1: the corner stays
        {1, 1, 10, 3, {155, 102, 11, 4}},    // left and up 1: the corner stays
        {8, 6, 9, 7, {148, 97, 17, 13}},     // otherwise moved by 1 - left and 1 - up
        {16, 16, 15, 15, {140, 87, 31, 31}},
        {0, 0, 0, 0, {156, 103, 0, 0}},
        {1, 3, 1, 1, {155, 100, 2, 4}},      // left 1 alone does not keep it
    };
    for (const Case& c : cases) {
        UnitSizeLayout layout = UnitSizeBoxLayout(c.left, c.up, c.right, c.down);
        EXPECT_EQ(layout.Box, c.box) << c.left << ' ' << c.up << ' ' << c.right << ' ' << c.down;
        EXPECT_EQ(layout.RefPoint, (PreviewRect{155, 102, 2, 2}));
    }
}

TEST(PreviewLayout, AGameGraphicIsCentredByItsBoxWithItsFrameAtThePicturesCorner) {
    GameGraphic graphic{64, 48, SolidFrame(10, 5, 3, 2, 200)};
    PlacedGraphic placed = PlaceGameGraphic(UnitDimViewWidth, UnitDimViewHeight, graphic, TestPalette(), 0);
    EXPECT_EQ(placed.Left, (311 - 64) / 2 + 10);
    EXPECT_EQ(placed.Top, (205 - 48) / 2 + 5);
    EXPECT_EQ(placed.FrameHeight, 2);
    ASSERT_EQ(placed.Pixels.Width, 3);
    ASSERT_EQ(placed.Pixels.Height, 2);
    EXPECT_EQ(Painted(placed.Pixels, Unpainted), (PreviewRect{0, 0, 3, 2}));
    EXPECT_EQ(placed.Pixels.At(0, 0), Unpainted) << "an empty pixel is left unpainted";
    EXPECT_EQ(placed.Pixels.At(1, 0), Colour(200));

    // A box larger than the view: halving rounds toward zero; the extra offset moves it down.
    GameGraphic large{400, 300, SolidFrame(0, 0, 1, 1, 1)};
    PlacedGraphic lower = PlaceGameGraphic(CircleViewWidth, CircleViewHeight, large, TestPalette(), 12);
    EXPECT_EQ(lower.Left, -43);
    EXPECT_EQ(lower.Top, -36 + 12);
}

TEST(PreviewLayout, ReadsTheFirstFrameOfAGameGraphic) {
    Bytes grp = EncodeGrp(64, 48, {SolidFrame(10, 5, 3, 2, 200), SolidFrame(0, 0, 9, 9, 1)});
    GameGraphic graphic = ReadGameGraphic(grp);
    EXPECT_EQ(graphic.BoxWidth, 64);
    EXPECT_EQ(graphic.BoxHeight, 48);
    EXPECT_EQ(graphic.Frame, SolidFrame(10, 5, 3, 2, 200));
    EXPECT_THROW(ReadGameGraphic(EncodeGrp(64, 48, {})), Error);
}

TEST(PreviewLayout, TerrainGraphicsTakeTheTerrainPalette) {
    struct Case {
        const char* path;
        const char* palette;
    } cases[] = {
        {"unit\\zerg\\zergling.grp", "Units"},
        {"unit\\neutral\\geyser.grp", "Terrain"},
        {"unit\\thingy\\tileset\\badlands\\tree.grp", "Terrain"},
        {"unit\\Tileset\\jungle\\tree.grp", "Units"},  // letter case counts
        {"unit\\NEUTRAL\\x.grp", "Units"},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphicPaletteName(c.path), c.palette) << c.path;
}

TEST(PreviewLayout, TheGraphicPathEndsAtTheStringsZero) {
    EXPECT_EQ(GraphicPath(std::string("zerg\\drone.grp\0", 15)), "unit\\zerg\\drone.grp");
    EXPECT_EQ(GraphicPath(std::string("a.grp\0junk", 10)), "unit\\a.grp");
    EXPECT_EQ(GraphicPath(""), "unit\\");
}

// The columns of a bar's middle line: 'g' for green, '.' for black.
std::string MiddleLine(const Picture& bar) {
    std::string line;
    for (int x = 0; x < bar.Width; ++x) line += bar.At(x, 2) == HealthBoxColour ? 'g' : bar.At(x, 2) == Black ? '.' : '?';
    return line;
}

TEST(PreviewLayout, HealthBarsHaveABoxForEveryThreePixels) {
    struct Case {
        int value;
        std::string middle;
    } cases[] = {
        {0, ""}, {1, "."}, {3, "..."}, {4, ".gg."}, {6, ".gg..."}, {7, ".gg.gg."},
        {84, ".gg" + [] { std::string s; for (int i = 1; i < 27; ++i) s += ".gg"; return s; }() + "..."},
    };
    for (const Case& c : cases) {
        Picture bar = HealthBarPicture(c.value);
        EXPECT_EQ(bar.Width, c.value);
        ASSERT_EQ(bar.Height, HealthBarHeight);
        EXPECT_EQ(MiddleLine(bar), c.middle) << c.value;
        // Rows 0 and 4 are the black frame; rows 1 to 3 are alike.
        for (int x = 0; x < bar.Width; ++x) {
            EXPECT_EQ(bar.At(x, 0), Black);
            EXPECT_EQ(bar.At(x, 4), Black);
            EXPECT_EQ(bar.At(x, 1), bar.At(x, 2));
            EXPECT_EQ(bar.At(x, 3), bar.At(x, 2));
        }
    }
    // 255, the most a sprite holds, gives the 84 boxes of the up-down's range.
    std::string full = MiddleLine(HealthBarPicture(255));
    EXPECT_EQ(std::count(full.begin(), full.end(), 'g'), 2 * 84);
    EXPECT_EQ(full.substr(250), "gg...");
}

TEST(PreviewLayout, TheHealthBarStandsFivePixelsBelowTheCircle) {
    EXPECT_EQ(HealthBarRect(4, 100, 20), (PreviewRect{154, 125, 4, 5}));
    EXPECT_EQ(HealthBarRect(255, 0, 0), (PreviewRect{29, 5, 255, 5}));
    EXPECT_EQ(HealthBarRect(1, -3, 0), (PreviewRect{156, 2, 1, 5}));
}

}  // namespace
}  // namespace ostrel
