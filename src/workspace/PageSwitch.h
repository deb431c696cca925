#pragma once
#include <string>

namespace ostrel {

// What the engine's part of the page switch decided; the window applies it to its widgets.
struct PageSwitch {
    int Kind = -1;
    // Opening the kind's default table ran a page switch of its own, which did the whole work.
    bool HandedOver = false;
    bool MultiSelect = false;   // Ctrl and Shift select several nodes (ID sort only)
    bool TreeRebuilt = false;   // EntryTrees[Kind] was built anew and must be drawn again
    bool ShowUsedBy = false;    // "Used by:" and its list are shown
    std::string StatusText;     // the table's file name, for the status bar
};

}  // namespace ostrel
