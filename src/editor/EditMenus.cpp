/*
 * Decides which edit-menu and popup-menu items are enabled from the workspace's current kind and
 * unit page, its per-kind and per-page copy flags, the selected node count and the clipboard's
 * kind. With anything but exactly one selected node, or for the popup a selected group node, the
 * returned state stays default-constructed.
 */
#include "editor/EditMenus.h"

#include "workspace/Workspace.h"

namespace ostrel {

namespace {
bool EntryCopied(const Workspace& ws) {
    // Checks the range before indexing, so a negative or out-of-range kind counts as nothing
    // copied.
    return ws.CurrentKind >= 0 && ws.CurrentKind < DatKindCount && ws.EntryCopied[static_cast<size_t>(ws.CurrentKind)];
}
bool PageCopied(const Workspace& ws) {
    return ws.CurrentUnitPage >= 0 && ws.CurrentUnitPage < UnitPageCount &&
           ws.PageCopied[static_cast<size_t>(ws.CurrentUnitPage)];
}
bool ClipboardFits(const Workspace& ws, std::optional<int32_t> clipboardKind) {
    return clipboardKind && *clipboardKind == ws.CurrentKind;
}
}  // namespace

EditMenuState EditMenuStateFor(const Workspace& ws, int selectedNodes, std::optional<int32_t> clipboardKind) {
    EditMenuState s;
    if (selectedNodes != 1) return s;
    const bool units = ws.CurrentKind == KindUnits;
    s.Copy1 = true;
    s.Paste1 = EntryCopied(ws);
    s.CopyTab1 = units;
    s.PasteTab1 = units && PageCopied(ws);
    s.PasteMixed1 = units && EntryCopied(ws);
    s.ClipCopy = true;
    s.ClipPaste = ClipboardFits(ws, clipboardKind);
    return s;
}

PopupMenuState PopupMenuStateFor(const Workspace& ws, int selectedNodes, bool groupNodeSelected,
                                 std::optional<int32_t> clipboardKind) {
    PopupMenuState s;
    if (selectedNodes != 1 || groupNodeSelected) return s;
    s.CopyEntry1 = true;
    s.PasteEntry1 = EntryCopied(ws);
    s.ClipCopy2 = true;
    s.ClipPaste2 = ClipboardFits(ws, clipboardKind);
    s.ReloadEntry1 = true;
    return s;
}

}  // namespace ostrel
