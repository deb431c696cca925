#pragma once

namespace ostrel {

// The main window's own actions that the start-up runs between its steps. A run without a window
// leaves them empty.
class StartupActions {
public:
    virtual ~StartupActions() = default;
    // Builds the FAQ menu from the FAQ list.
    virtual void LoadFAQ() {}
    // Applies Data/Labels.txt to the editor's captions; runs once for every kind that is loaded.
    virtual void ReadLabels() {}
    // Reads the bookmarks once the tables are loaded.
    virtual void ReadBookmarks() {}
};

}  // namespace ostrel
