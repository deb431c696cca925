/*
 * Drives the main window through its bookmark, history and window-size commands and checks menus,
 * tree node images and the configuration a later run reads. The Marks fixture writes a fixed
 * configuration into a startup folder, starts the window over it with a scripted UI that records
 * messages and supplies answers, and can close and restart it to see what persists. Menus are
 * refreshed by emitting their aboutToShow signal, so their contents are checked without opening
 * them. In these tests a node image of 1 marks a bookmarked entry and 0 an unmarked one.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "config/IniFile.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"

namespace ostrel {
namespace {

// A window over a program folder whose configuration says no exit question and no splash, and that
// can be closed and started again to see what the next run reads.
class Marks : public testing::Test {
protected:
    // Every test has a configuration before it starts; tests that need more rewrite it with
    // WriteIni before calling StartAndShow.
    void SetUp() override { WriteIni(""); }
    // The configuration every run here starts from, followed by `more`.
    void WriteIni(const std::string& more) {
        folder.Write("Ostrel.ini", "[Options]\r\nShowSplash=0\r\nConfirmOnExit=0\r\n" + folder.GameLine() + more);
    }

    void StartAndShow() {
        // A fresh scripted UI per start, so messages and answers from the run before a restart are
        // gone.
        ui = std::make_unique<test::ScriptedUi>();
        window = std::make_unique<MainWindow>(*ui, folder.Path());
        // An ASSERT here ends only this helper; on a failed start the first message shown explains
        // why.
        ASSERT_TRUE(window->Start()) << (ui->messages.empty() ? "" : ui->messages.front().text);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void Restart() {
        // Close must succeed without a question, and the old window is destroyed before the new
        // one reads the folder.
        ASSERT_TRUE(window->close());
        window.reset();
        StartAndShow();
    }
    Workspace& ws() { return window->workspace(); }
    QTreeWidget* Tree() { return window->CurrentTree(); }
    // Uses the kind as the page index, as the tests expect of the editor tabs.
    void PickPage(int kind) { window->Editors->setCurrentIndex(kind); }
    void Select(int kind, int id) { window->SelectEntry(kind, id); }
    // Searches the kind's tree nodes for the entry id, returning nullptr when no node has it.
    QTreeWidgetItem* Node(int kind, int id) {
        for (QTreeWidgetItem* node : window->TreeNodes(kind))
            if (MainWindow::NodeEntryId(node) == id) return node;
        return nullptr;
    }
    // Emits the signal instead of showing the menu, so the update that enables and hides its items
    // runs without a modal popup.
    void OpenPopup() { emit window->PopupMenu->aboutToShow(); }
    void OpenFileMenu() { emit window->MenuItem("FileMenu")->menu()->aboutToShow(); }
    // Captions of the Bookmarks menu's items, the fixed ones included ("-" for a separator).
    std::vector<std::string> BookmarksMenu() {
        std::vector<std::string> captions;
        for (QAction* item : window->BookmarksMenu->actions())
            captions.push_back(item->isSeparator() ? "-" : FromQt(item->text()));
        return captions;
    }
    std::vector<std::string> Captions(QMenu* menu) {
        std::vector<std::string> captions;
        if (menu)
            for (QAction* item : menu->actions()) captions.push_back(FromQt(item->text()));
        return captions;
    }
    // Bookmarks the entry through the popup menu's command, as a person does.
    void Bookmark(int kind, int id) {
        // Selecting first matters: the popup's update reads the current page and entry to enable
        // the command.
        PickPage(kind);
        Select(kind, id);
        OpenPopup();
        ASSERT_TRUE(window->MenuItem("Bookmarkentry1")->isEnabled());
        window->MenuItem("Bookmarkentry1")->trigger();
    }
    std::string CaptionOf(int kind, int id) { return FromQt(Node(kind, id)->text(0)); }

    test::StartupFolder folder;
    std::unique_ptr<test::ScriptedUi> ui;
    std::unique_ptr<MainWindow> window;
};

// Submenus appear in the order their first bookmark was made, weapons before units, but the next
// run lists them by kind.
TEST_F(Marks, SubmenusStandInCreationOrderAndInKindOrderAfterARestart) {
    StartAndShow();
    Bookmark(KindWeapons, 3);
    Bookmark(KindUnits, 7);
    Bookmark(KindWeapons, 1);
    EXPECT_EQ(BookmarksMenu(), (std::vector<std::string>{"Weapons Editor", "Units Editor", "-", "Clear Current Bookmarks",
                                                         "-", "Clear All Bookmarks"}));
    EXPECT_EQ(Captions(window->BookmarkSubmenu(KindWeapons)),
              (std::vector<std::string>{CaptionOf(KindWeapons, 3), CaptionOf(KindWeapons, 1)}));
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 3)), 1);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 2)), 0);

    Restart();
    EXPECT_EQ(BookmarksMenu(), (std::vector<std::string>{"Units Editor", "Weapons Editor", "-", "Clear Current Bookmarks",
                                                         "-", "Clear All Bookmarks"}));
    EXPECT_EQ(MainWindow::NodeImage(Node(KindUnits, 7)), 1);
    // The weapons tree is built only when its page opens after the restart, and must mark entry 1
    // from the loaded bookmarks.
    PickPage(KindWeapons);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 1)), 1) << "a tree built later marks its bookmarks itself";
}

TEST_F(Marks, ErasingTheLastBookmarkOfAnEditorRemovesItsSubmenuWhereverItStands) {
    StartAndShow();
    Bookmark(KindUnits, 1);
    Bookmark(KindWeapons, 2);
    Bookmark(KindOrders, 3);
    // Weapons entry 2 is bookmarked, so the bookmark command is off and the erase command on;
    // erasing it drops the middle submenu.
    PickPage(KindWeapons);
    Select(KindWeapons, 2);
    OpenPopup();
    EXPECT_FALSE(window->MenuItem("Bookmarkentry1")->isEnabled());
    ASSERT_TRUE(window->MenuItem("Erasebookmark1")->isVisible());
    ASSERT_TRUE(window->MenuItem("Erasebookmark1")->isEnabled());
    window->MenuItem("Erasebookmark1")->trigger();
    EXPECT_EQ(BookmarksMenu(), (std::vector<std::string>{"Units Editor", "Orders Editor", "-", "Clear Current Bookmarks",
                                                         "-", "Clear All Bookmarks"}));
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 2)), 0);
    OpenPopup();
    EXPECT_TRUE(window->MenuItem("Bookmarkentry1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("Erasebookmark1")->isEnabled());
}

TEST_F(Marks, ClearCurrentBookmarksClearsImagesBehindGroupNodes) {
    StartAndShow();
    // Sorting by data groups the units tree, so entry 37 sits under a group node that the clear
    // must also reach.
    window->MenuItem("SortbyData")->trigger();
    ASSERT_TRUE(ws().EntryTrees[KindUnits].Grouped);
    Bookmark(KindUnits, 0);
    Bookmark(KindUnits, 37);
    Bookmark(KindWeapons, 5);
    PickPage(KindUnits);
    ASSERT_NE(Node(KindUnits, 37)->parent(), nullptr);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindUnits, 37)), 1);
    // Clears only the units bookmarks, with no message, leaving the weapons submenu in place.
    window->MenuItem("ClearCurrentBookmarks1")->trigger();
    for (QTreeWidgetItem* node : window->TreeNodes(KindUnits)) EXPECT_EQ(MainWindow::NodeImage(node), 0);
    EXPECT_EQ(window->BookmarkSubmenu(KindUnits), nullptr);
    EXPECT_NE(window->BookmarkSubmenu(KindWeapons), nullptr);
    EXPECT_TRUE(ui->messages.empty()) << "no question for the current editor";
}

// Trees of pages not shown yet are drawn when their page first opens, from the bookmarks as they are then.
TEST_F(Marks, ATreeFirstDrawnAfterClearAllShowsNoBookmark) {
    StartAndShow();
    Bookmark(KindWeapons, 2);
    Bookmark(KindUnits, 1);
    Restart();
    // After the restart the units page is current, so the weapons tree is not built until PickPage
    // below.
    ASSERT_EQ(ws().CurrentKind, KindUnits);
    ui->answers = {ButtonOk};
    window->MenuItem("ClearBookmarks1")->trigger();
    PickPage(KindWeapons);
    ASSERT_NE(Node(KindWeapons, 2), nullptr);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 2)), 0);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindUnits, 1)), 0);
}

TEST_F(Marks, ClearAllBookmarksAsksAndCancelKeepsEverything) {
    StartAndShow();
    Bookmark(KindUnits, 1);
    Bookmark(KindWeapons, 2);
    // Cancel first: the question must be asked and nothing removed; then Ok leaves only the fixed
    // menu items.
    ui->answers = {ButtonCancel};
    window->MenuItem("ClearBookmarks1")->trigger();
    EXPECT_EQ(ui->Texts(), std::vector<std::string>{"Are you sure you want to clear all Bookmarks?"});
    EXPECT_NE(window->BookmarkSubmenu(KindUnits), nullptr);
    ui->answers = {ButtonOk};
    window->MenuItem("ClearBookmarks1")->trigger();
    EXPECT_EQ(BookmarksMenu(), (std::vector<std::string>{"-", "Clear Current Bookmarks", "-", "Clear All Bookmarks"}));
    EXPECT_EQ(MainWindow::NodeImage(Node(KindUnits, 1)), 0);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindWeapons, 2)), 0);
}

TEST_F(Marks, QuickBookmarksAlwaysReferToTheCurrentEditor) {
    StartAndShow();
    Bookmark(KindUnits, 4);
    Bookmark(KindWeapons, 9);
    PickPage(KindWeapons);
    Select(KindWeapons, 0);
    OpenPopup();
    QMenu* quick = window->MenuItem("QuickBM")->menu();
    ASSERT_TRUE(quick->menuAction()->isVisible());
    EXPECT_EQ(Captions(quick), std::vector<std::string>{CaptionOf(KindWeapons, 9)});
    // The item is kept while the page changes; triggering it then selects id 9 in the units
    // editor, not the weapons one it was listed for.
    QAction* item = quick->actions().front();
    // The page changes before the item is clicked: it follows the current editor.
    PickPage(KindUnits);
    item->trigger();
    EXPECT_EQ(ws().CurrentKind, KindUnits);
    EXPECT_EQ(window->SelectedEntryId(), 9);

    // With no bookmarks in the current editor the quick submenu's action is hidden.
    PickPage(KindFlingy);
    Select(KindFlingy, 0);
    OpenPopup();
    EXPECT_FALSE(quick->menuAction()->isVisible()) << "flingy has no bookmarks";
}

TEST_F(Marks, GroupNodesAndSeveralSelectedNodesOfferNoBookmarkCommands) {
    StartAndShow();
    window->MenuItem("SortbyData")->trigger();
    // Once sorted by data the first top-level node is a group.
    Tree()->setCurrentItem(Tree()->topLevelItem(0));
    OpenPopup();
    EXPECT_FALSE(window->MenuItem("Bookmarkentry1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("Erasebookmark1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("QuickBM")->isEnabled());
    window->MenuItem("Bookmarkentry1")->trigger();  // its shortcut while disabled
    window->BookmarkEntryExecute();                 // or called directly on a group node
    // Neither path may add a bookmark for a group node.
    EXPECT_TRUE(ws().EntryBookmarks.Groups().empty());

    window->MenuItem("SortbyID")->trigger();
    // Two entries selected at once also disable the command.
    Tree()->topLevelItem(1)->setSelected(true);
    Tree()->topLevelItem(2)->setSelected(true);
    OpenPopup();
    EXPECT_FALSE(window->MenuItem("Bookmarkentry1")->isEnabled());
}

TEST_F(Marks, ABookmarkOfAnEditorNotShownYetOpensItWithTheEntrySelected) {
    // The orders bookmark is stored before the first run, so the orders page has never been shown
    // when its item is triggered.
    WriteIni("[orders Bookmarks]\r\nItem1=[12] Some order\r\n"
                 "[Sorting]\r\nUnits Editor=0\r\n");
    StartAndShow();
    QMenu* orders = window->BookmarkSubmenu(KindOrders);
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->title(), "Orders Editor");
    orders->actions().front()->trigger();
    EXPECT_EQ(window->Editors->currentIndex(), KindOrders);
    EXPECT_EQ(ws().CurrentKind, KindOrders);
    EXPECT_EQ(window->SelectedEntryId(), 12);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindOrders, 12)), 1);
}

TEST_F(Marks, ABookmarkInAGroupedTreeIsFoundBehindItsGroup) {
    WriteIni("[units Bookmarks]\r\nItem1=[37] hidden behind a group\r\n"
                 "[Sorting]\r\nUnits Editor=0\r\n");
    StartAndShow();
    PickPage(KindWeapons);
    // Triggered from the weapons page, it must switch to units and select entry 37 even though
    // that node lies under a group.
    window->BookmarkSubmenu(KindUnits)->actions().front()->trigger();
    EXPECT_EQ(ws().CurrentKind, KindUnits);
    EXPECT_EQ(window->SelectedEntryId(), 37);
    EXPECT_EQ(MainWindow::NodeImage(Node(KindUnits, 37)), 1);
}

TEST_F(Marks, TheHistoryMenuShowsTheStoredPathsNewestFirst) {
    // File2 is absent, so its slot shows an empty caption; the ampersand is doubled so the menu
    // shows it literally.
    WriteIni("[Recently Used]\r\nHistory Items=3\r\n"
                 "File1=/mods/R&D/units.dat\r\nFile3=/mods/old.mpq\r\n");
    StartAndShow();
    OpenFileMenu();
    EXPECT_EQ(Captions(window->MRUD), (std::vector<std::string>{"/mods/R&&D/units.dat", "", "/mods/old.mpq"}));
    EXPECT_TRUE(window->MRUD->menuAction()->isEnabled());
}

TEST_F(Marks, AnEmptyOrClearedHistoryShowsOnlyTheDisabledPlaceholder) {
    StartAndShow();
    OpenFileMenu();
    // The placeholder is a real action, so the count is 1, not 0.
    ASSERT_EQ(window->MRUD->actions().size(), 1);
    EXPECT_EQ(window->MRUD->actions()[0]->text(), "No files in History");
    EXPECT_FALSE(window->MRUD->actions()[0]->isEnabled());

    ws().AddToHistory(folder.File("Default/units.dat"));
    OpenFileMenu();
    EXPECT_EQ(Captions(window->MRUD), std::vector<std::string>{folder.File("Default/units.dat")});
    // Clearing empties the menu at once; the placeholder returns only when the menu is next
    // refreshed, and the cleared history persists across a restart.
    window->ClearHistoryExecute();
    EXPECT_TRUE(window->MRUD->actions().isEmpty());
    OpenFileMenu();
    EXPECT_EQ(Captions(window->MRUD), std::vector<std::string>{"No files in History"});
    Restart();
    OpenFileMenu();
    EXPECT_EQ(Captions(window->MRUD), std::vector<std::string>{"No files in History"});
}

TEST_F(Marks, AHistoryItemWhoseFileIsGoneIsRemovedAfterTheError) {
    std::string kept = folder.Write("mods/weapons.dat", Bytes(test::StartupFolder::DatSize(KindWeapons), 1));
    std::string gone = folder.Write("mods/gone.dat", "x");
    StartAndShow();
    // Added last, the kept file is newest and first, so index 1 below is the removed file.
    ws().AddToHistory(gone);
    ws().AddToHistory(kept);
    std::filesystem::remove(gone);
    OpenFileMenu();
    window->MRUD->actions()[1]->trigger();
    EXPECT_EQ(ui->Texts(), std::vector<std::string>{"Target file does not exist!"});
    OpenFileMenu();
    EXPECT_EQ(Captions(window->MRUD), std::vector<std::string>{kept});
    // The remaining item opens the weapons file and switches to the weapons editor.
    window->MRUD->actions()[0]->trigger();
    EXPECT_EQ(ws().CurrentKind, KindWeapons);
    EXPECT_EQ(ws().Doc.Table(KindWeapons).FileName(), kept);
}

TEST_F(Marks, TheWindowComesBackWithItsSizeAndMaximized) {
    StartAndShow();
    // The size set before closing is what the next run restores.
    window->resize(640, 480);
    Restart();
    EXPECT_EQ(window->size(), QSize(640, 480));
    window->showMaximized();
    Restart();
    EXPECT_TRUE(window->isMaximized());
    IniFile ini = IniFile::Load(folder.File("Ostrel.ini"));
    // Maximized is saved as Window=1, and the test expects UserWidth 800 here, not the 640 set
    // earlier.
    EXPECT_EQ(ini.Value("Options", "Window"), "1");
    EXPECT_EQ(ini.Value("UserSize", "UserWidth"), "800");
}

TEST_F(Marks, AHandEditedWindowSizeIsFittedToTheScreen) {
    // Oversized stored values must be shrunk to the primary screen's available area.
    WriteIni("[UserSize]\r\nUserWidth=100000\r\nUserHeight=100000\r\n");
    StartAndShow();
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
    ASSERT_TRUE(window->close());
    window.reset();
    // Negative and zero sizes are raised to the window minimum, or to the screen size when that is
    // smaller.
    WriteIni("[UserSize]\r\nUserWidth=-5\r\nUserHeight=0\r\n");
    StartAndShow();
    EXPECT_GE(window->width(), std::min(WindowGeometry::MinimumWidth, screen.width()));
    EXPECT_GE(window->height(), std::min(WindowGeometry::MinimumHeight, screen.height()));
}

}  // namespace
}  // namespace ostrel
