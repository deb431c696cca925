#include <gtest/gtest.h>

#include <filesystem>

#include "archives/ArchiveNames.h"
#include "archives/GameInstall.h"
#include "editor/PageRules.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/LoadedWorkspace.h"
#include "workspace/Previews.h"

namespace ostrel {
namespace {

using test::ArchivedFile;

// Palette files whose colour i is i in one channel only: red for units, green for terrain, blue
// for icons, so a pixel tells which palette drew it and which index it had.
Bytes ChannelPalette(int channel) {
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3] = {0, 0, 0};
        rgb[channel] = static_cast<uint8_t>(i);
        palette[static_cast<size_t>(i)] = {rgb[0], rgb[1], rgb[2]};
    }
    return EncodePalette(palette);
}
constexpr Argb Red(int i) { return 0xFF000000u | (static_cast<Argb>(i) << 16); }
constexpr Argb Green(int i) { return 0xFF000000u | (static_cast<Argb>(i) << 8); }
constexpr Argb Blue(int i) { return 0xFF000000u | static_cast<Argb>(i); }

// One frame of w x h pixels of index `index` at (left, top) of a box.
Bytes OneFrameGrp(int box, int left, int top, int w, int h, uint8_t index) {
    size_t area = static_cast<size_t>(w * h);
    return EncodeGrp(box, box, {GrpFrame{left, top, w, h, Bytes(area, index), Bytes(area, 1)}});
}

// The first painted pixel of a picture, row by row.
Argb FirstPainted(const Picture& p) {
    for (Argb pixel : p.Pixels)
        if (pixel != Unpainted) return pixel;
    return Unpainted;
}

// Images string k (from 1): the graphics the tests use.
const Lines ImageStrings = {std::string("zerg\\drone.grp\0", 15), std::string("thingy\\tileset\\tree.grp\0", 24),
                            std::string("thingy\\circle.grp\0", 18), std::string("missing\\none.grp\0", 17),
                            std::string("broken\\bad.grp\0", 15)};
const std::string Drone = "unit\\zerg\\drone.grp";
const std::string Tree = "unit\\thingy\\tileset\\tree.grp";
const std::string Circle = "unit\\thingy\\circle.grp";
const std::string Missing = "unit\\missing\\none.grp";
const std::string Broken = "unit\\broken\\bad.grp";

std::string MissingMessage(const std::string& path) {
    return "The GRP file: \"" + path + "\" was not found in the Starcraft MPQs, sorry";
}

class PreviewsTest : public test::LoadedWorkspace, public testing::Test {
protected:
    void SetUp() override {
        folder.Write("Default/Units.pal", ChannelPalette(0));
        folder.Write("Default/Terrain.pal", ChannelPalette(1));
        folder.Write("Default/IconPal.pal", ChannelPalette(2));
        test::SetGameFile(ws, TblImages, MakeTbl(ImageStrings));
        ws.Options.ShowUnitSizePreview = 2;
    }
    // Opens an archive of these files as the graphics archive.
    void GraphicsArchive(const std::vector<ArchivedFile>& files, const std::string& name = "graphics.mpq") {
        ws.GrpArchiveName = test::WriteArchive(folder.File(name), files);
        ws.OpenGrpArchive();
        ASSERT_TRUE(ws.GrpArchive);
    }
    std::vector<ArchivedFile> Standard() const {
        return {{Drone, OneFrameGrp(64, 20, 10, 8, 6, 33)},
                {Tree, OneFrameGrp(32, 0, 0, 4, 4, 44)},
                {Circle, OneFrameGrp(64, 12, 30, 40, 14, 55)},
                {Broken, Bytes{9, 9, 9}}};
    }
    // Sprite `sprite` shows image `image`, whose GRP is images string `grp`.
    void SpriteShows(int sprite, int image, int32_t grp) {
        Table(KindSprites).SetValue(sprite, 0, image);
        Table(KindImages).SetValue(image, 0, grp);
    }
    void CircleIs(int circle, int32_t grp) { Table(KindImages).SetValue(circle + 561, 0, grp); }

    Previews previews{ws};
};

TEST_F(PreviewsTest, IconsComeFromTheImportedGraphicWhileItIsInUse) {
    test::SetGameFile(ws, CustomIconsFile, OneFrameGrp(36, 0, 0, 10, 10, 7));
    test::SetArchiveFile(ws, CustomIconsFile, OneFrameGrp(36, 0, 0, 10, 10, 9));
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), Blue(7));
    test::UseArchiveFile(ws, CustomIconsFile, true);
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), Blue(9)) << "an imported mod's icons show its own";
    EXPECT_EQ(previews.CommandIcon(1), Picture(IconPreviewSize, IconPreviewSize, Black));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, IconDataChangedInPlaceIsReadAgain) {
    // Two graphics of one length, a wide and a tall icon in either order: a header kept from the
    // first would place the second's icon 0 as the first's.
    auto bar = [](int w, int h) {
        const size_t area = static_cast<size_t>(w * h);
        return GrpFrame{0, 0, w, h, Bytes(area, 7), Bytes(area, 1)};
    };
    const Bytes wideFirst = EncodeGrp(36, 36, {bar(20, 2), bar(2, 20)});
    const Bytes tallFirst = EncodeGrp(36, 36, {bar(2, 20), bar(20, 2)});
    ASSERT_EQ(wideFirst.size(), tallFirst.size());
    test::SetGameFile(ws, CustomIconsFile, wideFirst);
    EXPECT_EQ(previews.CommandIcon(0).At(6, 15), Blue(7));
    EXPECT_EQ(previews.CommandIcon(0).At(15, 6), Black);
    test::SetGameFile(ws, CustomIconsFile, tallFirst);
    EXPECT_EQ(previews.CommandIcon(0).At(6, 15), Black);
    EXPECT_EQ(previews.CommandIcon(0).At(15, 6), Blue(7));
    EXPECT_EQ(previews.CommandIcon(1).At(6, 15), Blue(7));
    EXPECT_TRUE(ui.messages.empty());
}

// Said in the status bar, never in a box: a box would stop every step through the entries.
TEST_F(PreviewsTest, WithoutIconDataTheSquareStaysBlackAndSaysSo) {
    const std::vector<std::string> said = {"Failed to load the GRP file with icons."};
    for (bool fromArchive : {false, true}) {
        ui.statusMessages.clear();
        test::SetGameFile(ws, CustomIconsFile, CustomFile{});
        test::SetArchiveFile(ws, CustomIconsFile, Bytes{});
        test::UseArchiveFile(ws, CustomIconsFile, fromArchive);
        // Only the copy not in use holds icons.
        if (fromArchive)
            test::SetGameFile(ws, CustomIconsFile, OneFrameGrp(36, 0, 0, 10, 10, 7));
        else
            test::SetArchiveFile(ws, CustomIconsFile, OneFrameGrp(36, 0, 0, 10, 10, 7));
        EXPECT_EQ(previews.CommandIcon(0), Picture(IconPreviewSize, IconPreviewSize, Black));
        EXPECT_EQ(ui.statusMessages, said);
    }
    ui.statusMessages.clear();
    test::SetArchiveFile(ws, CustomIconsFile, Bytes{40, 0, 36, 0, 34, 0});  // 40 icons announced, none there
    EXPECT_EQ(previews.CommandIcon(3), Picture(IconPreviewSize, IconPreviewSize, Black));
    EXPECT_EQ(ui.statusMessages, said);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, TheSpriteAndItsCircleStandInTheViewWithTheBarBelow) {
    GraphicsArchive(Standard());
    SpriteShows(200, 10, 1);
    CircleIs(2, 3);
    Table(KindSprites).SetValue(200, 1, 10);
    SpritePreview preview = previews.Sprite(200, 2, 7);

    ASSERT_TRUE(preview.WithCircle);
    ASSERT_EQ(preview.Circle.What, GraphicUpdate::Action::Draw);
    EXPECT_EQ(preview.Circle.Placed.Left, (313 - 64) / 2 + 12);
    EXPECT_EQ(preview.Circle.Placed.Top, (228 - 64) / 2 + 30 + 7);
    EXPECT_EQ(preview.Circle.Placed.Pixels.At(0, 0), Red(55));
    ASSERT_EQ(preview.Sprite.What, GraphicUpdate::Action::Draw);
    EXPECT_EQ(preview.Sprite.Placed.Left, (313 - 64) / 2 + 20);
    EXPECT_EQ(preview.Sprite.Placed.Top, (228 - 64) / 2 + 10);
    EXPECT_EQ(preview.Sprite.Placed.Pixels.At(7, 5), Red(33));
    EXPECT_EQ(preview.Sprite.Placed.Pixels.Width, 8) << "the frame alone; the rest of the picture is unpainted";

    // Five pixels under the circle's 14 pixel high frame.
    HealthBarPreview bar = previews.HealthBar(10);
    EXPECT_EQ(bar.Place, (PreviewRect{151, 119 + 14 + 5, 10, 5}));
    EXPECT_EQ(bar.Pixels, HealthBarPicture(10));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, WithoutACircleOnlyTheSpriteIsDrawnAndTheBarSitsBelowNoCircle) {
    GraphicsArchive(Standard());
    SpriteShows(5, 10, 1);
    SpritePreview preview = previews.Sprite(5, NoCircle, 0);
    EXPECT_FALSE(preview.WithCircle);
    EXPECT_EQ(preview.Circle.What, GraphicUpdate::Action::Keep);
    EXPECT_EQ(preview.Sprite.What, GraphicUpdate::Action::Draw);
    EXPECT_EQ(previews.HealthBar(4).Place.Top, 5);
}

TEST_F(PreviewsTest, TerrainGraphicsUseTheTerrainPaletteButCirclesAlwaysTheUnits) {
    GraphicsArchive(Standard());
    SpriteShows(200, 10, 2);  // the tree
    CircleIs(0, 2);           // the tree as a circle
    SpritePreview preview = previews.Sprite(200, 0, 0);
    EXPECT_EQ(FirstPainted(preview.Sprite.Placed.Pixels), Green(44));
    EXPECT_EQ(FirstPainted(preview.Circle.Placed.Pixels), Red(44));
}

// Shown in the preview and the status bar, once per graphic per drawing, never in a box.
TEST_F(PreviewsTest, AMissingGraphicIsShownInItsPreviewAndTheStatusBar) {
    GraphicsArchive(Standard());
    SpriteShows(200, 10, 4);
    CircleIs(1, 4);  // the same missing graphic
    SpritePreview preview = previews.Sprite(200, 1, 0);
    EXPECT_EQ(preview.Sprite.What, GraphicUpdate::Action::Missing) << "the last entry's picture must not stay";
    EXPECT_EQ(preview.Sprite.Path, Missing);
    EXPECT_EQ(preview.Circle.What, GraphicUpdate::Action::Missing);
    EXPECT_EQ(ui.statusMessages, std::vector<std::string>{MissingMessage(Missing)});
    EXPECT_TRUE(ui.messages.empty());

    previews.Sprite(200, 1, 0);
    EXPECT_EQ(ui.statusMessages.size(), 2u) << "each drawing says it again";

    // A graphic that is there but damaged says why under the same words.
    ui.statusMessages.clear();
    SpriteShows(200, 10, 5);
    previews.Sprite(200, NoCircle, 0);
    ASSERT_EQ(ui.statusMessages.size(), 1u);
    EXPECT_EQ(ui.statusMessages[0].rfind(MissingMessage(Broken) + " (", 0), 0u) << ui.statusMessages[0];
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, GrpZeroClearsANegativeOneKeepsAndABrokenChainClears) {
    GraphicsArchive(Standard());
    struct Case {
        int sprite;
        int32_t image, grp;
        GraphicUpdate::Action expected;
    } cases[] = {
        {200, 10, 0, GraphicUpdate::Action::Clear},
        {200, 10, -1, GraphicUpdate::Action::Keep},
        {200, 998, 1, GraphicUpdate::Action::Draw},
        {200, 999, 1, GraphicUpdate::Action::Clear},    // no such image
        {200, 65535, 1, GraphicUpdate::Action::Clear},
        {517, 10, 1, GraphicUpdate::Action::Clear},     // no such sprite
    };
    for (const Case& c : cases) {
        if (c.sprite < 517) Table(KindSprites).SetValue(c.sprite, 0, c.image);
        if (c.image < 999) Table(KindImages).SetValue(c.image, 0, c.grp);
        EXPECT_EQ(previews.Sprite(c.sprite, NoCircle, 0).Sprite.What, c.expected) << c.image << ' ' << c.grp;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, TheUnitGraphicFollowsUnitsFlingySpritesAndImages) {
    GraphicsArchive(Standard());
    Table(KindUnits).SetValue(7, 0, 30);
    Table(KindFlingy).SetValue(30, 0, 300);
    SpriteShows(300, 40, 1);
    UnitSizePreview preview = previews.UnitSize(7, 8, 6, 9, 7);
    EXPECT_EQ(preview.Layout.Box, (PreviewRect{148, 97, 17, 13}));
    EXPECT_TRUE(preview.WithGraphic);
    ASSERT_EQ(preview.Graphic.What, GraphicUpdate::Action::Draw);
    EXPECT_EQ(preview.Graphic.Placed.Left, (311 - 64) / 2 + 20);
    EXPECT_EQ(preview.Graphic.Placed.Top, (205 - 64) / 2 + 10);

    ws.Options.ShowUnitSizePreview = 1;
    preview = previews.UnitSize(7, 1, 1, 1, 1);
    EXPECT_FALSE(preview.WithGraphic);
    EXPECT_EQ(preview.Graphic.What, GraphicUpdate::Action::Keep);
    EXPECT_EQ(preview.Layout.Box, (PreviewRect{155, 102, 2, 2}));

    // A flingy beyond the table leads nowhere.
    ws.Options.ShowUnitSizePreview = 2;
    Table(KindUnits).SetValue(7, 0, 250);
    EXPECT_EQ(previews.UnitSize(7, 1, 1, 1, 1).Graphic.What, GraphicUpdate::Action::Clear);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, ArchivesAreSearchedByPriority) {
    SpriteShows(200, 10, 1);
    auto drawn = [&] { return FirstPainted(previews.Sprite(200, NoCircle, 0).Sprite.Placed.Pixels); };
    // The game's three archives, each with its own drone: Patch_rt.mpq wins.
    const std::string game = folder.MakeDir("StarCraft");
    int index = 10;
    for (const char* name : {"StarDat.mpq", "BrooDat.mpq", "Patch_rt.mpq"})
        test::WriteArchive(game + name, {{Drone, OneFrameGrp(64, 20, 10, 8, 6, static_cast<uint8_t>(++index))}});
    ws.BaseArchives = OpenBaseArchives(game);
    EXPECT_EQ(drawn(), Red(13));
    // The graphics archive comes before them, the archive imported from before that.
    GraphicsArchive(Standard());
    EXPECT_EQ(drawn(), Red(33));
    test::KeepArchive(ws, test::WriteArchive(folder.File("mod.mpq"), {{Drone, OneFrameGrp(64, 20, 10, 8, 6, 99)}}));
    EXPECT_EQ(drawn(), Red(99));
    // Closing them is seen at once, though the graphics were kept.
    ws.Doc.CloseImportArchive();
    EXPECT_EQ(drawn(), Red(33));
    ws.GrpArchive.reset();
    EXPECT_EQ(drawn(), Red(13));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PreviewsTest, AnArchiveOpenedAgainIsReadAgain) {
    GraphicsArchive(Standard());
    SpriteShows(200, 10, 1);
    EXPECT_EQ(FirstPainted(previews.Sprite(200, NoCircle, 0).Sprite.Placed.Pixels), Red(33));
    // The same path, rebuilt with another drone, and opened again (likely at the same address).
    ws.GrpArchive.reset();
    std::filesystem::remove(folder.File("graphics.mpq"));
    std::vector<ArchivedFile> rebuilt = Standard();
    rebuilt[0].data = OneFrameGrp(64, 20, 10, 8, 6, 77);
    GraphicsArchive(rebuilt);
    EXPECT_EQ(FirstPainted(previews.Sprite(200, NoCircle, 0).Sprite.Placed.Pixels), Red(77));
}

TEST_F(PreviewsTest, APaletteChangedOnDiskIsReadAgain) {
    test::SetGameFile(ws, CustomIconsFile, OneFrameGrp(36, 0, 0, 10, 10, 7));
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), Blue(7));
    folder.Write("Default/IconPal.pal", ChannelPalette(0));
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), Red(7));
    // Without a palette the shape still shows, in greys.
    std::filesystem::remove(folder.File("Default/IconPal.pal"));
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), 0xFF070707u);
    // A palette that comes back under another case of its name is found.
    folder.Write("Default/iconpal.PAL", ChannelPalette(1));
    EXPECT_EQ(previews.CommandIcon(0).At(16, 16), Green(7));
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace ostrel
