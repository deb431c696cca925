// The History submenu of the File menu: a view of the workspace's history.
#include <QMenu>

#include "gui/MainWindow.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {
// A caption shown as written: "&" would otherwise mark a shortcut letter.
QString MenuText(const std::string& caption) { return ToQt(caption).replace('&', "&&"); }
}  // namespace

void MainWindow::ConnectHistory() { MenuItem("MRUD")->setEnabled(true); }

void MainWindow::FileMenuClick() { RefreshHistoryMenu(); }

void MainWindow::RefreshHistoryMenu() {
    MRUD->clear();
    const auto& items = workspace_->FileHistory.Items();
    if (items.empty()) {
        MRUD->addAction(History::Placeholder)->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < items.size(); ++i)
        connect(MRUD->addAction(MenuText(items[i])), &QAction::triggered, this, [this, i] { LoadHistoryItemExecute(i); });
}

void MainWindow::LoadHistoryItemExecute(size_t index) {
    workspace_->LoadHistoryItemExecute(index);
    RefreshHistoryMenu();
}

void MainWindow::ClearHistoryExecute() {
    workspace_->ClearHistoryExecute();
    // Empty until the File menu opens again, which shows the placeholder.
    MRUD->clear();
}

}  // namespace ostrel
