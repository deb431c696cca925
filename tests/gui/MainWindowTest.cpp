/*
 * Drives the program's main window through its widgets as a person would, checking what start-up
 * builds, the page switch, search, the jump box, sorting, closing and the splash. Each test gets a
 * fresh window built on the fixture's start-up folder and a scripted UI that records every message
 * and end request and answers prompts from a queue. Tests that write a configuration do so before
 * starting the window, since Start reads it. Tests about failed starts build their own MainWindow
 * and call Start without showing it, leaving the fixture's window unset. Nodes are checked by tree
 * position or by entry id through MainWindow's static helpers, which differ once a tree is
 * grouped.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "gui/AuxiliaryWindows.h"
#include "gui/Launch.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "gui/Screenshot.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// PrintTo sits in Qt's namespace so googletest finds it by argument-dependent lookup for QString
// and prints a failed comparison as quoted text.
QT_END_NAMESPACE

namespace ostrel {
namespace {

// The window is declared after the folder and the scripted UI, so it is destroyed before both of
// the things it was built with.
class Window : public testing::Test {
protected:
    // Starts the window and shows it, as the program does after the splash.
    void StartAndShow() {
        // Built here rather than in SetUp so a test can first write files such as Ostrel.ini into
        // the folder.
        window = std::make_unique<MainWindow>(ui, folder.Path());
        // On a failed start the first recorded message is printed, since it names what was
        // missing; an empty message list prints nothing.
        ASSERT_TRUE(window->Start()) << (ui.messages.empty() ? "" : ui.messages.front().text);
        window->show();
        // Waiting for exposure makes isVisible checks and synthetic key and mouse events
        // meaningful, also on the offscreen platform.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    Workspace& ws() { return window->workspace(); }
    // Each kind has its own tree, so this follows the page in view.
    QTreeWidget* Tree() { return window->CurrentTree(); }
    // Caption of the tree's current node, or an empty string when nothing is current.
    QString Selected() {
        QTreeWidgetItem* node = Tree()->currentItem();
        return node ? node->text(0) : QString();
    }
    // Picks a page as a person does, through the tab control.
    void PickPage(int kind) { window->Editors->setCurrentIndex(kind); }
    // Scans the current kind's nodes in tree order and returns the index of the first whose
    // caption matches exactly, or -1 when none does.
    int PositionOf(const QString& caption) {
        // Reading the workspace's CurrentKind means a page switch must already have happened for
        // the right list to be searched.
        const auto& nodes = window->TreeNodes(ws().CurrentKind);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i]->text(0) == caption) return static_cast<int>(i);
        return -1;
    }

    test::StartupFolder folder;
    test::ScriptedUi ui;
    std::unique_ptr<MainWindow> window;
};

// Start-up with the fixture's configuration: units page, first node, no messages.
TEST_F(Window, StartsWithTheUnitsTreeAndItsFileInTheStatusBar) {
    StartAndShow();
    // windowTitle keeps Qt's "[*]" placeholder, which is drawn only while the window is marked
    // modified.
    EXPECT_EQ(window->windowTitle(), "units.dat[*] - Ostrel v1.5d") << "the page's file, then the program";
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(QApplication::applicationDisplayName(), "Ostrel v1.5d");
    EXPECT_EQ(ws().CurrentKind, KindUnits);
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
    // All trees share one stacked widget, and only the current kind's tree is its current widget.
    auto* stack = window->findChild<QStackedWidget*>("EntryTrees");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget(), window->EntryTree(KindUnits));
    // A caption is the entry id in brackets and then the entry's name, so entry 0 reads "[0] "
    // followed by EntryLists[0][0].
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "[0] " + ToQt(ws().EntryLists[0][0]));
    // The status bar carries the full path of the file the page was loaded from.
    EXPECT_EQ(window->StatusPanel->text(), ToQt(folder.Path() + "Default/units.dat"));
    EXPECT_FALSE(window->UsedList->isVisible()) << "units show no \"Used by:\"";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Window, HasTheNamedPagesAndWidgets) {
    StartAndShow();
    const char* pages[] = {"UnitEdit", "WeapEdit", "FlingyEdit", "SpriteEdit", "ImageEdit", "UpgradeEdit",
                           "TechEdit", "SoundEdit", "PortEdit", "MapEdit", "OrderEdit"};
    const char* captions[] = {"Units", "Weapons", "Flingy", "Sprites", "Images", "Upgrades",
                              "Tech", "Sounds", "Portraits", "Campaign", "Orders"};
    // Both arrays hold eleven names and are read for each k below DatKindCount, so a change to the
    // kinds must change them too.
    for (int k = 0; k < DatKindCount; ++k) {
        EXPECT_EQ(window->Editors->widget(k)->objectName(), pages[k]);
        EXPECT_EQ(window->Editors->tabText(k), captions[k]);
    }
    const char* unitPages[] = {"UnitBasic", "UnitAdv", "UnitSound", "UnitGraphics", "UnitSE", "UnitAI"};
    const char* unitCaptions[] = {"Basic", "Advanced", "Sounds", "Graphics", "StarEdit", "AI Actions"};
    ASSERT_EQ(window->UnitTabs->count(), 6);
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(window->UnitTabs->widget(p)->objectName(), unitPages[p]);
        EXPECT_EQ(window->UnitTabs->tabText(p), unitCaptions[p]);
    }
    // The unit sub-tabs must sit directly inside the units page.
    EXPECT_EQ(window->UnitTabs->parentWidget()->objectName(), "UnitEdit");
    // findChild searches the whole widget tree, so each name only has to exist somewhere under the
    // window.
    for (const char* name : {"ElGrandoListos", "SearchPanel", "SearchText", "SearchButton", "JumpToID",
                             "JumpToIDButton", "Splitter", "EditorsPanel", "Editors", "InfoTab", "InfoText",
                             "InfoboxSplitter", "LabelUsed", "UsedList", "StatusBar"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window->SearchButton->text(), "Search");
    EXPECT_EQ(window->JumpToIDButton->text(), "->");
    EXPECT_EQ(window->LabelUsed->text(), "Used by:");
}

TEST_F(Window, MenusHoldEveryItemInOrderWithCaptionsAndShortcuts) {
    StartAndShow();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // Each row gives an action's objectName, its caption with & mnemonics and its shortcut text;
    // an empty name stands for a separator at that position.
    const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
        {"FileMenu",
         {{"OpenFile", "Open File...", "Ctrl+O"}, {"OpenDirectory", "Open &Directory...", "Ctrl+D"},
          {"MRUD", "History", ""}, {"", "", ""}, {"OptionsMenu", "Options...", ""},
          {"ExtractDefaults", "Extract Defaults from the Game...", ""}, {"", "", ""},
          {"FileCompareMerge", "Co&mpare/Merge Files...", "Ctrl+M"},
          {"CheckMod", "C&heck Mod...", ""}, {"", "", ""}, {"FileSave", "&Save", "Ctrl+S"},
          {"FileSaveAs", "Save &As...", "Ctrl+A"}, {"FileExportButton", "Expor&t file(s)...", ""}, {"", "", ""},
          {"Exit1", "E&xit", ""}}},
        {"EditMenu",
         {{"Undo1", "Undo", "Ctrl+Z"}, {"Redo1", "Redo", "Ctrl+Shift+Z"}, {"", "", ""},
          {"Copy1", "&Copy entry", "Ctrl+Shift+C"}, {"Paste1", "Paste entry", "Ctrl+Shift+V"}, {"", "", ""},
          {"ClipCopy", "&Copy to Clipboard", "Ctrl+Alt+C"}, {"ClipPaste", "Paste from Clipboard", "Ctrl+Alt+V"},
          {"", "", ""}, {"CopyTab1", "Cop&y Tab", "Ctrl+Y"}, {"PasteTab1", "Paste Ta&b", "Ctrl+B"}, {"", "", ""},
          {"PasteMixed1", "Past&e Mixed", "Ctrl+E"}, {"", "", ""}, {"LoadDefault", "Re&load Default File", "Ctrl+L"}}},
        {"ViewMenu",
         {{"SortbyData", "Data Sort", "Alt+1"}, {"SortbyOrigin", "Origin Sort", "Alt+2"},
          {"SortbyID", "ID Sort", "Alt+3"}, {"", "", ""}, {"SortbyProperty", "Property Sort", ""}}},
        {"Bookmarks",
         {{"", "", ""}, {"ClearCurrentBookmarks1", "Clear Current Bookmarks", ""}, {"", "", ""},
          {"ClearBookmarks1", "Clear All Bookmarks", ""}}},
        // The Links menu follows the links (OptionsBoxTest).
        {"AboutMenu",
         {{"FAQMenu", "FA&Q", ""}, {"DoodadsInfo1", "Doodads Info", ""}, {"", "", ""}, {"Credits", "Credits...", ""},
          {"AboutOstrel", "About Ostrel...", "F1"}}},
        {"PopupMenu",
         {{"QuickBM", "Quick Bookmarks", ""}, {"Bookmarkentry1", "Bookmark entry", "Ctrl+Shift+B"},
          {"Erasebookmark1", "&Erase bookmark", "Ctrl+Shift+E"}, {"", "", ""},
          {"CopyEntry1", "&Copy entry", "Ctrl+Shift+C"}, {"PasteEntry1", "Paste entry", "Ctrl+Shift+V"}, {"", "", ""},
          {"ClipCopy2", "&Copy to Clipboard", "Ctrl+Alt+C"}, {"ClipPaste2", "Paste from Clipboard", "Ctrl+Alt+V"},
          {"", "", ""}, {"ReloadEntry1", "Reload ent&ry", "Ctrl+R"}}},
    };
    QStringList barMenus;
    for (QAction* top : window->menuBar()->actions()) barMenus << top->objectName();
    // The Links menu has its place in the bar, but its items depend on the configured programs and
    // are checked in OptionsBoxTest.
    EXPECT_EQ(barMenus, (QStringList{"FileMenu", "EditMenu", "ViewMenu", "Bookmarks", "ExternalProgMenu", "AboutMenu"}));
    const QStringList topCaptions = {"&File", "&Edit", "&View", "&Bookmarks", "&Links", "&Help"};
    for (int i = 0; i < topCaptions.size(); ++i) EXPECT_EQ(window->menuBar()->actions()[i]->text(), topCaptions[i]);

    for (const auto& [menuName, items] : menus) {
        auto* menu = window->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        const QList<QAction*> actions = menu->actions();
        // Counts are compared first so a missing or extra action fails here and not as a shifted
        // row further down.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << menuName;
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            // An empty name marks a separator row; only its being a separator is checked.
            if (!*item.name) {
                EXPECT_TRUE(action->isSeparator()) << menuName << " " << i;
                continue;
            }
            EXPECT_EQ(action->objectName(), item.name);
            EXPECT_EQ(action->text(), item.caption) << item.name;
            // QKeySequence of an empty string is an empty sequence, so an item listed without a
            // shortcut must have none at all.
            EXPECT_EQ(action->shortcut(), QKeySequence(item.shortcut)) << item.name;
            // MenuItem must return the very action the menu holds, not a copy with the same name.
            EXPECT_EQ(window->MenuItem(item.name), action) << item.name;
        }
    }
    // Both bookmark items start hidden.
    EXPECT_FALSE(window->MenuItem("QuickBM")->isVisible());
    EXPECT_FALSE(window->MenuItem("Erasebookmark1")->isVisible());
    EXPECT_TRUE(window->MenuItem("AboutOstrel")->isEnabled());
    EXPECT_TRUE(window->MenuItem("Exit1")->isEnabled());
}

// Both folders are gone, and the window reports each one: two messages and two end requests, not a
// stop after the first.
TEST_F(Window, MissingFoldersGiveTwoMessagesAndEndTheProgram) {
    std::filesystem::remove_all(folder.File("Default"));
    std::filesystem::remove_all(folder.File("Data"));
    MainWindow w(ui, folder.Path());
    EXPECT_FALSE(w.Start());
    EXPECT_TRUE(w.EndRequested());
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "The default DAT directory not found.\n       Ostrel will terminate.",
                              "The program Data directory not found.\n       Ostrel will terminate."}));
    EXPECT_EQ(ui.events, (std::vector<std::string>{"end", "end"}));
}

// Only the weapons format is removed, so every other kind still loads.
TEST_F(Window, AMissingWeaponsFormatIsNamedAndTenKindsLoad) {
    std::filesystem::remove(folder.File("Formats/weapons.def"));
    MainWindow w(ui, folder.Path());
    EXPECT_FALSE(w.Start());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Could not find a DAT format file: " + folder.Path() + "Formats/weapons.def.\nOstrel will terminate.");
    int loaded = 0;
    // Loaded() is added as 0 or 1, so the sum counts the loaded tables: ten of the eleven.
    for (const FileData& table : w.workspace().Doc.Tables()) loaded += table.Loaded();
    EXPECT_EQ(loaded, 10);
    EXPECT_TRUE(w.EndRequested());
}

// Clearing the loaded flag and the file name leaves the images table unread; the page switch must
// read it again from Default/images.dat.
TEST_F(Window, ThePageSwitchLoadsAnUnloadedTableAndShowsItsTree) {
    StartAndShow();
    ws().Doc.EditableTable(KindImages).SetLoaded(false);
    ws().Doc.EditableTable(KindImages).SetFileName("");
    PickPage(KindImages);
    EXPECT_EQ(ws().CurrentKind, KindImages);
    EXPECT_TRUE(ws().Doc.EditableTable(KindImages).Loaded());
    EXPECT_EQ(window->StatusPanel->text(), ToQt(folder.Path() + "Default/images.dat"));
    EXPECT_EQ(Tree(), window->EntryTree(KindImages));
    EXPECT_TRUE(Tree()->isVisible());
    EXPECT_FALSE(window->EntryTree(KindUnits)->isVisible());
    EXPECT_EQ(Tree()->topLevelItemCount(), static_cast<int>(window->TreeNodes(KindImages).size()));
    // Unlike units, the images page shows the "Used by:" list.
    EXPECT_TRUE(window->UsedList->isVisible());
}

// Weapons node 7 stays current after a visit to another page, so each tree keeps its own current
// item.
TEST_F(Window, EachTreeKeepsItsSelectionAcrossPageSwitches) {
    StartAndShow();
    PickPage(KindWeapons);
    window->SelectNode(KindWeapons, 7);
    PickPage(KindFlingy);
    PickPage(KindWeapons);
    EXPECT_EQ(MainWindow::NodePosition(Tree()->currentItem()), 7);
    // Until the tree is grouped, node 7 and entry 7 need not be told apart; NodeEntryId reads the
    // entry behind that node.
    EXPECT_EQ(window->SelectedEntryId(), MainWindow::NodeEntryId(window->TreeNodes(KindWeapons)[7]));
}

// Node 12 is selected and its own caption is searched in another case, so finding it again needs a
// case-insensitive match that wraps past the end back to the selection.
TEST_F(Window, SearchWrapsToTheSelectedNodeAndKeepsAHistory) {
    StartAndShow();
    const QString caption = Tree()->topLevelItem(12)->text(0);  // a caption no other node holds
    window->SelectNode(KindUnits, 12);
    window->SearchText->setEditText(caption.toUpper());
    // Return in the edit and a click on the button both run the search.
    QTest::keyClick(window->SearchText->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Selected(), caption);
    window->SearchText->setEditText(caption.toLower());
    QTest::mouseClick(window->SearchButton, Qt::LeftButton);
    // Texts that differ only in case count as one history item.
    EXPECT_EQ(window->SearchText->count(), 1) << "the history holds each text once";

    // A search that finds nothing still adds its text to the history but moves nothing.
    window->SearchText->setEditText("no such unit anywhere");
    window->SearchButtonClick();
    EXPECT_EQ(Selected(), caption) << "nothing found: the selection stays";
    EXPECT_EQ(window->SearchText->count(), 2);
}

// The search begins after the selected node, so from node 0 the first match expected is node 1.
TEST_F(Window, SearchFindsTheNextMatchAfterTheSelection) {
    StartAndShow();
    window->SelectNode(KindUnits, 0);
    window->SearchText->setEditText("terran");
    window->SearchButtonClick();
    EXPECT_EQ(MainWindow::NodePosition(Tree()->currentItem()), 1);
}

// Type-ahead matches the first letter of the entry's name, which follows the "] " after the id.
TEST_F(Window, TypeAheadIgnoresCase) {
    StartAndShow();
    window->SelectNode(KindUnits, 0);
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_G, Qt::NoModifier);  // types "g"
    const QString found = Selected();
    ASSERT_FALSE(found.isEmpty());
    const int bracket = static_cast<int>(found.indexOf(']'));
    // bracket + 2 skips the "]" and the space, so a caption "[3] Goliath" gives 'G'.
    EXPECT_EQ(found[bracket + 2].toLower(), QChar('g')) << found.toStdString();
    // Every node between the start and the match has another first letter.
    const int at = MainWindow::NodePosition(Tree()->currentItem());
    // Starts at 1 because node 0 is the selection the type-ahead starts from; every node after it
    // and before the match must start with another letter.
    for (int p = 1; p < at; ++p) {
        QString text = window->TreeNodes(KindUnits)[static_cast<size_t>(p)]->text(0);
        EXPECT_NE(text[text.indexOf(']') + 2].toLower(), QChar('g')) << text.toStdString();
    }
    // The same letter in upper case moves on to a later match instead of staying put.
    QTest::keyClick(Tree(), Qt::Key_G, Qt::ShiftModifier);  // "G"
    EXPECT_GT(MainWindow::NodePosition(Tree()->currentItem()), at);
}

// The jump box's base color shows whether the id is in range: black when it is, red when it is
// not.
TEST_F(Window, JumpToIdTurnsRedOutOfRangeAndReportsText) {
    StartAndShow();
    auto base = [this] { return window->JumpToID->palette().color(QPalette::Base); };
    EXPECT_EQ(base(), QColor(Qt::black));

    window->JumpToID->setText("-1");
    // -1 parses as an integer but is out of range, so it only turns the box red, with no message.
    QTest::keyClick(window->JumpToID, Qt::Key_Return);
    EXPECT_EQ(base(), QColor(Qt::red));
    EXPECT_TRUE(ui.messages.empty());

    window->JumpToID->setText("abc");
    QTest::mouseClick(window->JumpToIDButton, Qt::LeftButton);
    // Text that is not an integer gives one Error message and leaves the color as it was.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(base(), QColor(Qt::red)) << "the conversion message changes nothing else";

    window->JumpToID->setText("5");
    window->JumpToIDButtonClick();
    EXPECT_EQ(base(), QColor(Qt::black));
    EXPECT_EQ(MainWindow::NodePosition(Tree()->currentItem()), 5);

    // The node count is one past the last position, so this id is out of range: the box turns red
    // and node 5 stays current.
    window->JumpToID->setText(QString::number(window->TreeNodes(KindUnits).size()));
    window->JumpToIDButtonClick();
    EXPECT_EQ(base(), QColor(Qt::red));
    EXPECT_EQ(MainWindow::NodePosition(Tree()->currentItem()), 5);
}

// Jumping by id must work when the tree is grouped, where node positions no longer equal ids.
TEST_F(Window, JumpToIdInAGroupedTreeFindsTheEntry) {
    StartAndShow();
    window->SetSortingExecute(SortByOrigin);
    ASSERT_TRUE(ws().EntryTrees[KindUnits].Grouped);
    window->JumpToID->setText("7");
    window->JumpToIDButtonClick();
    EXPECT_EQ(window->SelectedEntryId(), 7);
    // The entry's group is expanded so the selected node can be seen.
    EXPECT_TRUE(Tree()->currentItem()->parent()->isExpanded()) << "the entry is scrolled into view";
}

// Opening the View menu updates which sort modes the current kind offers.
TEST_F(Window, TheViewMenuOffersTheKindsSortModes) {
    StartAndShow();
    PickPage(KindWeapons);
    window->ViewMenuClick();
    EXPECT_FALSE(window->MenuItem("SortbyData")->isEnabled());
    EXPECT_TRUE(window->MenuItem("SortbyOrigin")->isEnabled());
    EXPECT_TRUE(window->MenuItem("SortbyID")->isChecked());
    // The property sort submenu lists the weapons' variables, flags as submenus.
    const auto items = window->SortbyProperty->actions();
    // The property submenu has one action for each variable of the weapons table, in variable
    // order.
    ASSERT_EQ(items.size(), ws().Doc.Table(KindWeapons).Varcount());
    EXPECT_EQ(items[0]->text(), "Label (stat_txt)");
    // A flags variable gets a submenu of its flags instead of a plain action.
    ASSERT_NE(items[3]->menu(), nullptr);
    EXPECT_EQ(items[3]->text(), "Target flags");
    EXPECT_EQ(items[3]->menu()->actions()[1]->text(), "Ground");

    PickPage(KindFlingy);
    // Flingy offers neither the data nor the origin sort, and the data sort is not left checked
    // from the earlier page.
    window->ViewMenuClick();
    EXPECT_FALSE(window->MenuItem("SortbyData")->isEnabled());
    EXPECT_FALSE(window->MenuItem("SortbyOrigin")->isEnabled());
    EXPECT_FALSE(window->MenuItem("SortbyData")->isChecked());
}

// A flat ID tree allows extended selection; a grouped tree allows one node at a time.
TEST_F(Window, SortingRebuildsTheTreeAndSwitchesMultiSelection) {
    StartAndShow();
    EXPECT_EQ(Tree()->selectionMode(), QAbstractItemView::ExtendedSelection);
    ws().Doc.EditableTable(KindUnits).SetValue(3, 49, 0x01 | 0x08);  // a Zerg ground unit among the "Other" zeros
    window->MenuItem("SortbyData")->trigger();
    EXPECT_EQ(ws().SortMode[KindUnits], SortByData);
    EXPECT_TRUE(Tree()->rootIsDecorated());
    // Only entry 3 was changed, so the data sort gives two top groups: Zerg Units, which holds
    // Ground Units and entry 3, and Other Units for the rest.
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "Zerg Units");
    EXPECT_EQ(Tree()->topLevelItem(0)->child(0)->text(0), "Ground Units");
    EXPECT_EQ(MainWindow::NodeEntryId(Tree()->topLevelItem(0)->child(0)->child(0)), 3);
    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), "Other Units");
    EXPECT_EQ(Tree()->selectionMode(), QAbstractItemView::SingleSelection);

    // Selecting a group node shows no entry.
    Tree()->setCurrentItem(Tree()->topLevelItem(0));
    // A group node has no entry behind it, so -1 is returned.
    EXPECT_EQ(window->SelectedEntryId(), -1);

    // Going back to the ID sort removes the grouping and restores extended selection.
    window->MenuItem("SortbyID")->trigger();
    EXPECT_FALSE(Tree()->rootIsDecorated());
    EXPECT_EQ(Tree()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Entries 5 and 9 get the flag; sorting by it puts them first in id order, then the others from
// entry 0.
TEST_F(Window, PropertySortOrdersTheTreeByTheChosenFlag) {
    StartAndShow();
    for (int id : {5, 9}) ws().Doc.EditableTable(KindUnits).SetValue(id, 22, 0x04);  // flyer
    window->ViewMenuClick();
    // Property actions are indexed by variable, so index 22 is the submenu of variable 22's flags.
    QMenu* flags = window->SortbyProperty->actions()[22]->menu();
    ASSERT_NE(flags, nullptr);
    // A flag is picked by its place in the submenu, so reordering the flags changes what this
    // chooses.
    flags->actions()[2]->trigger();
    EXPECT_EQ(ws().SortMode[KindUnits], SortByProperty);
    EXPECT_EQ(MainWindow::NodeEntryId(Tree()->topLevelItem(0)), 5);
    EXPECT_EQ(MainWindow::NodeEntryId(Tree()->topLevelItem(1)), 9);
    EXPECT_EQ(MainWindow::NodeEntryId(Tree()->topLevelItem(2)), 0);
}

// A StartEditor value past the last page falls back to the units page.
TEST_F(Window, StartEditorOutsideThePagesShowsUnits) {
    folder.Write("Ostrel.ini", "[Options]\r\nStartEditor=42\r\n");
    StartAndShow();
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);

    // The second window has its own folder and UI, so its configuration and messages stay apart
    // from the fixture's.
    test::StartupFolder other;
    other.Write("Ostrel.ini", "[Options]\r\nStartEditor=6\r\n");
    test::ScriptedUi otherUi;
    MainWindow w(otherUi, other.Path());
    ASSERT_TRUE(w.Start());
    w.show();
    // StartEditor=6 opens the tech page; the value is the kind index.
    EXPECT_EQ(w.workspace().CurrentKind, KindTechdata);
}

// ButtonCancel answers the exit question, so close returns false and the window stays shown.
TEST_F(Window, ClosingAsksOnlyWithConfirmOnExit) {
    StartAndShow();
    ws().Options.ConfirmOnExit = true;
    ui.answers = {ButtonCancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Are you sure you want to exit Ostrel?"});

    ws().Options.ConfirmOnExit = false;
    EXPECT_TRUE(window->close());
    // With the option off nothing is asked: the list still holds only the earlier question.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("Ostrel.ini"))) << "the configuration is written on closing";
}

// WriteScreenshot returns an empty string on success and error text otherwise; it switches to the
// page and entry before capturing.
TEST_F(Window, WritesAScreenshotOfAPageWithAnEntry) {
    StartAndShow();
    const std::string file = folder.File("shot.png");
    EXPECT_TRUE(WriteScreenshot(*window, ToQt(file), KindWeapons, 3).isEmpty());
    EXPECT_EQ(ws().CurrentKind, KindWeapons);
    EXPECT_EQ(window->SelectedEntryId(), 3);
    QImage shot(ToQt(file));
    // The image has the size of the whole window.
    EXPECT_EQ(shot.size(), window->size());
    // 11 is past the eleven pages, numbered 0 to 10, so an error is returned; -1 asks for no
    // entry.
    EXPECT_FALSE(WriteScreenshot(*window, ToQt(file), 11, -1).isEmpty());
}

// With ShowSplash=1, ShowMainWindow returns the splash and holds the window back until the splash
// is dismissed.
TEST_F(Window, TheSplashHoldsTheWindowBackUntilClickedOrAKeyOrItsTimeIsUp) {
    folder.Write("Ostrel.ini", "[Options]\r\nShowSplash=1\r\n");
    for (bool byKey : {false, true}) {
        test::ScriptedUi startUi;
        MainWindow w(startUi, folder.Path());
        ASSERT_TRUE(w.Start());
        // The splash pointer is returned so the test can click it or send it a key.
        auto splash = ShowMainWindow(w);
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->isVisible());
        EXPECT_EQ(splash->findChild<QLabel*>("VersionLabel")->text(), "v1.5d");
        // A short wait shows the window is not shown right after the splash.
        QTest::qWait(20);
        EXPECT_FALSE(w.isVisible()) << "the splash stands for a while";
        if (byKey)
            QTest::keyClick(splash.get(), Qt::Key_Space);
        else
            QTest::mouseClick(splash->findChild<QLabel*>("SplashPicture"), Qt::LeftButton);
        EXPECT_FALSE(splash->isVisible());
        EXPECT_TRUE(w.isVisible());
    }
    // Left alone, it goes by itself: no start waits for a click.
    test::ScriptedUi startUi;
    MainWindow w(startUi, folder.Path());
    ASSERT_TRUE(w.Start());
    auto splash = ShowMainWindow(w);
    ASSERT_NE(splash, nullptr);
    // Four times the splash's own time leaves room for a slow timer before the wait fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, SplashForm::ShownMilliseconds * 4));
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(Window, WithoutTheSplashTheWindowShowsAtOnce) {
    test::ScriptedUi startUi;  // the fixture's configuration turns the splash off
    MainWindow w(startUi, folder.Path());
    ASSERT_TRUE(w.Start());
    // A null splash means the window was shown at once.
    EXPECT_EQ(ShowMainWindow(w), nullptr);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace ostrel
