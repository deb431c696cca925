// The previews in the running window, fed by a mod's archive as a person imports it: the sprite with
// its selection circle and health bar, the unit's size box and graphic, the command icons. The
// README's picture of the sprites page is made here too:
//   OSTREL_README_SPRITES_SCREENSHOT=$PWD/docs/sprites.png build/gui_tests --gtest_filter='Readme*'
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "archives/ArchiveNames.h"
#include "archives/PreviewLayout.h"
#include "gui/PreviewWidgets.h"
#include "gui/Screenshot.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/EditorWindow.h"

namespace ostrel {
namespace {

// Colour 16 + 36r + 6g + b is (r, g, b) in six steps each, as in many 256-colour palettes.
int Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }
Palette CubePalette() {
    static const uint8_t level[6] = {0, 95, 135, 175, 215, 255};
    Palette palette;
    for (int i = 0; i < 216; ++i)
        palette[static_cast<size_t>(16 + i)] = {level[i / 36], level[i / 6 % 6], level[i % 6]};
    return palette;
}
QColor CubeColour(int r, int g, int b) {
    PaletteColor c = CubePalette()[static_cast<size_t>(Cube(r, g, b))];
    return QColor(c.R, c.G, c.B);
}

GrpFrame Blank(int left, int top, int w, int h) {
    return {left, top, w, h, Bytes(static_cast<size_t>(w * h), 0), Bytes(static_cast<size_t>(w * h), 0)};
}
void Put(GrpFrame& f, int x, int y, int index) {
    if (x < 0 || y < 0 || x >= f.Width || y >= f.Height) return;
    f.Pixels[static_cast<size_t>(y * f.Width + x)] = static_cast<uint8_t>(index);
    f.Opaque[static_cast<size_t>(y * f.Width + x)] = 1;
}

// A round, shaded body with two eyes: 60 x 50 pixels at (18, 14) of a 96 x 96 box.
Bytes BugGrp() {
    GrpFrame f = Blank(18, 14, 60, 50);
    for (int y = 0; y < f.Height; ++y)
        for (int x = 0; x < f.Width; ++x) {
            double dx = (x - 29.5) / 29.5, dy = (y - 24.5) / 24.5;
            double d = dx * dx + dy * dy;
            if (d > 1) continue;
            double light = std::clamp(1.1 - std::hypot(dx + 0.4, dy + 0.45), 0.0, 1.0);
            int shade = static_cast<int>(light * 4.99);
            Put(f, x, y, d > 0.85 ? Cube(1, 0, 0) : Cube(std::min(5, shade + 1), shade * 3 / 5, shade / 3));
        }
    for (int eye : {20, 36})
        for (int y = 16; y < 21; ++y)
            for (int x = eye; x < eye + 4; ++x) Put(f, x, y, Cube(5, 5, 0));
    return EncodeGrp(96, 96, {f});
}

// A selection circle: a flat green ellipse 70 x 24 at (13, 50) of a 96 x 96 box.
Bytes CircleGrp() {
    GrpFrame f = Blank(13, 50, 70, 24);
    for (int step = 0; step < 1440; ++step) {
        double a = step * 3.14159265 / 720;
        for (double r : {1.0, 0.95}) Put(f, static_cast<int>(34.5 + 34.5 * r * std::cos(a) + 0.5),
                                         static_cast<int>(11.5 + 11.5 * r * std::sin(a) + 0.5), Cube(0, 5, 0));
    }
    return EncodeGrp(96, 96, {f});
}

// Two command icons of 28 x 28 at (4, 3) of a 36 x 34 box: blue, then yellow.
Bytes IconsGrp() {
    std::vector<GrpFrame> icons;
    for (int colour : {Cube(0, 0, 5), Cube(5, 5, 0)}) {
        GrpFrame f = Blank(4, 3, 28, 28);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 28; ++x) Put(f, x, y, colour);
        icons.push_back(f);
    }
    return EncodeGrp(36, 34, icons);
}

constexpr int Sprite = 200, Image = 10, Circle = 2, HitPoints = 46;

class Previews : public test::EditorWindow {
protected:
    // The palettes, then the window, then a mod's archive holding the graphics, the images strings,
    // the icons and the tables that lead to them, imported as a person opens it.
    void StartWithMod() {
        for (const char* name : {"Units.pal", "Terrain.pal", "IconPal.pal"})
            folder.Write(std::string("Default/") + name, EncodePalette(CubePalette()));
        Start();
        Table(KindSprites).SetValue(Sprite, 0, Image);
        Table(KindSprites).SetValue(Sprite, 1, HitPoints);
        Table(KindSprites).SetValue(Sprite, 4, Circle);
        Table(KindSprites).SetValue(Sprite, 5, 4);
        Table(KindSprites).SetValue(Sprite + 1, 0, Image + 1);  // a graphic the archive lacks
        Table(KindImages).SetValue(Image, 0, 1);
        Table(KindImages).SetValue(Image + 1, 0, 3);
        Table(KindImages).SetValue(561 + Circle, 0, 2);
        Table(KindUnits).SetValue(0, 0, 5);
        Table(KindFlingy).SetValue(5, 0, Sprite);
        Table(KindWeapons).SetValue(0, 23, 1);
        std::vector<test::ArchivedFile> files = {
            {TblInternalName(TblImages), MakeTbl({std::string("zerg\\bug.grp\0", 13),
                                                  std::string("thingy\\circle.grp\0", 18),
                                                  std::string("zerg\\lost.grp\0", 14)})},
            {"unit\\zerg\\bug.grp", BugGrp()},
            {"unit\\thingy\\circle.grp", CircleGrp()},
            {IconsInternalName, IconsGrp()},
        };
        for (int kind : {KindUnits, KindWeapons, KindFlingy, KindSprites, KindImages})
            files.push_back({DatInternalName(kind), Table(kind).Encode()});
        mod = test::WriteArchive(folder.File("mod.mpq"), files);
        ASSERT_TRUE(window->workspace().ImportFromArchive(mod));
        ui.messages.clear();
    }

    QImage Grab(const char* name) { return Find<QWidget>(name)->grab().toImage(); }
    QRect Geometry(const char* name) { return Find<QWidget>(name)->geometry(); }

    std::string mod;
};

TEST_F(Previews, TheSpriteStandsOnItsCircleWithTheBarBelow) {
    StartWithMod();
    Show(KindSprites, Sprite);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_TRUE(window->workspace().Options.CirclePreview);

    // The 96 x 96 boxes are centred in the 313 x 228 view, the frames where they stand in them, the
    // circle 4 pixels lower.
    EXPECT_EQ(Geometry("CircleUnitPrev"), QRect((313 - 96) / 2 + 18, (228 - 96) / 2 + 14, 256, 256));
    EXPECT_EQ(Geometry("CirclePrev"), QRect((313 - 96) / 2 + 13, (228 - 96) / 2 + 50 + 4, 256, 256));
    EXPECT_TRUE(Find<QWidget>("CirclePrev")->isVisible());
    EXPECT_EQ(Grab("CircleUnitPrev").pixelColor(21, 17), CubeColour(5, 5, 0)) << "an eye";
    EXPECT_EQ(Grab("CirclePrev").pixelColor(0, 12), CubeColour(0, 5, 0)) << "the circle's left end";

    // The bar: 46 pixels, 15 boxes, five pixels under the circle's 24 rows.
    QWidget* bar = Find<QWidget>("HPBarPrevPanel");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect((313 - 46) / 2, 120 + 24 + 5, 46, 5));
    EXPECT_EQ(Geometry("HPBarPrev"), QRect(0, 0, 46, 5));
    QImage boxes = Grab("HPBarPrev");
    EXPECT_EQ(boxes.pixelColor(1, 2), QColor(0, 128, 0));
    EXPECT_EQ(boxes.pixelColor(3, 2), QColor(Qt::black));
    EXPECT_EQ(boxes.pixelColor(44, 2), QColor(0, 128, 0)) << "box 15";
    EXPECT_EQ(Edit("SpriteHPBarbox")->text(), "15");

    // One box more: the bar grows by three pixels.
    Step("SpriteHPBarboxUpDown", +1);
    EXPECT_EQ(Table(KindSprites).Value(Sprite, 1), HitPoints + 3);
    EXPECT_EQ(bar->width(), HitPoints + 3);
    EXPECT_EQ(Grab("HPBarPrev").pixelColor(47, 2), QColor(0, 128, 0));
    // No health bar at all: no width.
    Type(Edit("SpriteHPBar"), "0");
    EXPECT_EQ(bar->width(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Previews, AGraphicTheArchivesLackIsShownInItsPreviewAndTheBarGoesWithTheCircle) {
    StartWithMod();
    Show(KindSprites, Sprite);
    const QImage before = Grab("CircleUnitPrev");
    // Picked once in the tree, the sprite is drawn once; the arrow keys through the sprites stop at
    // no box.
    ui.statusMessages.clear();
    window->SelectNode(KindSprites, window->FindEntryNode(Sprite + 1, KindSprites));
    const std::string said = "The GRP file: \"unit\\zerg\\lost.grp\" was not found in the Starcraft MPQs, sorry";
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
    EXPECT_EQ(std::count(ui.statusMessages.begin(), ui.statusMessages.end(), said), 1);
    auto* sprite = Find<PicturePreview>("CircleUnitPrev");
    EXPECT_EQ(sprite->Note(), "Missing graphic:\nunit\\zerg\\lost.grp");
    EXPECT_NE(Grab("CircleUnitPrev"), before) << "the last sprite's picture does not stand for this one";
    if (const char* picture = std::getenv("OSTREL_MISSING_SCREENSHOT")) window->grab().save(picture);

    // Sprites below 130 have neither circle nor bar.
    ui.messages.clear();
    Table(KindSprites).SetValue(5, 0, Image);
    Show(KindSprites, 5);
    EXPECT_FALSE(Find<QWidget>("CirclePrev")->isVisible());
    EXPECT_FALSE(Find<QWidget>("HPBarPrevPanel")->isVisible());
    EXPECT_TRUE(Find<QWidget>("CircleUnitPrev")->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Previews, AChangeToSeveralEntriesReportsAMissingGraphicOnce) {
    StartWithMod();
    Show(KindSprites, Sprite);
    SelectAlso({Sprite + 2, Sprite + 3});
    ui.messages.clear();
    ui.statusMessages.clear();
    Paste(Edit("SpriteImage"), QString::number(Image + 1));
    for (int id : {Sprite, Sprite + 2, Sprite + 3}) EXPECT_EQ(Table(KindSprites).Value(id, 0), Image + 1) << id;
    const std::string said = "The GRP file: \"unit\\zerg\\lost.grp\" was not found in the Starcraft MPQs, sorry";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(std::count(ui.statusMessages.begin(), ui.statusMessages.end(), said), 1);

    // Without icons: one message for the change, not one per entry.
    Workspace& ws = window->workspace();
    test::UseArchiveFile(ws, CustomIconsFile, false);
    test::SetGameFile(ws, CustomIconsFile, CustomFile{});
    Show(KindWeapons, 0);
    SelectAlso({1, 2});
    ui.statusMessages.clear();
    Type(Edit("WeapIcon"), "5");
    EXPECT_EQ(Table(KindWeapons).Value(2, 23), 5);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(std::count(ui.statusMessages.begin(), ui.statusMessages.end(),
                         std::string("Failed to load the GRP file with icons.")),
              1);
}

TEST_F(Previews, TheUnitsBoxAndGraphicStandByTheReferencePoint) {
    StartWithMod();
    Table(KindUnits).SetValue(0, 40, 8);
    Table(KindUnits).SetValue(0, 41, 6);
    Table(KindUnits).SetValue(0, 42, 9);
    Table(KindUnits).SetValue(0, 43, 7);
    Show(KindUnits, 0, UnitPageGraphics);
    EXPECT_EQ(Geometry("SizeRefPoint"), QRect(155, 102, 2, 2));
    EXPECT_EQ(Geometry("SizeRect"), QRect(148, 97, 17, 13));
    EXPECT_EQ(Grab("SizeRect").pixelColor(0, 5), QColor(0, 255, 0));
    EXPECT_EQ(Geometry("SizeGRPPrev").topLeft(), QPoint((311 - 96) / 2 + 18, (205 - 96) / 2 + 14));
    EXPECT_EQ(Grab("SizeGRPPrev").pixelColor(21, 17), CubeColour(5, 5, 0));

    // Typing a new extent moves the box at once.
    Type(Edit("UnitDimLeft"), "1");
    Type(Edit("UnitDimUp"), "1");
    EXPECT_EQ(Geometry("SizeRect"), QRect(155, 102, 10, 8));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Previews, TheImportedIconsStandWhereTheirFramesPlaceThem) {
    StartWithMod();
    ASSERT_TRUE(window->workspace().Doc.IconsFromArchive());
    Show(KindWeapons, 0);
    QImage icon = Grab("WeapIconPrev");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // Icon 1's 28 x 28 pixels stand at (4, 3) of their frame: centred by their size, (2, 2), and
    // moved by that offset, from (6, 5) on to the square's edge.
    for (QPoint inside : {QPoint(6, 5), QPoint(31, 31)}) EXPECT_EQ(icon.pixelColor(inside), CubeColour(5, 5, 0));
    for (QPoint outside : {QPoint(5, 5), QPoint(6, 4)}) EXPECT_EQ(icon.pixelColor(outside), QColor(Qt::black));

    // An icon number beyond the graphic's icons: a black square, and no message.
    Type(Edit("WeapIcon"), "2");
    EXPECT_EQ(Grab("WeapIconPrev").pixelColor(16, 16), QColor(Qt::black));
    EXPECT_TRUE(ui.messages.empty());
}

// The README's picture of the sprites page (run with the README's other picture by 'Readme*').
using ReadmeSprites = Previews;

TEST_F(ReadmeSprites, TheSpritesPageShowsASpriteOnItsCircle) {
    StartWithMod();
    Show(KindSprites, Sprite);
    // The previews stand below the fields: the page is scrolled to them.
    auto* scroll = window->findChild<QScrollArea*>("SpriteEditScroll");
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(Find<QWidget>("CircleView"));
    const char* out = std::getenv("OSTREL_README_SPRITES_SCREENSHOT");
    const QString picture = out ? QString(out) : QString::fromStdString(folder.File("sprites.png"));
    ASSERT_EQ(WriteScreenshot(*window, picture, -1, -1), "");
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

}  // namespace
}  // namespace ostrel
