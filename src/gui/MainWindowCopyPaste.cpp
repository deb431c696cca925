// The Edit menu's and the popup menu's copy, paste and reload commands, and the clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

#include "editor/Clipboard.h"
#include "editor/EditMenus.h"
#include "gui/MainWindow.h"

namespace ostrel {

namespace {

// The clipboard format of an entry record: on Windows the format registered by name, so that every
// running copy of the program reads it; elsewhere a MIME type of ours.
QString ClipFormat() {
#ifdef _WIN32
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(ClipFormatName);
#else
    return QString::fromLatin1(ClipMimeType);
#endif
}

std::optional<Bytes> ClipboardRecord() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ClipFormat())) return std::nullopt;
    const QByteArray bytes = data->data(ClipFormat());
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<int32_t> ClipboardKind() {
    std::optional<Bytes> record = ClipboardRecord();
    return record ? ClipRecordKind(*record) : std::nullopt;
}

constexpr const char* EditItems[] = {"Copy1",    "Paste1",    "ClipCopy",   "ClipPaste",
                                     "CopyTab1", "PasteTab1", "PasteMixed1"};
constexpr const char* PopupItems[] = {"CopyEntry1", "PasteEntry1", "ClipCopy2", "ClipPaste2", "ReloadEntry1"};

}  // namespace

void MainWindow::ConnectCopyPaste() {
    const std::pair<const char*, void (Workspace::*)(int)> commands[] = {
        {"Copy1", &Workspace::CopyExecute},           {"CopyEntry1", &Workspace::CopyExecute},
        {"Paste1", &Workspace::PasteExecute},         {"PasteEntry1", &Workspace::PasteExecute},
        {"CopyTab1", &Workspace::CopyTabExecute},     {"PasteTab1", &Workspace::PasteTabExecute},
        {"PasteMixed1", &Workspace::PasteMixedExecute}, {"ReloadEntry1", &Workspace::ReloadEntryExecute},
    };
    for (const auto& [name, command] : commands)
        connect(MenuItem(name), &QAction::triggered, this,
                [this, command] { (workspace_.get()->*command)(SelectedEntryId()); });
    for (const char* name : {"ClipCopy", "ClipCopy2"})
        connect(MenuItem(name), &QAction::triggered, this, &MainWindow::ClipCopyClick);
    for (const char* name : {"ClipPaste", "ClipPaste2"})
        connect(MenuItem(name), &QAction::triggered, this, &MainWindow::ClipPasteClick);

    // The menus show which commands fit the selection when they open. Their shortcuts work
    // whatever the menus showed last; each command checks for itself what it can do.
    auto enableAll = [this] {
        for (const char* name : EditItems) MenuItem(name)->setEnabled(true);
        for (const char* name : PopupItems) MenuItem(name)->setEnabled(true);
    };
    enableAll();
    connect(MenuItem("EditMenu")->menu(), &QMenu::aboutToHide, this, enableAll);
    connect(PopupMenu, &QMenu::aboutToHide, this, enableAll);
}

void MainWindow::EditMenuClick() {
    QTreeWidget* tree = CurrentTree();
    const int selected = tree ? static_cast<int>(tree->selectedItems().size()) : 0;
    const EditMenuState state = EditMenuStateFor(*workspace_, selected, ClipboardKind());
    MenuItem("Copy1")->setEnabled(state.Copy1);
    MenuItem("Paste1")->setEnabled(state.Paste1);
    MenuItem("ClipCopy")->setEnabled(state.ClipCopy);
    MenuItem("ClipPaste")->setEnabled(state.ClipPaste);
    MenuItem("CopyTab1")->setEnabled(state.CopyTab1);
    MenuItem("PasteTab1")->setEnabled(state.PasteTab1);
    MenuItem("PasteMixed1")->setEnabled(state.PasteMixed1);
}

void MainWindow::PopupMenuPopup() {
    QTreeWidget* tree = CurrentTree();
    QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    int selected = tree ? static_cast<int>(tree->selectedItems().size()) : 0;
    if (node && selected == 0) {
        node->setSelected(true);
        selected = 1;
    }
    // A group node (also an empty one) is no entry.
    const PopupMenuState state =
        PopupMenuStateFor(*workspace_, node ? selected : 0, NodeEntryId(node) < 0, ClipboardKind());
    MenuItem("CopyEntry1")->setEnabled(state.CopyEntry1);
    MenuItem("PasteEntry1")->setEnabled(state.PasteEntry1);
    MenuItem("ClipCopy2")->setEnabled(state.ClipCopy2);
    MenuItem("ClipPaste2")->setEnabled(state.ClipPaste2);
    MenuItem("ReloadEntry1")->setEnabled(state.ReloadEntry1);
}

void MainWindow::ClipCopyClick() {
    std::optional<Bytes> record = workspace_->ClipCopyRecord(SelectedEntryId());
    if (!record) return;
    auto* data = new QMimeData;
    data->setData(ClipFormat(), QByteArray(reinterpret_cast<const char*>(record->data()),
                                           static_cast<qsizetype>(record->size())));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    // The system's clipboard may refuse the data without a word; look whether it holds it.
    if (ClipboardRecord() != record) windowUi_.Error(ClipCopyFailedMessage);
}

void MainWindow::ClipPasteClick() { workspace_->ClipPasteRecord(ClipboardRecord(), SelectedEntryId()); }

}  // namespace ostrel
