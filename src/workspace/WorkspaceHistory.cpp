// The history of opened paths and the bookmarks of entries.
#include "workspace/Workspace.h"

namespace ostrel {

void Workspace::AddToHistory(const std::string& path) { FileHistory.Add(path); }

void Workspace::ClearHistoryExecute() { FileHistory.Clear(); }

// Image 1 marks a bookmarked entry; image 0 goes to every other node, including nodes with a
// negative EntryId, which are not entries.
void Workspace::MarkBookmarkImages(int kind) {
    if (kind < 0 || kind >= DatKindCount) return;
    for (TreeNode& node : EntryTrees[static_cast<size_t>(kind)].Nodes)
        node.Image = node.EntryId >= 0 && EntryBookmarks.IsBookmarked(kind, node.EntryId) ? 1 : 0;
}

void Workspace::BookmarkEntryExecute(const std::string& caption) {
    // Only the negative case is stopped here; MarkBookmarkImages ignores a kind past the last
    // table.
    if (CurrentKind < 0) return;
    EntryBookmarks.Add(CurrentKind, caption);
    MarkBookmarkImages(CurrentKind);
}

void Workspace::BookmarkEraseExecute(int entryId) {
    EntryBookmarks.Erase(CurrentKind, entryId);
    MarkBookmarkImages(CurrentKind);
}

void Workspace::ClearBookmarksExecute() {
    EntryBookmarks.ClearKind(CurrentKind);
    MarkBookmarkImages(CurrentKind);
}

// Returns false when cancelled; otherwise clears all bookmarks and refreshes the marks of every
// table's tree.
bool Workspace::ClearAllBookmarksExecute() {
    if (ui_.Message(MessageType::Confirmation, "Are you sure you want to clear all Bookmarks?", ButtonOk | ButtonCancel,
                    ButtonCancel) != ButtonOk)
        return false;
    EntryBookmarks.ClearAll();
    for (int kind = 0; kind < DatKindCount; ++kind) MarkBookmarkImages(kind);
    return true;
}

}  // namespace ostrel
