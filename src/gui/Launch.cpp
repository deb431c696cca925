/*
 * Shows the main window at once, or first shows the splash and shows the window on its Dismissed
 * signal.
 */
#include "gui/Launch.h"

#include "gui/AuxiliaryWindows.h"
#include "gui/MainWindow.h"

namespace ostrel {

std::unique_ptr<SplashForm> ShowMainWindow(MainWindow& window) {
    if (!window.workspace().Options.ShowSplash) {
        window.show();
        return nullptr;
    }
    auto splash = std::make_unique<SplashForm>(window.workspace().Version);
    QObject::connect(splash.get(), &SplashForm::Dismissed, &window, [&window] { window.show(); });
    splash->show();
    // Raised, activated and focused, so the splash receives the input that dismisses it.
    splash->raise();
    splash->activateWindow();
    splash->setFocus();
    return splash;
}

}  // namespace ostrel
