// The history of opened paths and the bookmarks of entries.
#include "workspace/Workspace.h"

namespace ostrel {

void Workspace::AddToHistory(const std::string& path) { FileHistory.Add(path); }

void Workspace::ClearHistoryExecute() { FileHistory.Clear(); }

void Workspace::BookmarkEntryExecute(const std::string& caption) {
    if (CurrentKind >= 0) EntryBookmarks.Add(CurrentKind, caption);
}

void Workspace::BookmarkEraseExecute(int entryId) { EntryBookmarks.Erase(CurrentKind, entryId); }

void Workspace::ClearBookmarksExecute() { EntryBookmarks.ClearKind(CurrentKind); }

bool Workspace::ClearAllBookmarksExecute() {
    if (ui_.Message(MessageType::Confirmation, "Are you sure you want to clear all Bookmarks?", ButtonOk | ButtonCancel,
                    ButtonCancel) != ButtonOk)
        return false;
    EntryBookmarks.ClearAll();
    return true;
}

}  // namespace ostrel
