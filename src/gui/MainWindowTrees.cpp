// The entry trees: creating and drawing them, selection, ListChange and type-ahead.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/EntrySearch.h"
#include "editor/References.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "gui/TreeBranchStyle.h"

namespace ostrel {

namespace {

// Per-item data: the entry ID (-1 for a group), the item's index in treeNodes_, and its image
// index.
constexpr int EntryIdRole = Qt::UserRole;
constexpr int PositionRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;

// The image list BookmarkImage: 0 the normal node image, 1 the bookmark.
const QIcon& BookmarkImage(int index) {
    // Built once, on the first call, and shared by every tree afterwards.
    static const std::array<QIcon, 2> images = [] {
        QPixmap normal(16, 16);
        normal.fill(Qt::transparent);
        {
            QPainter painter(&normal);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(96, 96, 96));
            painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        }
        QPixmap bookmark(16, 16);
        bookmark.fill(Qt::transparent);
        {
            QPainter painter(&bookmark);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QColor(120, 80, 0));
            painter.setBrush(QColor(255, 200, 40));
            const QPointF ribbon[] = {{4, 1}, {12, 1}, {12, 15}, {8, 11}, {4, 15}};
            painter.drawPolygon(ribbon, 5);
        }
        return std::array<QIcon, 2>{QIcon(normal), QIcon(bookmark)};
    }();
    // Any index other than 1 gives the normal image.
    return images[index == 1 ? 1 : 0];
}

}  // namespace

// The layout is cast without a check, so ElGrandoListos must have a QVBoxLayout. Inserting at
// index 0 with stretch 1 lets the stack take the spare height above the search bar.
void MainWindow::CreateEntryTrees() {
    treeStack_ = new QStackedWidget(ElGrandoListos);
    treeStack_->setObjectName("EntryTrees");
    // The search bar stays at the panel's bottom.
    static_cast<QVBoxLayout*>(ElGrandoListos->layout())->insertWidget(0, treeStack_, 1);
}

// Trees are made lazily through EntryTree. Root decoration starts off and RenderEntryTree turns it
// on for grouped trees. This window is the event filter, so plain printable key presses go to its
// type-ahead.
QTreeWidget* MainWindow::MakeEntryTree(int k) {
    auto* tree = new QTreeWidget(treeStack_);
    tree->setObjectName(QString("EntryTree%1").arg(k));
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setAllColumnsShowFocus(true);
    tree->setAutoExpandDelay(-1);
    tree->setFocusPolicy(Qt::StrongFocus);
    tree->setToolTip("El Grando list of thangs...");
    tree->setIconSize(QSize(16, 16));
    QPalette colours = tree->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    tree->setPalette(colours);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->installEventFilter(this);
    // Parented to the tree, so the style is deleted with it.
    auto* branches = new TreeBranchStyle(QApplication::style()->name());
    branches->setParent(tree);
    tree->setStyle(branches);

    // Only the current tree reacts, and never while renderingTree_ is set. That covers rebuilds
    // and KeepSelectedEntry's silent selection.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this, tree] {
        if (!renderingTree_ && tree == CurrentTree()) ListChange();
    });
    connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
        // A right click selects before the menu opens.
        if (QTreeWidgetItem* node = tree->itemAt(at)) tree->setCurrentItem(node);
        PopupMenu->popup(tree->viewport()->mapToGlobal(at));
    });
    treeStack_->addWidget(tree);
    return tree;
}

// An out-of-range kind gives nullptr. Otherwise the tree is created on the first request and
// cached in trees_.
QTreeWidget* MainWindow::EntryTree(int kind) {
    if (kind < 0 || kind >= DatKindCount) return nullptr;
    QTreeWidget*& tree = trees_[static_cast<size_t>(kind)];
    if (!tree) tree = MakeEntryTree(kind);
    return tree;
}

QTreeWidget* MainWindow::CurrentTree() { return EntryTree(workspace_->CurrentKind); }

// Unlike CurrentTree, this never creates a tree, so const queries get nullptr for a tree not yet
// made.
QTreeWidget* MainWindow::MadeCurrentTree() const {
    const int kind = workspace_->CurrentKind;
    return kind >= 0 && kind < DatKindCount ? trees_[static_cast<size_t>(kind)] : nullptr;
}

// Has no bounds check, so `kind` must lie in [0, DatKindCount).
const std::vector<QTreeWidgetItem*>& MainWindow::TreeNodes(int kind) const {
    return treeNodes_[static_cast<size_t>(kind)];
}

// A null node gives -1, the same value groups store.
int MainWindow::NodeEntryId(const QTreeWidgetItem* node) {
    return node ? node->data(0, EntryIdRole).toInt() : -1;
}

int MainWindow::NodePosition(const QTreeWidgetItem* node) {
    return node ? node->data(0, PositionRole).toInt() : -1;
}

// A null node gives 0, the normal image.
int MainWindow::NodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, ImageRole).toInt() : 0; }

void MainWindow::SetNodeImage(QTreeWidgetItem* node, int image) {
    node->setData(0, ImageRole, image);
    node->setIcon(0, BookmarkImage(image));
}

// The rebuild follows the model's order, and PositionRole is the index in `nodes`. A parent must
// come before its children, since nodes[Parent] is read before the child is pushed. For example, a
// group at 0 (Parent -1) becomes a root, and an entry at 1 (Parent 0) becomes its child.
void MainWindow::RenderEntryTree(int kind) {
    const ostrel::EntryTree& model = workspace_->EntryTrees[static_cast<size_t>(kind)];
    QTreeWidget* tree = EntryTree(kind);
    auto& nodes = treeNodes_[static_cast<size_t>(kind)];

    // Clearing the tree changes its current item. The flag keeps that from reaching ListChange.
    renderingTree_ = true;
    tree->setUpdatesEnabled(false);
    tree->clearSelection();
    tree->clear();
    nodes.clear();
    nodes.reserve(model.Nodes.size());
    tree->setRootIsDecorated(model.Grouped);
    QList<QTreeWidgetItem*> roots;
    for (const TreeNode& node : model.Nodes) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, ToQt(node.Caption));
        item->setData(0, EntryIdRole, node.EntryId);
        item->setData(0, PositionRole, static_cast<int>(nodes.size()));
        SetNodeImage(item, node.Image);
        if (node.EntryId == -1) {
            // Groups stand apart from the entries they hold.
            QFont bold = tree->font();
            bold.setBold(true);
            item->setFont(0, bold);
        }
        if (node.Parent < 0)
            roots.append(item);
        else
            nodes[static_cast<size_t>(node.Parent)]->addChild(item);
        nodes.push_back(item);
    }
    // Roots are inserted in one call, after all children are attached.
    tree->insertTopLevelItems(0, roots);
    tree->setUpdatesEnabled(true);
    renderingTree_ = false;
}

int MainWindow::FindEntryNode(int id, int kind) const {
    return ostrel::FindEntryNode(workspace_->EntryTrees[static_cast<size_t>(kind)], id);
}

// Positions out of range are ignored, including -1 from a failed lookup. Setting the current item
// goes through currentItemChanged, so ListChange shows the entry when this is the current tree.
void MainWindow::SelectNode(int kind, int position) {
    const auto& nodes = TreeNodes(kind);
    if (position < 0 || static_cast<size_t>(position) >= nodes.size()) return;
    QTreeWidgetItem* node = nodes[static_cast<size_t>(position)];
    QTreeWidget* tree = EntryTree(kind);
    tree->setCurrentItem(node);
    tree->scrollToItem(node);
}

void MainWindow::KeepSelectedEntry(int kind, int id) {
    if (id < 0) return;
    const int position = FindEntryNode(id, kind);
    const auto& nodes = TreeNodes(kind);
    // A negative position wraps to a huge size_t and fails the bounds test. The ID check also
    // drops a position that holds a different entry.
    if (static_cast<size_t>(position) >= nodes.size() || NodeEntryId(nodes[static_cast<size_t>(position)]) != id) return;
    // Held only around setCurrentItem, so the selection moves without ListChange showing the
    // entry.
    renderingTree_ = true;  // the page switch shows the entry itself
    EntryTree(kind)->setCurrentItem(nodes[static_cast<size_t>(position)]);
    renderingTree_ = false;
}

// Takes the first node with a non-negative ID, skipping groups. Nothing happens when there is
// none.
void MainWindow::SelectFirstEntry(int kind) {
    for (const QTreeWidgetItem* node : TreeNodes(kind))
        if (const int id = NodeEntryId(node); id >= 0) {
            KeepSelectedEntry(kind, id);
            return;
        }
}

void MainWindow::SelectEntry(int kind, int id) {
    const int mode = EffectiveSortMode(kind, workspace_->SortMode[static_cast<size_t>(kind)]);
    // In ID sort the ID is used directly as the position. Otherwise the node is looked up.
    SelectNode(kind, mode == SortById ? id : FindEntryNode(id, kind));
}

int MainWindow::SelectedEntryId() const {
    QTreeWidget* tree = MadeCurrentTree();
    return tree ? NodeEntryId(tree->currentItem()) : -1;
}

// Groups are skipped, and IDs come back ascending whatever order they were selected in.
std::vector<int> MainWindow::SelectedEntryIds() const {
    std::vector<int> ids;
    if (QTreeWidget* tree = MadeCurrentTree())
        for (QTreeWidgetItem* node : tree->selectedItems())
            if (int id = NodeEntryId(node); id >= 0) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> MainWindow::TreeCaptions(int kind) const {
    std::vector<std::string> captions;
    for (const TreeNode& node : workspace_->EntryTrees[static_cast<size_t>(kind)].Nodes)
        captions.push_back(node.Caption);
    return captions;
}

void MainWindow::ShowOnlyTree(int kind) {
    QTreeWidget* tree = EntryTree(kind);
    treeStack_->setCurrentWidget(tree);
    // Raised and focused, so key presses reach the shown tree and its filter.
    tree->raise();
    tree->setFocus();
}

void MainWindow::ListChange() {
    QTreeWidget* tree = CurrentTree();
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    if (!node) return;
    // Keeps the current node inside the extended selection, so SelectedEntryIds includes it.
    if (!node->isSelected()) node->setSelected(true);
    const int id = NodeEntryId(node);
    if (id == -1) return;  // a group: the editor keeps showing the last entry
    const int kind = workspace_->CurrentKind;
    ShowEntry(id, Editors->currentIndex());
    // With backward reporting off, the list is cleared. With it on, the list is filled only for
    // kinds that show it; other kinds leave it as it is.
    if (!workspace_->Options.UseBackwardReporting)
        UsedList->clear();
    else if (ShowsUsedList(kind))
        FillUsedBy(kind, id);
}

void MainWindow::ListKeyPress(char typed) {
    const int kind = workspace_->CurrentKind;
    QTreeWidget* tree = CurrentTree();
    if (!tree) return;
    // Type-ahead starts from the current node's position, and a negative result leaves the
    // selection as it is.
    int found = TypeAheadNext(TreeCaptions(kind), NodePosition(tree->currentItem()), typed);
    if (found >= 0) SelectNode(kind, found);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == CurrentTree()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Shift still counts as plain, so upper-case letters reach type-ahead.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Single printable characters on the current tree are consumed even when they are not
        // ASCII. Those are swallowed without a search. Every other key goes on to the tree.
        if (plain && text.size() == 1 && text[0].isPrint()) {
            // Type-ahead is ours; the tree's own keyboard search would jump differently.
            if (text[0].unicode() < 128) ListKeyPress(static_cast<char>(text[0].unicode()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace ostrel
