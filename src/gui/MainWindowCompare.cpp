// File > "Compare/Merge Files...": the compare window, created when first asked for and shown modally.
#include <QAction>

#include "gui/CompareFilesWindow.h"
#include "gui/MainWindow.h"

namespace ostrel {

void MainWindow::ConnectCompare() {
    QAction* item = MenuItem("FileCompareMerge");
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, [this] { CompareDialog()->exec(); });
}

CompareFilesWindow* MainWindow::CompareDialog() {
    if (!compareWindow_) compareWindow_ = new CompareFilesWindow(*workspace_, this);
    return compareWindow_;
}

}  // namespace ostrel
