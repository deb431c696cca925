// The Bookmarks menu, the bookmark commands of the popup menu and the bookmark images of the trees:
// views of the workspace's bookmarks.
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/MainWindow.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {
// Qt reads a single '&' in a menu caption as a mnemonic marker. Doubling it shows the caption as
// written: "A&B" becomes "A&&B" and displays as "A&B".
QString MenuText(const std::string& caption) { return ToQt(caption).replace('&', "&&"); }
}  // namespace

void MainWindow::ConnectBookmarks() {
    connect(MenuItem("Bookmarkentry1"), &QAction::triggered, this, &MainWindow::BookmarkEntryExecute);
    connect(MenuItem("Erasebookmark1"), &QAction::triggered, this, &MainWindow::BookmarkEraseExecute);
    connect(MenuItem("ClearCurrentBookmarks1"), &QAction::triggered, this, &MainWindow::ClearBookmarksExecute);
    connect(MenuItem("ClearBookmarks1"), &QAction::triggered, this, &MainWindow::ClearAllBookmarksExecute);
    connect(PopupMenu, &QMenu::aboutToShow, this, &MainWindow::QuickBookmarksPopup);
    // A separate window-level action carries the Erase shortcut. Its handler erases only when the
    // selected entry is bookmarked in the current kind, whereas the menu item erases whenever an
    // entry is selected.
    auto* eraseKey = new QAction(this);
    eraseKey->setObjectName("EraseBookmarkKey");
    eraseKey->setShortcut(MenuItem("Erasebookmark1")->shortcut());
    addAction(eraseKey);
    connect(eraseKey, &QAction::triggered, this, [this] {
        const int id = SelectedEntryId();
        if (id >= 0 && workspace_->EntryBookmarks.IsBookmarked(workspace_->CurrentKind, id)) BookmarkEraseExecute();
    });
    // All four fixed items start enabled. QuickBookmarksPopup disables the popup's pair again when
    // the selection does not fit.
    for (const char* name : {"ClearCurrentBookmarks1", "ClearBookmarks1", "Bookmarkentry1", "Erasebookmark1"})
        MenuItem(name)->setEnabled(true);
    // The fixed items are never written to the configuration.
    for (QAction* item : BookmarksMenu->actions()) item->setProperty("tag", -1);
}

void MainWindow::ReadBookmarks() {
    workspace_->ReadBookmarks();
    RefreshBookmarks();
}

// Fixed items carry tag -1 from ConnectBookmarks. An action without a tag reads as 0 and would be
// taken for a kind's submenu, so that tagging has to happen before the first refresh.
void MainWindow::RefreshBookmarks() {
    // The editor submenus stand before the fixed items, in the order the workspace keeps them.
    for (QAction* item : BookmarksMenu->actions()) {
        if (item->property("tag").toInt() < 0) continue;
        BookmarksMenu->removeAction(item);
        // Removing the action leaves its submenu alive as a child of BookmarksMenu, so the submenu
        // is deleted explicitly, deferred to the event loop.
        item->menu()->deleteLater();
    }
    // With every submenu removed, the first action left is the first fixed item. If the menu is
    // empty, value(0) gives nullptr and insertMenu appends instead.
    QAction* fixed = BookmarksMenu->actions().value(0);
    for (const Bookmarks::Group& group : workspace_->EntryBookmarks.Groups()) {
        auto* submenu = new QMenu(ToQt(Bookmarks::GroupCaption(group.Kind)), BookmarksMenu);
        // The kind as tag lets BookmarkSubmenu find this submenu and the next refresh remove it.
        submenu->menuAction()->setProperty("tag", group.Kind);
        for (const std::string& caption : group.Captions) {
            // Kind and caption are captured by value, so the action does not depend on the
            // workspace's group object later.
            const int kind = group.Kind;
            connect(submenu->addAction(MenuText(caption)), &QAction::triggered, this,
                    [this, kind, caption] { BookmarkClickExecute(kind, caption); });
        }
        BookmarksMenu->insertMenu(fixed, submenu);
    }

    // Tree nodes and the workspace's model nodes are matched by position, and only differing
    // images are set. A tree not yet made has no nodes, so its loop does nothing.
    for (int kind = 0; kind < DatKindCount; ++kind) {
        const auto& model = workspace_->EntryTrees[static_cast<size_t>(kind)].Nodes;
        const auto& nodes = TreeNodes(kind);
        for (size_t i = 0; i < nodes.size() && i < model.size(); ++i)
            if (NodeImage(nodes[i]) != model[i].Image) SetNodeImage(nodes[i], model[i].Image);
    }
}

QMenu* MainWindow::BookmarkSubmenu(int kind) const {
    for (QAction* item : BookmarksMenu->actions())
        if (item->menu() && item->property("tag").toInt() == kind) return item->menu();
    return nullptr;
}

void MainWindow::BookmarkEntryExecute() {
    QTreeWidget* tree = CurrentTree();
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    if (NodeEntryId(node) < 0) return;
    // The caption as the engine made it, not as the tree shows it.
    const auto& model = workspace_->EntryTrees[static_cast<size_t>(workspace_->CurrentKind)].Nodes;
    // The tree's display position indexes the model because the tree is drawn from that model in
    // order. A tree out of step with it fails the bound check and bookmarks nothing.
    const auto position = static_cast<size_t>(NodePosition(node));
    if (position >= model.size()) return;
    workspace_->BookmarkEntryExecute(model[position].Caption);
    RefreshBookmarks();
}

void MainWindow::BookmarkEraseExecute() {
    const int id = SelectedEntryId();
    if (id < 0) return;
    workspace_->BookmarkEraseExecute(id);
    RefreshBookmarks();
}

void MainWindow::ClearBookmarksExecute() {
    workspace_->ClearBookmarksExecute();
    RefreshBookmarks();
}

void MainWindow::ClearAllBookmarksExecute() {
    // The menus are rebuilt only when the workspace's call returns true.
    if (workspace_->ClearAllBookmarksExecute()) RefreshBookmarks();
}

void MainWindow::BookmarkClickExecute(int kind, const std::string& caption) {
    auto id = Bookmarks::EntryIdOf(caption);
    // A caption the workspace cannot turn into an ID, or a kind outside the editor pages, does
    // nothing.
    if (!id || kind < 0 || kind >= DatKindCount) return;
    // Setting the index a tab already has emits no change signal, so in that case the page switch
    // is run directly.
    if (Editors->currentIndex() != kind)
        Editors->setCurrentIndex(kind);  // runs the page switch, which builds the tree when empty
    else
        ChangeTabExecute();
    SelectEntry(kind, *id);
}

void MainWindow::QuickBookmarksPopup() {
    QMenu* quick = MenuItem("QuickBM")->menu();
    QAction* bookmark = MenuItem("Bookmarkentry1");
    QAction* erase = MenuItem("Erasebookmark1");
    QTreeWidget* tree = CurrentTree();
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    // A group node (it has children or no entry ID), no node or a multiple selection leaves all
    // three items disabled.
    if (!node || node->childCount() > 0 || tree->selectedItems().size() > 1 || NodeEntryId(node) < 0) {
        for (QAction* item : {quick->menuAction(), bookmark, erase}) item->setEnabled(false);
        return;
    }
    // Image 1 marks a bookmarked entry, so only Erase is offered; otherwise only Bookmark is.
    if (NodeImage(node) == 1) {
        bookmark->setEnabled(false);
        erase->setVisible(true);
        erase->setEnabled(true);
    } else {
        bookmark->setVisible(true);
        bookmark->setEnabled(true);
        erase->setEnabled(false);
    }

    // The quick submenu is rebuilt at each opening from the current kind's group. It stays hidden
    // when that kind has no bookmarks.
    quick->clear();
    quick->menuAction()->setVisible(false);
    const Bookmarks::Group* group = workspace_->EntryBookmarks.Find(workspace_->CurrentKind);
    if (!group) return;
    for (const std::string& caption : group->Captions)
        connect(quick->addAction(MenuText(caption)), &QAction::triggered, this,
                [this, caption] { BookmarkClickExecute(workspace_->CurrentKind, caption); });
    quick->menuAction()->setEnabled(true);
    quick->menuAction()->setVisible(true);
}

}  // namespace ostrel
