// Safe editing in the running window at its designed size: every value and caption readable whole,
// no change the person did not make, every page and control reachable.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dat/FileData.h"
#include "editor/ControlMap.h"
#include "gui/MainWindow.h"
#include "gui/PageList.h"
#include "gui/Screenshot.h"
#include "gui/TabRows.h"
#include "gui/TreeBranchStyle.h"
#include "gui/UpDownButtons.h"
#include "support/EditorWindow.h"

namespace ostrel {
namespace {

class SafeEditing : public test::EditorWindow {
protected:
    // Sizes below are measured against this window size; the tab rows wrap and the lists and boxes
    // take their 800 px widths only if the window opens at exactly 800 by 580.
    void Start() {
        EditorWindow::Start();
        ASSERT_EQ(window->size(), QSize(800, 580));
    }
    // Shows the entry and lets the pages settle (scroll areas arrange their groups when shown).
    void Show(int kind, int id, int unitPage = UnitPageBasic) {
        EditorWindow::Show(kind, id, unitPage);
        QCoreApplication::processEvents();
    }
    // Reads the temporary status message only, so it is empty when none is shown, whatever else
    // the bar holds.
    QString Status() const { return window->statusBar()->currentMessage(); }
};

// Whether a line edit shows its whole text without scrolling it, as the line edit itself decides
// when it paints: the text and the cursor behind it within the room inside its frame and margins.
bool ShowsWhole(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // Two pixels are kept free on each side of the text, so a 60 px contents rect leaves 56 px;
    // the text's advance plus 1 px for the cursor after it must fit in that.
    constexpr int LineEditMargin = 2;
    const int room = contents.width() - 2 * LineEditMargin;
    return edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <= room;
}

// ---- values shown whole ----

struct WidthCase {
    int kind;
    int unitPage;
    // Object name that Edit looks the box up by.
    const char* control;  // the box that shows the text
    int variable;
    // Raw value written into the table; a negative one gives a four-byte field its largest
    // unsigned reading, as with -1 showing "4294967295".
    int32_t stored;
    // Expected text, written with '.' and given the locale's decimal point before comparing.
    const char* shown;
};

TEST_F(SafeEditing, EveryBoxShowsTheWidestTextOfItsVariableWhole) {
    // The expected texts are written with '.'; this point replaces it so the test holds in locales
    // that use a comma.
    const QString point = QLocale().decimalPoint();
    const WidthCase cases[] = {
        {KindUnits, UnitPageBasic, "UnitArmor", 27, 255, "255"},                     // one byte
        {KindUnits, UnitPageBasic, "UnitMinerals", 45, 65535, "65535"},             // two bytes
        {KindUnits, UnitPageGraphics, "UnitConstruction", 4, -1, "4294967295"},     // four bytes
        {KindUnits, UnitPageBasic, "UnitHP", 8, -256, "4294967295"},                // four bytes, divided
        {KindUnits, UnitPageBasic, "UnitSupProv", 50, 254, "127"},                  // one byte, divided
        {KindFlingy, -1, "FlingyHaltDist", 3, 1103213, "1103213"},
        {KindFlingy, -1, "FlingySpeed", 1, -1, "4294967295"},
        {KindWeapons, -1, "WeapRangeMax", 5, -16, "4294967295"},
        {KindUnits, UnitPageBasic, "UnitTimeSec", 47, 400, "16.6666666666667"},     // seconds
        {KindUnits, UnitPageBasic, "UnitTimeSec", 47, 1, "0.0416666666666667"},
        {KindUpgrades, -1, "UpgFactorTimeSec", 5, 65534, "2730.58333333333"},
        {KindTechdata, -1, "TechTimeSec", 2, 2, "0.0833333333333333"},
    };
    Start();
    for (const WidthCase& c : cases) {
        // Every case writes into entry 3 and then shows it again, so the box is refilled from the
        // table; two cases share UnitTimeSec and the later one overwrites the earlier value.
        Table(c.kind).SetValue(3, c.variable, c.stored);
        Show(c.kind, 3, c.unitPage);
        QLineEdit* edit = Edit(c.control);
        EXPECT_EQ(edit->text(), QString(c.shown).replace('.', point)) << c.control;
        EXPECT_TRUE(ShowsWhole(edit)) << c.control << " " << edit->width() << " px for " << c.shown;
        // A cursor at 0 means the box is scrolled to its start, so if a text did not fit, its
        // first digits would be the ones in view.
        EXPECT_EQ(edit->cursorPosition(), 0) << c.control << ": shown from its first character";
    }
}

TEST_F(SafeEditing, ATextTooWideForItsBoxStillStartsAtItsFirstCharacter) {
    Start();
    Table(KindUnits).SetValue(0, 47, 400);
    Show(KindUnits, 0);
    QLineEdit* seconds = Edit("UnitTimeSec");
    // At 30 px "16.6666666666667" cannot fit, so this checks the start position when scrolling is
    // unavoidable.
    seconds->setFixedWidth(30);  // narrower than any design would make it
    // Going to another entry and back makes the page set the text again, which is when the cursor
    // gets placed.
    Show(KindUnits, 1);
    Show(KindUnits, 0);
    EXPECT_EQ(seconds->cursorPosition(), 0);
}

TEST_F(SafeEditing, ListsShowANameWholeOrMarkedAsCutAndOpenAsWideAsTheLongestItem) {
    std::string sprites;
    // 140 names give index 130 an item; the long suffix makes the name wide enough that the cut
    // form may be the one shown at this size.
    for (int i = 0; i < 140; ++i) sprites += "Sprite #" + std::to_string(i) + " (a rather long descriptive name)\n";
    folder.Write("Data/sprites.txt", sprites);
    Start();
    Table(KindFlingy).SetValue(0, 0, 130);
    Show(KindFlingy, 0);
    auto* list = Find<PageList>("FlingySpriteList");
    ASSERT_EQ(list->currentIndex(), 130);
    const QString shown = list->ShownText();
    const QString number = "[130] ";
    // Either the whole name is shown, or "[130] " plus the start of the name and an ellipsis
    // (U+2026), where that start must be a prefix of the full name.
    EXPECT_TRUE(shown == list->currentText() ||
                (shown.startsWith(number) && shown.endsWith(QChar(0x2026)) &&
                 list->currentText().startsWith(shown.mid(number.size()).chopped(1))))
        << shown.toStdString();
    // A cut to "Sprite #1" would read as the name of entry 1.
    EXPECT_NE(shown, "Sprite #1") << "never cut where it reads as another name";
    EXPECT_GE(list->PopupWidth(), list->fontMetrics().horizontalAdvance(list->currentText()));

    // A list takes the room its line leaves it, up to the group's edge.
    auto* control = Find<PageList>("FlingyMoveControl");
    auto* group = qobject_cast<QWidget*>(control->parent());
    // The right edge may fall up to 8 px short of the group's contents rect.
    EXPECT_GE(control->geometry().right(), group->contentsRect().right() - 8);
}

// Lists and the tree share the window's width: a wider window shows longer names whole.
TEST_F(SafeEditing, AWiderWindowWidensTheListsAndShowsLongerNamesWhole) {
    Start();
    Table(KindUnits).SetValue(0, 17, 2);  // "Gauss Rifle (Jim Raynor-Marine)"
    // Resizes, runs several event rounds so the resize and the layouts it sets off are handled,
    // then shows unit 0 again so the lists fill at the new width.
    auto measure = [&](int width) {
        window->resize(width, window->height());
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        Show(KindUnits, 0);
        if (const char* folder = std::getenv("OSTREL_LAYOUT_SCREENSHOTS"))
            window->grab().save(QString("%1/units-%2.png").arg(folder).arg(width));
    };
    measure(800);
    auto* ground = Find<PageList>("UnitWeaponGroundList");
    auto* armor = Find<PageList>("UnitArmorUpgrade");
    auto* minerals = Edit("UnitMinerals");
    const int groundAt800 = ground->width(), armorAt800 = armor->width(), mineralsAt800 = minerals->width();
    const int treeAt800 = window->CurrentTree()->width();

    measure(1600);
    // Doubling the width must give each of the two lists more than 100 px more room.
    EXPECT_GT(ground->width(), groundAt800 + 100);
    EXPECT_GT(armor->width(), armorAt800 + 100);
    EXPECT_EQ(minerals->width(), mineralsAt800) << "number boxes keep the width of their numbers";
    EXPECT_GT(window->CurrentTree()->width(), treeAt800);
    EXPECT_EQ(ground->ShownText(), ground->currentText()) << ground->ShownText().toStdString();
    // At 1600 px every visible list with a chosen item on the basic unit page shows its full text.
    for (const PageList* list : window->UnitPages[UnitPageBasic]->findChildren<PageList*>())
        if (list->isVisible() && list->currentIndex() >= 0)
            EXPECT_EQ(list->ShownText(), list->currentText()) << list->objectName().toStdString() << " at 1600 px";
}

// "Used by:" items stay within their list: a name too long for it ends in "..." after the entry's
// number and the start of its name, the tip shows it whole, and a wide window shows it whole.
TEST_F(SafeEditing, UsedByItemsStayWithinTheirListAndAWideWindowShowsThemWhole) {
    Start();
    for (int width : {800, 1600}) {
        window->resize(width, window->height());
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        // Over 100 users are expected, enough that long names and many rows appear at both widths.
        Show(KindFlingy, 0);  // every unit of the start-up tables flies as flingy 0
        QListWidget* used = window->UsedList;
        ASSERT_GT(used->count(), 100);
        // A horizontal scroll bar would mean some item is wider than the list.
        EXPECT_FALSE(used->horizontalScrollBar()->isVisible()) << width << " px";
        for (int i = 0; i < used->count(); ++i) {
            QListWidgetItem* item = used->item(i);
            const QRect place = used->visualItemRect(item);
            EXPECT_LE(place.right(), used->viewport()->rect().right()) << item->text().toStdString();
            // The item's text stays the full name and the tip repeats it; only the drawn text is
            // cut.
            EXPECT_EQ(item->toolTip(), item->text());
            if (width == 1600)
                EXPECT_LE(used->fontMetrics().horizontalAdvance(item->text()), place.width() - 6)
                    << item->text().toStdString() << " whole at 1600 px";
        }
        if (const char* folder = std::getenv("OSTREL_LAYOUT_SCREENSHOTS"))
            window->grab().save(QString("%1/flingy-%2.png").arg(folder).arg(width));
    }
}

// Start-up builds no list's popup; a popup is built when it first opens, as wide as its longest item.
TEST_F(SafeEditing, ListPopupsAreBuiltWhenTheyFirstOpen) {
    std::string sprites;
    for (int i = 0; i < 140; ++i) sprites += "Sprite #" + std::to_string(i) + " (a rather long descriptive name)\n";
    folder.Write("Data/sprites.txt", sprites);
    Start();
    Show(KindFlingy, 0);
    // Building every page here shows that page construction alone creates no popup.
    window->Pages().EnsureAllPages();  // building a page builds no popup either
    const QList<PageList*> lists = window->findChildren<PageList*>();
    ASSERT_FALSE(lists.isEmpty());
    for (const PageList* list : lists)
        EXPECT_TRUE(list->findChildren<QAbstractItemView*>().isEmpty()) << list->objectName().toStdString();

    auto* list = Find<PageList>("FlingySpriteList");
    list->showPopup();
    int longest = 0;
    for (int i = 0; i < list->count(); ++i)
        longest = std::max(longest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    EXPECT_TRUE(list->view()->isVisible());
    // The popup must be strictly wider than the widest item text as its own view measures it.
    EXPECT_GT(list->view()->width(), longest);
    list->hidePopup();
    // The list keeps the object name that Find looks it up by after its popup is built.
    EXPECT_EQ(list->objectName(), "FlingySpriteList");
}

// ---- no change without intent ----

TEST_F(SafeEditing, TheWheelOverAnUnfocusedListOrUpDownChangesNothingAndScrollsThePage) {
    Start();
    Table(KindUnits).SetValue(0, 1, 5);
    Show(KindUnits, 0, UnitPageAdvanced);
    // Focus goes to the tree so the combo box under the wheel is not focused.
    window->CurrentTree()->setFocus();
    auto* subunit = Find<QComboBox>("UnitSub1");
    ASSERT_EQ(subunit->currentIndex(), 5);
    auto* scroll = Find<QScrollArea>("UnitAdvScroll");
    const int top = scroll->verticalScrollBar()->value();

    Wheel(subunit, 1);
    EXPECT_EQ(Table(KindUnits).Value(0, 1), 5);
    EXPECT_EQ(subunit->currentIndex(), 5);
    // The scroll check is made only when the page can scroll at all; a maximum of 0 means
    // everything already fits.
    if (scroll->verticalScrollBar()->maximum() > 0) {
        EXPECT_GT(scroll->verticalScrollBar()->value(), top) << "the page scrolls instead";
    }

    Show(KindUnits, 0, UnitPageBasic);
    // Size 1 and 48 frames give the combo box and the seconds box known values that any wheel step
    // would change.
    Table(KindUnits).SetValue(0, 26, 1);
    Table(KindUnits).SetValue(0, 47, 48);
    Show(KindUnits, 0, UnitPageBasic);
    Wheel(Find<QComboBox>("UnitSize"), -1);
    auto* upDown = Find<UpDownButtons>("UnitTimeSecUpDown");
    // Both the up-down control itself and its up button get the wheel; neither may step the time.
    for (QWidget* part : {static_cast<QWidget*>(upDown), static_cast<QWidget*>(upDown->UpButton())}) Wheel(part, 1);
    EXPECT_EQ(Table(KindUnits).Value(0, 26), 1);
    EXPECT_EQ(Table(KindUnits).Value(0, 47), 48);
}

// ---- numbers that do not fit ----

TEST_F(SafeEditing, ANumberTooLargeForItsFieldWritesNothingAndTheStatusBarGivesTheRange) {
    Start();
    Table(KindUnits).SetValue(0, 27, 20);
    Show(KindUnits, 0);
    QLineEdit* armor = Edit("UnitArmor");
    // A paste arrives as one whole text, so "300" is refused at once and the stored 20 stays.
    Paste(armor, "300");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 20);
    EXPECT_EQ(Status(), "Armor takes 0 to 255");
    QTest::keyClick(armor, Qt::Key_Tab);
    EXPECT_EQ(armor->text(), "20") << "the stored value is shown again when the box is left";

    // Typed key by key, what fits is written at once; the box left on "300" goes back to 20.
    Type(armor, "300");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 30);
    QTest::keyClick(armor, Qt::Key_Return);
    // Leaving with a refused text restores the value from before the typing (20), not the last one
    // that fit (30).
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 20);
    EXPECT_EQ(armor->text(), "20");

    // The page switch shows the file name again.
    window->Editors->setCurrentIndex(KindWeapons);
    // After the switch no temporary message is left, so the range text does not linger on another
    // page.
    EXPECT_EQ(Status(), "");
}

// ---- every page reachable ----

TEST_F(SafeEditing, AllElevenPageCaptionsAreVisibleAtTheDesignedSize) {
    Start();
    TabRows* tabs = window->EditorTabs;
    ASSERT_TRUE(tabs->isVisible());
    // The page control's own tab bar is hidden; TabRows stands in for it.
    EXPECT_FALSE(window->Editors->tabBar()->isVisible());
    ASSERT_EQ(tabs->Count(), 11);
    // At 800 px the eleven captions do not fit on one row.
    EXPECT_GT(tabs->RowCount(), 1) << "they wrap at this width";
    for (int i = 0; i < tabs->Count(); ++i) {
        const QRect rect = tabs->TabRect(i);
        EXPECT_TRUE(tabs->rect().contains(rect)) << i;
        EXPECT_GE(rect.width(), tabs->fontMetrics().horizontalAdvance(window->Editors->tabText(i))) << i;
        for (int j = 0; j < i; ++j) EXPECT_FALSE(rect.intersects(tabs->TabRect(j))) << i << " " << j;
        if (i > 0) {
            const QRect before = tabs->TabRect(i - 1);
            // Tabs follow page order: each one starts on a lower row, or further right on the same
            // row.
            EXPECT_TRUE(rect.top() > before.top() || (rect.top() == before.top() && rect.left() > before.left()))
                << "in page order";
        }
    }
    // A caption that changes (framed after an import) is laid out again at its new width.
    window->workspace().SetPageCaption(KindOrders, "=Orders from a long archive name=");
    EXPECT_GE(tabs->TabRect(KindOrders).width(),
              tabs->fontMetrics().horizontalAdvance("=Orders from a long archive name="));
    EXPECT_TRUE(tabs->rect().contains(tabs->TabRect(KindOrders))) << "the bar grew with it";

    // A click on the last caption opens its page through the page switch.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->TabRect(KindOrders).center());
    EXPECT_EQ(window->Editors->currentIndex(), KindOrders);
    EXPECT_EQ(window->workspace().CurrentKind, KindOrders);
}

TEST_F(SafeEditing, ControlPageKeysStepThroughThePagesFromTheTree) {
    Start();
    window->Editors->setCurrentIndex(KindUnits);
    QTreeWidget* tree = window->CurrentTree();
    tree->setFocus();
    // Ctrl+PageDown from Units moves to the next page index, Weapons.
    QTest::keyClick(tree, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons);
    EXPECT_EQ(window->workspace().CurrentKind, KindWeapons);
    QTest::keyClick(window->CurrentTree(), Qt::Key_PageUp, Qt::ControlModifier);
    // From Weapons, two steps back go to Units and then wrap to Orders, the last page.
    QTest::keyClick(window->CurrentTree(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->Editors->currentIndex(), KindOrders) << "the steps wrap around";
    Show(KindUnits, 0);
    Edit("UnitArmor")->setFocus();
    // The shortcut must work even while an edit box has the focus.
    QTest::keyClick(Edit("UnitArmor"), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons) << "also from an edit box";
}

TEST_F(SafeEditing, TheLowestFlagsOfEveryUnitPageCanBeScrolledTo) {
    Start();
    const struct {
        int unitPage;
        const char* scroll;
        const char* lowest;
    } cases[] = {{UnitPageAdvanced, "UnitAdvScroll", "UnitAdvProducesUnits"},
                 {UnitPageAdvanced, "UnitAdvScroll", "UnitMov80"},
                 {UnitPageStarEdit, "UnitSEScroll", "UnitSE0x8000"},
                 {UnitPageStarEdit, "UnitSEScroll", "UnitSEGroupNeutral"}};
    for (const auto& c : cases) {
        Show(KindUnits, 6, c.unitPage);
        auto* scroll = Find<QScrollArea>(c.scroll);
        auto* flag = Find<QCheckBox>(c.lowest);
        // Scrolls the page until the flag is in view; the events after it let the scroll take
        // effect.
        scroll->ensureWidgetVisible(flag);
        QCoreApplication::processEvents();
        // The flag's rect in viewport coordinates must lie wholly inside the viewport, and some of
        // it must not be covered.
        const QRect inViewport(flag->mapTo(scroll->viewport(), QPoint(0, 0)), flag->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport)) << c.lowest;
        EXPECT_FALSE(flag->visibleRegion().isEmpty()) << c.lowest;
    }
}

// ---- the tree ----

TEST_F(SafeEditing, GroupNodesStandApartAndHaveVisibleExpandMarks) {
    Start();
    // Sorting by data gives the tree group nodes at the top level with entries below them.
    window->MenuItem("SortbyData")->trigger();
    QTreeWidget* tree = window->CurrentTree();
    QTreeWidgetItem* group = tree->topLevelItem(0);
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->childCount(), 0);
    EXPECT_TRUE(group->font(0).bold());
    // Here entries sit two levels under a group, so child(0)->child(0) is an entry.
    EXPECT_FALSE(group->child(0)->child(0)->font(0).bold()) << "entries stay plain";
    ASSERT_NE(qobject_cast<TreeBranchStyle*>(tree->style()), nullptr);

    // The mark beside the first group, left of its caption, is drawn in a light colour.
    tree->collapseAll();
    QCoreApplication::processEvents();
    const QRect row = tree->visualItemRect(group);
    const QImage picture = tree->viewport()->grab().toImage();
    bool lightMark = false;
    // Any pixel left of the row's text rect that matches the mark colour exactly counts as the
    // mark.
    for (int x = 0; x < row.left(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            lightMark = lightMark || picture.pixelColor(x, y) == TreeBranchStyle::MarkColour();
    EXPECT_TRUE(lightMark);
}

// ---- small mends ----

TEST_F(SafeEditing, ASearchThatFindsNothingSaysSo) {
    Start();
    window->SearchText->setEditText("no such entry");
    window->SearchButtonClick();
    EXPECT_EQ(Status(), "\"no such entry\" was not found.");
}

TEST_F(SafeEditing, JumpToIdTakesBlanksAndHexadecimalNumbers) {
    Start();
    // A leading blank is ignored, and both "$" and "0x" read hexadecimal: "$10" is 16, "0x11" is
    // 17.
    for (const auto& [text, id] : std::vector<std::pair<QString, int>>{{" 3", 3}, {"$10", 16}, {"0x11", 17}}) {
        window->JumpToID->setText(text);
        window->JumpToIDButtonClick();
        EXPECT_EQ(window->SelectedEntryId(), id) << text.toStdString();
    }
    // None of these inputs brings up a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SafeEditing, ControlShiftEErasesTheBookmarkWithoutOpeningThePopup) {
    Start();
    Show(KindUnits, 4);
    window->BookmarkEntryExecute();
    ASSERT_TRUE(window->workspace().EntryBookmarks.IsBookmarked(KindUnits, 4));
    QTreeWidget* tree = window->CurrentTree();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->workspace().EntryBookmarks.IsBookmarked(KindUnits, 4));
    // Node image 0 is what the item shows once its bookmark is gone.
    EXPECT_EQ(MainWindow::NodeImage(tree->currentItem()), 0);
}

TEST_F(SafeEditing, AScreenshotOfAnEntryOutsideTheTableIsRefused) {
    Start();
    const QString file = QString::fromStdString(folder.File("shot.png"));
    // The units table holds entries 0 to 227, so 228 is the first ID past its end.
    const QString error = WriteScreenshot(*window, file, KindUnits, 228);
    EXPECT_EQ(error, "There is no entry 228 on this page; its entries are 0 to 227.");
    // A refused request writes no file at all.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(WriteScreenshot(*window, file, KindUnits, 227), "");
    // Taking the screenshot also selects the entry it shows.
    EXPECT_EQ(window->SelectedEntryId(), 227);
}

}  // namespace
}  // namespace ostrel
