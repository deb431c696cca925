// The main menu and the popup menu of the entry and editor panes.
//
// Every item exists from the start with its caption and shortcut; an item whose command is not
// built yet stays disabled. Commands find their items by object name (MenuItem).
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include "gui/MainWindow.h"

namespace ostrel {

// Registers the item in menuItems_ under its object name. A second AddItem with the same name
// would replace the entry, and the first item would no longer be found by MenuItem.
QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    menuItems_[name] = item;
    return item;
}

// Returns nullptr for a name never registered. Callers that use the result directly, such as the
// disabling loop at the end of BuildMenus, need every name they pass to have been added.
QAction* MainWindow::MenuItem(const QString& name) const {
    auto found = menuItems_.find(name);
    return found == menuItems_.end() ? nullptr : found->second;
}

// Every item is built up front. The final loop disables the items whose commands the Connect
// methods enable later, so items outside that list, such as Exit and the Help items, work from the
// start.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    // A menu is found by its name like an item: its menu action carries the name too.
    auto named = [this](QMenu* menu, const char* name) {
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        menuItems_[name] = menu->menuAction();
        return menu;
    };
    // addMenu nests a submenu and topMenu puts one on the bar; both go through named, so MenuItem
    // finds the submenu's action.
    auto addMenu = [named](QMenu* parent, const char* name, const QString& caption) {
        return named(parent->addMenu(caption), name);
    };
    auto topMenu = [named, bar](const char* name, const QString& caption) { return named(bar->addMenu(caption), name); };
    // Helpers that combine modifiers with a key, e.g. ctrlShift(Qt::Key_C) gives Ctrl+Shift+C.
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto ctrlShift = [](int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    const auto ctrlAlt = [](int key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); };

    QMenu* file = topMenu("FileMenu", "&File");
    AddItem(file, "OpenFile", "Open File...", ctrl(Qt::Key_O));
    AddItem(file, "OpenDirectory", "Open &Directory...", ctrl(Qt::Key_D));
    // Kept in MRUD so RefreshHistoryMenu can clear and refill it.
    MRUD = addMenu(file, "MRUD", "History");
    file->addSeparator();
    // ConnectEdits inserts "Extract Defaults from the Game..." before the action after this one,
    // which is the separator below, so it lands right after Options.
    AddItem(file, "OptionsMenu", "Options...");
    file->addSeparator();
    AddItem(file, "FileCompareMerge", "Co&mpare/Merge Files...", ctrl(Qt::Key_M));
    AddItem(file, "CheckMod", "C&heck Mod...");
    file->addSeparator();
    AddItem(file, "FileSave", "&Save", ctrl(Qt::Key_S));
    AddItem(file, "FileSaveAs", "Save &As...", ctrl(Qt::Key_A));
    AddItem(file, "FileExportButton", "Expor&t file(s)...");
    file->addSeparator();
    QAction* exit = AddItem(file, "Exit1", "E&xit");
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // Each opening of the File menu rebuilds History through FileMenuClick.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::FileMenuClick);

    // ConnectEdits inserts Undo, Redo and a separator before this menu's first action, Copy1, so
    // they head the menu.
    QMenu* edit = topMenu("EditMenu", "&Edit");
    AddItem(edit, "Copy1", "&Copy entry", ctrlShift(Qt::Key_C));
    AddItem(edit, "Paste1", "Paste entry", ctrlShift(Qt::Key_V));
    edit->addSeparator();
    AddItem(edit, "ClipCopy", "&Copy to Clipboard", ctrlAlt(Qt::Key_C));
    AddItem(edit, "ClipPaste", "Paste from Clipboard", ctrlAlt(Qt::Key_V));
    edit->addSeparator();
    // Ctrl+Y belongs to Copy Tab; Redo takes Ctrl+Shift+Z instead.
    AddItem(edit, "CopyTab1", "Cop&y Tab", ctrl(Qt::Key_Y));
    AddItem(edit, "PasteTab1", "Paste Ta&b", ctrl(Qt::Key_B));
    edit->addSeparator();
    AddItem(edit, "PasteMixed1", "Past&e Mixed", ctrl(Qt::Key_E));
    edit->addSeparator();
    AddItem(edit, "LoadDefault", "Re&load Default File", ctrl(Qt::Key_L));
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::EditMenuClick);

    QMenu* view = topMenu("ViewMenu", "&View");
    // The group keeps one sort checked at a time. ViewMenuClick turns exclusivity off briefly to
    // set the marks from the stored mode, then turns it back on.
    sortGroup_ = new QActionGroup(view);
    sortGroup_->setExclusive(true);
    const std::array<std::pair<const char*, const char*>, 3> sorts = {
        {{"SortbyData", "Data Sort"}, {"SortbyOrigin", "Origin Sort"}, {"SortbyID", "ID Sort"}}};
    for (int mode = 0; mode < 3; ++mode) {
        const auto& [name, caption] = sorts[static_cast<size_t>(mode)];
        // The shortcut follows the index: mode 0 gets Alt+1 (Data Sort) and mode 2 gets Alt+3 (ID
        // Sort). The same index is passed to SetSortingExecute.
        QAction* item = AddItem(view, name, caption, QKeySequence(Qt::ALT | (Qt::Key_1 + mode)));
        item->setCheckable(true);
        sortGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode] { SetSortingExecute(mode); });
    }
    view->addSeparator();
    // Left empty here: FillPropertySortMenu fills it with the current kind's properties when the
    // View menu opens on a kind other than the last one filled.
    SortbyProperty = addMenu(view, "SortbyProperty", "Property Sort");
    connect(view, &QMenu::aboutToShow, this, &MainWindow::ViewMenuClick);

    BookmarksMenu = topMenu("Bookmarks", "&Bookmarks");
    BookmarksMenu->addSeparator()->setObjectName("BookmarksSeparator1");
    AddItem(BookmarksMenu, "ClearCurrentBookmarks1", "Clear Current Bookmarks");
    BookmarksMenu->addSeparator()->setObjectName("BookmarksSeparator2");
    AddItem(BookmarksMenu, "ClearBookmarks1", "Clear All Bookmarks");

    // Empty until ExternalProgramsChangeExecute fills it from the workspace's links.
    ExternalProgMenu = topMenu("ExternalProgMenu", "&Links");

    QMenu* help = topMenu("AboutMenu", "&Help");
    FAQMenu = addMenu(help, "FAQMenu", "FA&Q");
    connect(AddItem(help, "DoodadsInfo1", "Doodads Info"), &QAction::triggered, this, &MainWindow::ShowDoodadInfo);
    help->addSeparator();
    connect(AddItem(help, "Credits", "Credits..."), &QAction::triggered, this, &MainWindow::ShowCredits);
    connect(AddItem(help, "AboutOstrel", "About Ostrel...", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &MainWindow::ShowAbout);

    // One popup, parented to the window, also serves the editor pane below.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    QMenu* quick = addMenu(PopupMenu, "QuickBM", "Quick Bookmarks");
    // Quick Bookmarks starts hidden, like Erase bookmark.
    quick->menuAction()->setVisible(false);
    AddItem(PopupMenu, "Bookmarkentry1", "Bookmark entry", ctrlShift(Qt::Key_B));
    AddItem(PopupMenu, "Erasebookmark1", "&Erase bookmark", ctrlShift(Qt::Key_E))->setVisible(false);
    PopupMenu->addSeparator();
    AddItem(PopupMenu, "CopyEntry1", "&Copy entry", ctrlShift(Qt::Key_C));
    AddItem(PopupMenu, "PasteEntry1", "Paste entry", ctrlShift(Qt::Key_V));
    PopupMenu->addSeparator();
    AddItem(PopupMenu, "ClipCopy2", "&Copy to Clipboard", ctrlAlt(Qt::Key_C));
    AddItem(PopupMenu, "ClipPaste2", "Paste from Clipboard", ctrlAlt(Qt::Key_V));
    PopupMenu->addSeparator();
    AddItem(PopupMenu, "ReloadEntry1", "Reload ent&ry", ctrl(Qt::Key_R));
    // PopupMenuPopup runs before each showing, whichever pane opened the menu.
    connect(PopupMenu, &QMenu::aboutToShow, this, &MainWindow::PopupMenuPopup);
    // The popup's own commands answer their shortcuts everywhere in the window; the items that
    // repeat an Edit menu item leave the shortcut to that one. "Erase bookmark" is hidden until the
    // popup opens on a bookmarked entry, and a hidden item takes no key: the window's own
    // EraseBookmarkKey answers Ctrl+Shift+E instead (ConnectBookmarks).
    for (const char* name : {"Bookmarkentry1", "ReloadEntry1"}) addAction(MenuItem(name));

    // The editor pane opens the same popup menu.
    EditorsPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a point in the panel's own coordinates; mapToGlobal turns it into the
    // screen position that popup needs.
    connect(EditorsPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(EditorsPanel->mapToGlobal(at)); });

    // Commands that later areas build start disabled.
    for (const char* name : {"OpenFile", "OpenDirectory", "MRUD", "OptionsMenu", "FileCompareMerge", "FileSave",
                             "FileSaveAs", "FileExportButton", "Copy1", "Paste1", "ClipCopy", "ClipPaste", "CopyTab1",
                             "PasteTab1", "PasteMixed1", "LoadDefault", "ClearCurrentBookmarks1", "ClearBookmarks1",
                             "QuickBM", "Bookmarkentry1", "Erasebookmark1", "CopyEntry1", "PasteEntry1",
                             "ClipCopy2", "ClipPaste2", "ReloadEntry1"})
        MenuItem(name)->setEnabled(false);
}

}  // namespace ostrel
