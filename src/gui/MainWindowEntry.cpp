// Showing an entry in the editor pages. The bodies come with the editor pages and the cross
// references; the page switch and ListChange already call them where they belong.
#include "gui/MainWindow.h"

#include "gui/EditorBinding.h"

namespace ostrel {

void MainWindow::ShowEntry(int id, int page) { pages_->ShowEntry(id, page); }

void MainWindow::ShowPageHandler(int kind, int unitPage) { pages_->ShowPage(kind, unitPage); }

}  // namespace ostrel
