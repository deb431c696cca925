// The main window's size and state, as the configuration keeps them.
#include <QApplication>
#include <QScreen>

#include "gui/MainWindow.h"

namespace ostrel {

// The stored size is first fitted into the primary screen's available area, or into the designed
// size when there is no screen. It is then applied and centred.
void MainWindow::ApplyWindowGeometry() {
    WindowGeometry& stored = workspace_->Window;
    QScreen* screen = QApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry()
                                   : QRect(0, 0, WindowGeometry::DesignedWidth, WindowGeometry::DesignedHeight);
    stored.FitInto(available.width(), available.height());
    resize(stored.Width, stored.Height);
    if (screen) move(available.center() - rect().center());
    // Only Maximized is restored; a stored Minimized opens as a normal window.
    setWindowState(stored.State == WindowState::Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void MainWindow::StoreWindowGeometry() {
    WindowGeometry& stored = workspace_->Window;
    // Minimized is tested first, so a window minimized from maximized is stored as Minimized.
    stored.State = isMinimized()   ? WindowState::Minimized
                   : isMaximized() ? WindowState::Maximized
                                   : WindowState::Normal;
    // A minimized window keeps the size it had before.
    const QSize size = isMinimized() && normalGeometry().isValid() ? normalGeometry().size() : this->size();
    stored.Width = size.width();
    stored.Height = size.height();
}

}  // namespace ostrel
