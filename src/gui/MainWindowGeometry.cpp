// The main window's size and state, as the configuration keeps them.
#include <QApplication>
#include <QScreen>

#include "gui/MainWindow.h"

namespace ostrel {

void MainWindow::ApplyWindowGeometry() {
    const WindowGeometry& stored = workspace_->Window;
    resize(stored.Width, stored.Height);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(stored.State == WindowState::Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void MainWindow::StoreWindowGeometry() {
    WindowGeometry& stored = workspace_->Window;
    stored.State = isMinimized()   ? WindowState::Minimized
                   : isMaximized() ? WindowState::Maximized
                                   : WindowState::Normal;
    // A minimized window keeps the size it had before.
    const QSize size = isMinimized() && normalGeometry().isValid() ? normalGeometry().size() : this->size();
    stored.Width = size.width();
    stored.Height = size.height();
}

}  // namespace ostrel
