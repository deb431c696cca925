// The File menu's opening, saving and exporting, and files dropped on the window.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "gui/ExportBox.h"
#include "gui/MainWindow.h"
#include "gui/PatchSaveForm.h"
#include "gui/QtText.h"
#include "workspace/ModCheckInput.h"

namespace ostrel {

// MenuItem returns nullptr for an unknown name, and the item is used at once. So every name here
// must already be registered by BuildMenus, which left the item disabled.
void MainWindow::ConnectFiles() {
    // One loop connects every plain command: each trigger calls the Workspace member on
    // workspace_, then rebuilds History.
    const std::pair<const char*, void (Workspace::*)()> commands[] = {
        {"OpenFile", &Workspace::OpenExecute},         {"OpenDirectory", &Workspace::OpenDirExecute},
        {"FileSave", &Workspace::SaveExecute},         {"FileSaveAs", &Workspace::SaveAsExecute},
        {"LoadDefault", &Workspace::ReloadDefaultExecute},
    };
    for (const auto& [name, command] : commands) {
        QAction* item = MenuItem(name);
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this, command] {
            (workspace_.get()->*command)();
            // An open may have added to the history.
            RefreshHistoryMenu();
        });
    }
    QAction* exportItem = MenuItem("FileExportButton");
    exportItem->setEnabled(true);
    connect(exportItem, &QAction::triggered, this, &MainWindow::FileExportExecute);
}

// A cancelled ExportBox or a refusal at ConfirmWritingDespiteErrors stops here. Only after both
// does the workspace write, asking the patch form for the paths through the callback.
void MainWindow::FileExportExecute() {
    ExportBox* box = ExportDialog();
    if (box->exec() != QDialog::Accepted) return;
    if (!ConfirmWritingDespiteErrors(*workspace_, ShownFindings())) return;
    workspace_->FileExportExecute(box->Count(), [this](const PatchPaths& paths) { return PatchDialog()->Run(paths); });
}

// The export's two windows are made when they are first asked for, and kept.
ExportBox* MainWindow::ExportDialog() {
    // Made on the first call and reused by every later one.
    if (!exportBox_) exportBox_ = new ExportBox(*workspace_, this);
    return exportBox_;
}

PatchSaveForm* MainWindow::PatchDialog() {
    if (!patchSaveForm_) patchSaveForm_ = new PatchSaveForm(windowUi_, this);
    return patchSaveForm_;
}

// Any URL is enough to accept the drag; only the drop checks for local files.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    // A drop of only non-local URLs leaves paths empty and returns without accepting, so nothing
    // opens.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(FromQt(url.toLocalFile()));
    if (paths.empty()) return;
    event->acceptProposedAction();
    workspace_->OpenDroppedPaths(paths);
    RefreshHistoryMenu();
}

}  // namespace ostrel
