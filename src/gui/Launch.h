#pragma once
#include <memory>

namespace ostrel {

class MainWindow;
class SplashForm;

// Shows the main window once it has started: at once when the option ShowSplash is off, otherwise
// only after the splash window was clicked or got a key. Returns the splash window (nullptr when
// none is shown); it must live until it is dismissed.
std::unique_ptr<SplashForm> ShowMainWindow(MainWindow& window);

}  // namespace ostrel
