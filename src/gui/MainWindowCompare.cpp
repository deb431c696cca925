// File > "Compare/Merge Files...": the compare window, created once and shown modally.
#include <QAction>

#include "gui/CompareFilesWindow.h"
#include "gui/MainWindow.h"

namespace ostrel {

void MainWindow::ConnectCompare() {
    compareWindow_ = new CompareFilesWindow(*workspace_, this);
    QAction* item = MenuItem("FileCompareMerge");
    item->setEnabled(true);
    connect(item, &QAction::triggered, compareWindow_, &QDialog::exec);
}

}  // namespace ostrel
