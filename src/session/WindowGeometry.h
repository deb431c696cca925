#pragma once
#include <algorithm>

namespace ostrel {

enum class WindowState { Normal, Maximized, Minimized };

// The main window's size and state as the configuration file keeps them. The window reads these
// after ReadConfig and fills them in before SaveConfig.
struct WindowGeometry {
    // The designed size; also what a maximized window stores.
    static constexpr int DesignedWidth = 800;
    static constexpr int DesignedHeight = 580;

    // The smallest size a hand-edited file may ask for.
    static constexpr int MinimumWidth = 320;
    static constexpr int MinimumHeight = 240;

    int Width = DesignedWidth;
    int Height = DesignedHeight;
    WindowState State = WindowState::Normal;

    // The stored size made to fit a screen of the given size: a hand-edited file may ask for any
    // number, and a window larger than the screen costs memory for nothing.
    void FitInto(int screenWidth, int screenHeight) {
        Width = std::clamp(Width, std::min(MinimumWidth, screenWidth), std::max(screenWidth, 1));
        Height = std::clamp(Height, std::min(MinimumHeight, screenHeight), std::max(screenHeight, 1));
    }
};

}  // namespace ostrel
