// Actions of the main window that other areas fill in: the start-up's FAQ, labels and bookmarks,
// the menu openings, and the connection of the commands that start disabled. Each area moves its
// part into a file of its own as it builds it.
#include "gui/MainWindow.h"

namespace ostrel {

void MainWindow::ConnectCommands() {
    ConnectHistory();
    ConnectBookmarks();
    ConnectFiles();
    ConnectCopyPaste();
    ConnectReferences();
    ConnectEdits();
    ConnectCompare();
    ConnectCheck();
    ConnectOptions();
}

}  // namespace ostrel
