#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ostrel {

// Bookmarked entries, grouped by DAT kind. Groups stand in the order they were made (the Bookmarks
// menu shows one submenu per group, in this order), bookmarks in the order they were added.
// A bookmark is the entry caption "[id] name" of its tree node; its entry is the id in brackets.
class Bookmarks {
public:
    struct Group {
        int Kind = -1;
        std::vector<std::string> Captions;
        std::unordered_set<int> Ids;  // the entries of the captions, so a lookup costs no scan
    };

    // The entry id of a caption: the integer between its leading "[" and the first "]".
    static std::optional<int> EntryIdOf(std::string_view caption);
    // The caption of a kind's submenu: "Units Editor", ..., "Tech Editor", "Campaign Editor".
    static std::string GroupCaption(int kind);

    const std::vector<Group>& Groups() const { return groups_; }
    // The group of a kind, or nullptr when the kind has no bookmarks.
    const Group* Find(int kind) const;
    bool IsBookmarked(int kind, int entryId) const;

    // Adds a bookmark at the end of its kind's group, making the group when it is missing. A caption
    // without a bracketed id, or one whose entry is already bookmarked, is not added; returns whether
    // it was.
    bool Add(int kind, const std::string& caption);
    // Removes every bookmark of that entry; a group left empty goes.
    void Erase(int kind, int entryId);
    void ClearKind(int kind);
    void ClearAll() { groups_.clear(); }

private:
    std::vector<Group> groups_;
};

}  // namespace ostrel
