/*
 * Keeps bookmarks per DAT kind as a vector of groups, each with captions in the order they were
 * added and a set of their ids. Add, Erase and ClearKind keep the two in step and keep at most one
 * group per kind.
 */
#include "tools/Bookmarks.h"

#include <algorithm>

#include "dat/Kinds.h"
#include "util/Text.h"

namespace ostrel {

std::optional<int> Bookmarks::EntryIdOf(std::string_view caption) {
    if (caption.empty() || caption.front() != '[') return std::nullopt;
    size_t close = caption.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[12] Marine", close is 3, so the text parsed is "12"; a caption with no "]" gives
    // nullopt before any parsing.
    return ParseInt(caption.substr(1, close - 1));
}

std::string Bookmarks::GroupCaption(int kind) { return PageCaption(kind) + " Editor"; }

const Bookmarks::Group* Bookmarks::Find(int kind) const {
    for (const Group& group : groups_)
        if (group.Kind == kind) return &group;
    return nullptr;
}

bool Bookmarks::IsBookmarked(int kind, int entryId) const {
    const Group* group = Find(kind);
    return group && group->Ids.count(entryId) > 0;
}

bool Bookmarks::Add(int kind, const std::string& caption) {
    auto id = EntryIdOf(caption);
    // The id set rejects a second caption for the same entry, even when its name differs.
    if (!id || IsBookmarked(kind, *id)) return false;
    auto group = std::find_if(groups_.begin(), groups_.end(), [kind](const Group& g) { return g.Kind == kind; });
    // A new group goes at the end, which keeps groups in the order they were made.
    if (group == groups_.end()) group = groups_.insert(groups_.end(), Group{kind, {}, {}});
    group->Captions.push_back(caption);
    group->Ids.insert(*id);
    return true;
}

void Bookmarks::Erase(int kind, int entryId) {
    for (auto group = groups_.begin(); group != groups_.end(); ++group) {
        if (group->Kind != kind) continue;
        // Every caption whose bracketed id matches goes, and then the id leaves the set, so
        // captions and Ids stay in step.
        std::erase_if(group->Captions, [entryId](const std::string& caption) { return EntryIdOf(caption) == entryId; });
        group->Ids.erase(entryId);
        if (group->Captions.empty()) groups_.erase(group);
        // Add makes only one group per kind, so the search can stop after the first match.
        return;
    }
}

void Bookmarks::ClearKind(int kind) {
    std::erase_if(groups_, [kind](const Group& g) { return g.Kind == kind; });
}

}  // namespace ostrel
