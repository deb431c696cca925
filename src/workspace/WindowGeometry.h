#pragma once

namespace ostrel {

enum class WindowState { Normal, Maximized, Minimized };

// The main window's size and state as the configuration file keeps them. The window reads these
// after ReadConfig and fills them in before SaveConfig.
struct WindowGeometry {
    // The designed size; also what a maximized window stores.
    static constexpr int DesignedWidth = 800;
    static constexpr int DesignedHeight = 580;

    int Width = DesignedWidth;
    int Height = DesignedHeight;
    WindowState State = WindowState::Normal;
};

}  // namespace ostrel
