#pragma once
#include <cstdint>
#include <optional>

namespace ostrel {

class Workspace;

// Which copy and paste items are enabled when the Edit menu opens. `selectedNodes` counts the
// selected nodes of the current tree; `clipboardKind` is the kind named by the clipboard's record,
// nullopt when the clipboard holds none.
struct EditMenuState {
    bool Copy1 = false;
    bool Paste1 = false;
    bool ClipCopy = false;
    bool ClipPaste = false;
    bool CopyTab1 = false;
    bool PasteTab1 = false;
    bool PasteMixed1 = false;
    bool operator==(const EditMenuState&) const = default;
};
EditMenuState EditMenuStateFor(const Workspace& ws, int selectedNodes, std::optional<int32_t> clipboardKind);

// The same for the copy, paste and reload items of the popup menu of the entry and editor panes
// (its bookmark items follow the bookmarks' rules).
struct PopupMenuState {
    bool CopyEntry1 = false;
    bool PasteEntry1 = false;
    bool ClipCopy2 = false;
    bool ClipPaste2 = false;
    bool ReloadEntry1 = false;
    bool operator==(const PopupMenuState&) const = default;
};
PopupMenuState PopupMenuStateFor(const Workspace& ws, int selectedNodes, bool groupNodeSelected,
                                 std::optional<int32_t> clipboardKind);

}  // namespace ostrel
