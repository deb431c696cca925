// The editor pages in the running window: typing, clicking and choosing in the real widgets, and
// reading what reached the tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "editor/ControlMap.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/UpDownButtons.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/EditorWindow.h"

namespace ostrel {
namespace {

using EditorPages = test::EditorWindow;

TEST_F(EditorPages, EveryControlOfEveryPageExistsWithItsTag) {
    Start();
    // EnsureAllPages runs before the lookups so controls of every page can be found. Each row's
    // widget must carry its map's tag as the "tag" property, and each panel group needs its panel.
    window->Pages().EnsureAllPages();
    for (const PageMap* page : AllPageMaps())
        for (const ControlGroup& group : page->Groups) {
            if (group.IsPanel()) {
                EXPECT_NE(window->findChild<QWidget*>(QString::fromStdString(group.PanelName)), nullptr);
            }
            for (const ControlRow& row : group.Rows) {
                QWidget* widget = window->findChild<QWidget*>(QString::fromStdString(row.Name));
                ASSERT_NE(widget, nullptr) << row.Name;
                EXPECT_EQ(widget->property("tag").toInt(), row.Tag) << row.Name;
            }
        }
    // Caption checks. "&&" shows one literal ampersand, since a single & marks a shortcut letter
    // in Qt.
    EXPECT_EQ(Find<QAbstractButton>("UnitWeaponGroundJump")->text(), "Jump ->");
    EXPECT_EQ(Find<QAbstractButton>("ImgGRPRef")->text(), "Check ->");
    EXPECT_EQ(Find<QAbstractButton>("OrdHighlightClear")->text(), "Clear");
    EXPECT_EQ(Find<QCheckBox>("UnitSEListing")->text(), "Unit Listing && Palette");
}

TEST_F(EditorPages, HitPointsShowDividedAndTypingStoresMultiplied) {
    Start();
    // Value 8 is stored in 256ths of what the box shows: 10496 / 256 = 41, and typing 42 stores 42
    // × 256 = 10752.
    Table(KindUnits).SetValue(0, 8, 10496);
    Show(KindUnits, 0);
    QLineEdit* hp = Edit("UnitHP");
    EXPECT_EQ(hp->text(), "41");
    Type(hp, "42");
    EXPECT_EQ(Table(KindUnits).Value(0, 8), 10752);
    EXPECT_EQ(hp->text(), "42");
}

TEST_F(EditorPages, MinimumRangeInSixteenths) {
    Start();
    // Stored in sixteenths: 96 / 16 = 6, and 7 × 16 = 112.
    Table(KindWeapons).SetValue(3, 4, 96);
    Show(KindWeapons, 3);
    QLineEdit* range = Edit("WeapRangeMin");
    EXPECT_EQ(range->text(), "6");
    Type(range, "7");
    EXPECT_EQ(Table(KindWeapons).Value(3, 4), 112);
}

TEST_F(EditorPages, AMinusIsStillTypingAndANegativeFormIsStoredAsTyped) {
    Start();
    Table(KindUnits).SetValue(0, 27, 20);  // armor, one byte
    Show(KindUnits, 0);
    QLineEdit* armor = Edit("UnitArmor");
    // A lone minus stays in the box and stores nothing. When the box is left, the stored 20 comes
    // back.
    Type(armor, "-");
    EXPECT_EQ(armor->text(), "-");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 20);
    QTest::keyClick(armor, Qt::Key_Tab);
    EXPECT_EQ(armor->text(), "20");

    // A pasted -5 is stored as is. Armor is one byte, so after Return the box shows it read back
    // unsigned: 256 − 5 = 251.
    Paste(armor, "-5");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), -5);
    QTest::keyClick(armor, Qt::Key_Return);
    EXPECT_EQ(armor->text(), "251");
}

TEST_F(EditorPages, ANumberBeyondSignedThirtyTwoBitsReverts) {
    Start();
    // -1 in a four-byte value shows as 4294967295 (2^32 − 1). The same number pasted is above
    // 2147483647, so the entry reverts: the table keeps -1 and the box keeps its text.
    Table(KindUnits).SetValue(0, 4, -1);  // construction image, four bytes
    Show(KindUnits, 0, UnitPageGraphics);
    QLineEdit* image = Edit("UnitConstruction");
    EXPECT_EQ(image->text(), "4294967295");
    Paste(image, "4294967295");
    QTest::keyClick(image, Qt::Key_Return);
    EXPECT_EQ(Table(KindUnits).Value(0, 4), -1);
    EXPECT_EQ(image->text(), "4294967295");
}

TEST_F(EditorPages, AnEmptiedBoxStoresZeroAndShowsItWhenLeft) {
    Start();
    Table(KindUnits).SetValue(0, 45, 150);
    Show(KindUnits, 0);
    QLineEdit* minerals = Edit("UnitMinerals");
    // Emptying the box changes nothing while typing. Moving focus to another box stores 0 and
    // writes "0" back.
    minerals->setFocus();
    minerals->selectAll();
    QTest::keyClick(minerals, Qt::Key_Backspace);
    EXPECT_EQ(Table(KindUnits).Value(0, 45), 150) << "still typing";
    EXPECT_EQ(minerals->text(), "");
    Edit("UnitVespene")->setFocus();
    EXPECT_EQ(Table(KindUnits).Value(0, 45), 0);
    EXPECT_EQ(minerals->text(), "0");
}

TEST_F(EditorPages, CompanionListsAndTheirEditBoxes) {
    // A portrait list of 300 items.
    std::string lines;
    // The portrait list is read from Data/portdata.txt, one item per line. Choosing item 3 fills
    // the box and value 44. A typed number with no item, 400, is still stored while the list shows
    // no choice.
    for (int i = 0; i < 300; ++i) lines += "Portrait " + std::to_string(i) + "\n";
    folder.Write("Data/portdata.txt", lines);
    Start();
    Show(KindUnits, 0, UnitPageGraphics);
    QComboBox* list = List("UnitPortraitList");
    ASSERT_EQ(list->count(), 300);
    Choose(list, 3);
    EXPECT_EQ(Edit("UnitPortrait")->text(), "3");
    EXPECT_EQ(Table(KindUnits).Value(0, 44), 3);
    Type(Edit("UnitPortrait"), "400");
    EXPECT_EQ(Table(KindUnits).Value(0, 44), 400);
    EXPECT_EQ(list->currentIndex(), -1);
}

TEST_F(EditorPages, ABitCheckBoxChangesOnlyItsBit) {
    Start();
    // 0xF0 has the 0x80 bit set and 0x01 clear. Each click toggles only 0x01.
    Table(KindUnits).SetValue(0, 10, 0xF0);
    Show(KindUnits, 0, UnitPageAdvanced);
    auto* mov01 = Find<QCheckBox>("UnitMov01");
    EXPECT_FALSE(mov01->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("UnitMov80")->isChecked());
    Click(mov01);
    EXPECT_EQ(Table(KindUnits).Value(0, 10), 0xF1);
    Click(mov01);
    EXPECT_EQ(Table(KindUnits).Value(0, 10), 0xF0);
}

TEST_F(EditorPages, EverySelectedEntryIsWritten) {
    Start();
    Show(KindUnits, 2);
    // With entries 2, 5 and 7 selected, one typed value goes to all three. Entry 3, not selected,
    // stays 0.
    SelectAlso({5, 7});
    Type(Edit("UnitArmor"), "9");
    for (int id : {2, 5, 7}) EXPECT_EQ(Table(KindUnits).Value(id, 27), 9) << id;
    EXPECT_EQ(Table(KindUnits).Value(3, 27), 0);
}

TEST_F(EditorPages, TheSecondsUpDownStepsTheBuildTime) {
    Start();
    Table(KindUnits).SetValue(0, 47, 23);
    Show(KindUnits, 0);
    // The seconds box is disabled and shows frames / 24 with the locale's decimal point, e.g. 23 /
    // 24 = 0.958333333333333. Its up-down buttons change value 47, the frame count.
    QLineEdit* seconds = Edit("UnitTimeSec");
    EXPECT_FALSE(seconds->isEnabled());
    struct Click {
        int direction;
        int frames;
        const char* seconds;
    } clicks[] = {{1, 24, "1"}, {1, 48, "2"}, {-1, 24, "1"}, {-1, 23, "0.958333333333333"}};
    for (const Click& c : clicks) {
        Step("UnitTimeSecUpDown", c.direction);
        EXPECT_EQ(Table(KindUnits).Value(0, 47), c.frames);
        EXPECT_EQ(seconds->text(), QString(c.seconds).replace('.', QLocale().decimalPoint()));
    }
    // From 1 frame, a down step stores 0 rather than a negative count.
    Type(Edit("UnitTime"), "1");
    Step("UnitTimeSecUpDown", -1);
    EXPECT_EQ(Table(KindUnits).Value(0, 47), 0);
}

TEST_F(EditorPages, SupplyInHalves) {
    Start();
    // Value 50 counts halves: 9 shows as 4.5 with the half box checked. Typing 5 stores 10, and
    // the half box then adds one to make 11, shown as 5.5.
    Table(KindUnits).SetValue(0, 50, 9);
    Show(KindUnits, 0);
    auto* half = Find<QCheckBox>("UnitSupProv05");
    EXPECT_EQ(Edit("UnitSupProv")->text(), "4.5");
    EXPECT_TRUE(half->isChecked());
    Type(Edit("UnitSupProv"), "5");  // the whole value: 10 halves
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 10);
    Click(half);  // leaves the box too
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 11);
    EXPECT_TRUE(half->isChecked());
    EXPECT_EQ(Edit("UnitSupProv")->text(), "5.5");
}

TEST_F(EditorPages, SoundsAndTheirDisabledLook) {
    Start();
    // Unit 105's sound boxes are enabled with a black background. For unit 106 the ready, yes and
    // annoyed boxes and their lists are disabled and empty, while the "what" sounds stay enabled.
    // The background turns to the palette's button color until unit 105 is shown again.
    Show(KindUnits, 105, UnitPageSounds);
    QLineEdit* ready = Edit("UnitSndReady");
    EXPECT_TRUE(ready->isEnabled());
    EXPECT_TRUE(List("UnitSndYesStartList")->isEnabled());
    const QColor black = Background(ready);

    Show(KindUnits, 106, UnitPageSounds);
    for (const char* name : {"UnitSndReady", "UnitSndYesStart", "UnitSndYesEnd", "UnitSndAnnStart", "UnitSndAnnEnd"}) {
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
        EXPECT_EQ(Edit(name)->text(), "") << name;
        QComboBox* list = List((std::string(name) + "List").c_str());
        EXPECT_FALSE(list->isEnabled()) << name;
        EXPECT_EQ(list->currentIndex(), -1) << name;
    }
    EXPECT_TRUE(Edit("UnitSndWhatStart")->isEnabled());
    EXPECT_TRUE(List("UnitSndWhatEndList")->isEnabled());
    EXPECT_EQ(black, QColor(Qt::black));
    EXPECT_EQ(Background(ready), QApplication::palette().color(QPalette::Active, QPalette::Button));

    Show(KindUnits, 105, UnitPageSounds);
    EXPECT_EQ(Background(ready), QColor(Qt::black));
}

TEST_F(EditorPages, InfestationAndAddonPositionOnlyForUnits106To201) {
    Start();
    // Value 3 is set to 4 on each unit. Infestation and the add-on position are enabled and filled
    // only from 106 to 201, and disabled boxes show nothing.
    for (int unit : {105, 106, 201, 202}) {
        const bool enabled = unit >= 106 && unit <= 201;
        Table(KindUnits).SetValue(unit, 3, 4);
        Show(KindUnits, unit, UnitPageAdvanced);
        EXPECT_EQ(Edit("UnitInfestation")->isEnabled(), enabled) << unit;
        EXPECT_EQ(Edit("UnitInfestation")->text(), enabled ? "4" : "") << unit;
        EXPECT_EQ(List("UnitInfestationList")->isEnabled(), enabled) << unit;
        EXPECT_EQ(Find<QWidget>("UnitInfestationJump")->isEnabled(), enabled) << unit;
        Show(KindUnits, unit, UnitPageGraphics);
        EXPECT_EQ(Edit("UnitAddPosX")->isEnabled(), enabled) << unit;
        EXPECT_EQ(Edit("UnitAddPosY")->isEnabled(), enabled) << unit;
        if (!enabled) {
            EXPECT_EQ(Edit("UnitAddPosX")->text(), "") << unit;
        }
    }
}

TEST_F(EditorPages, SpritesAndTheirHealthBar) {
    Start();
    // Sprite 130's value 1 is 10, shown whole in the health bar box and as 10 / 3 = 3 in the bar
    // box. A step up adds 3, storing 13 and showing 4. Sprite 129's four boxes are disabled and
    // empty.
    Table(KindSprites).SetValue(130, 1, 10);
    Show(KindSprites, 129);
    for (const char* name : {"SpriteHPBar", "SpriteHPBarbox", "SpriteSelCircle", "SpriteCircleOff"}) {
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
        EXPECT_EQ(Edit(name)->text(), "") << name;
    }
    EXPECT_FALSE(Find<QWidget>("SpriteHPBarboxUpDown")->isEnabled());

    Show(KindSprites, 130);
    EXPECT_TRUE(Edit("SpriteHPBar")->isEnabled());
    EXPECT_EQ(Edit("SpriteHPBarbox")->text(), "3");
    Step("SpriteHPBarboxUpDown", 1);
    EXPECT_EQ(Table(KindSprites).Value(130, 1), 13);
    EXPECT_EQ(Edit("SpriteHPBar")->text(), "13");
    EXPECT_EQ(Edit("SpriteHPBarbox")->text(), "4");
}

TEST_F(EditorPages, TheShieldOverlayList) {
    Start();
    // The overlay list maps items to stored values: 133 is item 1, and item 3 stores 184. A value
    // with no item, 5, leaves the list with no choice.
    Table(KindImages).SetValue(8, 8, 133);
    Show(KindImages, 8);
    QComboBox* overlay = List("ImgShieldOL");
    ASSERT_GE(overlay->count(), 4);
    EXPECT_EQ(overlay->currentIndex(), 1);
    Choose(overlay, 3);
    EXPECT_EQ(Table(KindImages).Value(8, 8), 184);
    EXPECT_EQ(Edit("ImgShield")->text(), "184");
    Type(Edit("ImgShield"), "5");
    EXPECT_EQ(overlay->currentIndex(), -1);
}

TEST_F(EditorPages, ClearStores65535) {
    Start();
    Table(KindOrders).SetValue(4, 16, 7);
    Show(KindOrders, 4);
    EXPECT_EQ(List("OrdHighlightList")->currentIndex(), 7);
    // Clear writes 65535 to value 16, and the list then shows no item.
    Click(Find<QAbstractButton>("OrdHighlightClear"));
    EXPECT_EQ(Table(KindOrders).Value(4, 16), 65535);
    EXPECT_EQ(Edit("OrdHighlight")->text(), "65535");
    EXPECT_EQ(List("OrdHighlightList")->currentIndex(), -1);
}

TEST_F(EditorPages, TechCostsTakeAtMostFiveCharacters) {
    Start();
    Show(KindTechdata, 0);
    // The box takes five characters, so the sixth keystroke is dropped before the value is stored.
    Type(Edit("TechTime"), "123456");
    EXPECT_EQ(Edit("TechTime")->text(), "12345");
    EXPECT_EQ(Table(KindTechdata).Value(0, 2), 12345);
}

TEST_F(EditorPages, ListsAreFilledWhenTheirPageIsShown) {
    Lines strings;
    for (int i = 0; i < 1600; ++i) strings.push_back("String " + std::to_string(i));
    // The label and error lists get the 1600 stat_txt strings after a leading "None". Showing the
    // page clears its refill flag.
    folder.Write("Default/stat_txt.tbl", MakeTbl(strings));
    Start();
    Show(KindWeapons, 0);
    QComboBox* label = List("WeapLabel");
    ASSERT_EQ(label->count(), 1601);
    EXPECT_EQ(label->itemText(0), "None");
    EXPECT_EQ(List("WeapError")->count(), 1601);
    EXPECT_FALSE(window->workspace().RefillLists[KindWeapons]);
    EXPECT_GT(List("WeapDamageType")->count(), 0);

    Show(KindUnits, 0, UnitPageStarEdit);
    QComboBox* sublabels = List("UnitRankList");
    // The rank list has 255 items: "No sublabel", then strings starting from the one named "String
    // 1302", with "<0>" kept in the text.
    ASSERT_EQ(sublabels->count(), 255);
    EXPECT_EQ(sublabels->itemText(0), "No sublabel");
    EXPECT_EQ(sublabels->itemText(1), "String 1302<0>");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// The units StarEdit page becomes visible a moment before the page switch makes units current; its
// sublabel list is the units page's all the same, without the "None" other pages put in front.
TEST_F(EditorPages, TheRankListStaysRightAfterAnImportStartedOnAnotherPage) {
    Start();
    // The StarEdit page is shown first and then weapons is made current, so the import below
    // starts while the units page is hidden.
    Show(KindUnits, 0, UnitPageStarEdit);
    Show(KindWeapons, 0);
    Lines strings;
    for (int i = 0; i < 1600; ++i) strings.push_back("Mod " + std::to_string(i));
    // The archive brings its own stat_txt strings and an all-zero orders table.
    std::string archive = test::WriteArchive(folder.Path() + "mod.mpq", {{"rez\\stat_txt.tbl", MakeTbl(strings)},
                                                                         {"arr\\orders.dat", Bytes(Table(KindOrders).FileSize(), 0)}});
    ui.paths = {archive};
    window->MenuItem("OpenFile")->trigger();
    ASSERT_TRUE(window->workspace().Doc.TblFromArchive(TblStatTxt));

    Show(KindUnits, 3, UnitPageStarEdit);
    QComboBox* ranks = List("UnitRankList");
    // The rank list now shows the archive's strings, and a choice still writes unit 3's value 11.
    ASSERT_EQ(ranks->count(), 255);
    EXPECT_EQ(ranks->itemText(0), "No sublabel");
    EXPECT_EQ(ranks->itemText(1), "Mod 1302<0>");
    Choose(ranks, 5);
    EXPECT_EQ(Table(KindUnits).Value(3, 11), 5);
    EXPECT_EQ(Edit("UnitRank")->text(), "5");
}

// With custom labels the weapons tree names each weapon by its label: a weapons table opened in
// place of the old one renames the tree, and the weapon shown stays selected with its new values.
class CustomLabels : public test::EditorWindow {
protected:
    // Starts with stat_txt strings "String 0", "String 1", ... and custom labels on.
    void StartWithLabels() {
        Lines strings;
        for (int i = 0; i < 1600; ++i) strings.push_back("String " + std::to_string(i));
        folder.Write("Default/stat_txt.tbl", MakeTbl(strings));
        Start();
        // Labels are switched on only once the window has started.
        window->workspace().SetUseCustomLabels(true);
    }
};

TEST_F(CustomLabels, FollowAnOpenedTable) {
    StartWithLabels();
    Show(KindWeapons, 7);
    // Weapon 7 starts with label 0, shown as "None".
    EXPECT_EQ(window->CurrentTree()->currentItem()->text(0), "[7] None");

    // Copies and encodes the weapons table, then sets each entry's label byte to e + 1 and its
    // damage to 50 at the offsets Position gives. The bytes are then opened as a new weapons file.
    FileData weapons = Table(KindWeapons);
    Bytes image = weapons.Encode();
    for (int e = 0; e < weapons.OutputEntrycount(); ++e) {
        image[static_cast<size_t>(weapons.Position(e, 0))] = static_cast<uint8_t>(e + 1);  // label
        image[static_cast<size_t>(weapons.Position(e, 14))] = 50;                          // damage
    }
    std::string path = folder.Write("mod/weapons.dat", image);
    ui.paths = {path};
    window->MenuItem("OpenFile")->trigger();

    // The selection survives the reload. Label 8 names string 7, and the label list shows it at
    // index 8, after its leading "None".
    ASSERT_EQ(window->SelectedEntryId(), 7);
    EXPECT_EQ(window->CurrentTree()->currentItem()->text(0), "[7] String 7");  // the label without its terminator
    EXPECT_EQ(window->CurrentTree()->topLevelItem(0)->text(0), "[0] String 0");
    EXPECT_EQ(Edit("WeapDamageAmount")->text(), "50");
    EXPECT_EQ(List("WeapLabel")->currentIndex(), 8);
}

// A label chosen on the page renames the entry at once: in its tree, in the lists of other pages
// and in "Used by:"; an undo brings the old name back everywhere.
TEST_F(CustomLabels, AnEditedLabelRenamesTheEntryEverywhereAtOnce) {
    StartWithLabels();
    // Label 8 (string 7) goes on weapon 7, which flies as flingy 5 and is unit 3's ground weapon.
    // Its name therefore shows in the weapons tree, unit 3's weapon list and flingy 5's "Used by:"
    // list.
    Table(KindWeapons).SetValue(7, 0, 8);
    Table(KindWeapons).SetValue(7, 1, 5);   // weapon 7 flies as flingy 5
    Table(KindUnits).SetValue(3, 17, 7);    // unit 3's ground weapon is weapon 7
    Show(KindWeapons, 7);
    ASSERT_EQ(window->CurrentTree()->currentItem()->text(0), "[7] String 7");
    Show(KindUnits, 3);
    EXPECT_EQ(List("UnitWeaponGroundList")->itemText(7), "String 7");
    Show(KindWeapons, 7);

    // Choosing item 12 stores 12, which names string 11.
    Choose(List("WeapLabel"), 12);
    ASSERT_EQ(Table(KindWeapons).Value(7, 0), 12);
    EXPECT_EQ(window->CurrentTree()->currentItem()->text(0), "[7] String 11") << "without another refill";
    EXPECT_EQ(window->SelectedEntryId(), 7);
    Show(KindUnits, 3);
    EXPECT_EQ(List("UnitWeaponGroundList")->itemText(7), "String 11");
    EXPECT_EQ(List("UnitWeaponGroundList")->currentIndex(), 7);
    Show(KindFlingy, 5);
    QStringList usedBy;
    for (int i = 0; i < window->UsedList->count(); ++i) usedBy << window->UsedList->item(i)->text();
    EXPECT_TRUE(usedBy.contains("[W7] String 11")) << usedBy.join(", ").toStdString();

    // Undo restores label 8. The tree node is then looked up by entry id and checked by position.
    window->UndoExecute();
    EXPECT_EQ(Table(KindWeapons).Value(7, 0), 8);
    const auto position = static_cast<size_t>(window->FindEntryNode(7, KindWeapons));
    EXPECT_EQ(window->TreeNodes(KindWeapons)[position]->text(0), "[7] String 7");
    Show(KindUnits, 3);
    EXPECT_EQ(List("UnitWeaponGroundList")->itemText(7), "String 7");
}

TEST_F(EditorPages, AMissingListIsReportedOnceEachTimeItsPageIsPicked) {
    // Without Behaviours.txt, each switch to weapons reports the missing list once. The flingy
    // switch and processEvents in between make the second pick count as a new one. That list stays
    // empty while the others fill.
    std::filesystem::remove(folder.File("Data/Behaviours.txt"));
    Start();
    const std::string message = "The following list was not found: Behaviours.txt\n Ostrel will continue to operate, "
                                "but it will probably explode at some point.";
    window->Editors->setCurrentIndex(KindWeapons);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{message});
    window->Editors->setCurrentIndex(KindFlingy);
    QCoreApplication::processEvents();
    window->Editors->setCurrentIndex(KindWeapons);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{message, message}));
    EXPECT_EQ(List("WeapBehaviour")->count(), 0);
    EXPECT_GT(List("WeapDamageType")->count(), 0);
}

// At the designed size every page scrolls at most up and down.
TEST_F(EditorPages, EveryPageFitsTheWidthOfTheDesignedWindow) {
    Start();
    // At the designed 800 × 580 size, every page must show no horizontal scrolling, meaning a
    // scroll bar maximum of 0. Unit pages are reached through their sub-tab.
    ASSERT_EQ(window->size(), QSize(800, 580));
    for (const PageMap* page : AllPageMaps()) {
        window->Editors->setCurrentIndex(page->Kind);
        if (page->Kind == KindUnits) window->UnitTabs->setCurrentIndex(page->UnitPage);
        QCoreApplication::processEvents();
        auto* scroll = window->findChild<QScrollArea*>(QString::fromStdString(page->Name + "Scroll"));
        ASSERT_NE(scroll, nullptr) << page->Name;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << page->Name;
    }
}

}  // namespace
}  // namespace ostrel
