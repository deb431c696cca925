/*
 * Moves through an entry tree's captions by text, and checks the text typed into the search
 * history and the jump-to-ID box. The search box and type-ahead share the NextMatch walk and
 * differ only in the test a caption must pass. No state is kept between calls: the caller passes
 * the current selection in and moves the tree to the position returned.
 */
#include "editor/EntrySearch.h"

#include <cctype>

#include "util/Text.h"

namespace ostrel {

int NextMatch(const std::vector<std::string>& captions, int selected,
              const std::function<bool(const std::string&)>& matches) {
    const int count = static_cast<int>(captions.size());
    // Start after the selection. When the last node is selected, or the value is out of range,
    // start at 0. With count 5, selected 4 gives start 0 and selected 2 gives start 3.
    int start = selected < 0 || selected >= count - 1 ? 0 : selected + 1;
    // The comma expression resets start to 0 only after the first pass. With selected 2 and count
    // 5, positions 3 and 4 are tried, then 0 to 4, so the selected node itself is tried and a node
    // before it is found on the wrap.
    for (int pass = 0; pass < 2; ++pass, start = 0)
        for (int position = start; position < count; ++position)
            if (matches(captions[static_cast<size_t>(position)])) return position;
    return -1;
}

int SearchNext(const std::vector<std::string>& captions, int selected, const std::string& text) {
    // An empty text would be contained in every caption, so it finds nothing instead.
    if (text.empty()) return -1;
    // The text is lowered once here; each caption is lowered in the lambda.
    const std::string wanted = ToLower(text);
    return NextMatch(captions, selected,
                     [&](const std::string& caption) { return ToLower(caption).find(wanted) != std::string::npos; });
}

bool TypeAheadMatches(const std::string& caption, char typed) {
    size_t bracket = caption.find(']');
    // For "[12] Marine" the bracket is at 3 and the name's first character at 5. Without a
    // bracket, position 1 is tested.
    size_t at = bracket == std::string::npos ? 1 : bracket + 2;
    // A caption too short to reach that position, such as "[12]" alone, never matches.
    if (at >= caption.size()) return false;
    // The character goes through unsigned char so that characters above 127 never reach tolower as
    // negative values.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return lower(caption[at]) == lower(typed);
}

int TypeAheadNext(const std::vector<std::string>& captions, int selected, char typed) {
    return NextMatch(captions, selected, [typed](const std::string& caption) { return TypeAheadMatches(caption, typed); });
}

std::string SearchNotFoundMessage(const std::string& text) { return "\"" + text + "\" was not found."; }

bool AddToSearchHistory(std::vector<std::string>& history, const std::string& text) {
    for (const auto& item : history)
        if (EqualsNoCase(item, text)) return false;
    history.push_back(text);
    return true;
}

JumpCheck CheckJumpToId(const std::string& text, int nodeCount, bool panelEnabled) {
    auto id = ParseIntLoose(text);
    // Conversion is checked first, so a non-number gets this message even when the tree is empty.
    if (!id) return JumpNotANumber{NotAnIntegerMessage(text)};
    if (nodeCount < 1 || !panelEnabled) return JumpRejected{"There is no entry to jump to"};
    // With 228 nodes, "300" is rejected with the range 0 to 227.
    if (*id < 0 || *id >= nodeCount)
        return JumpRejected{"There is no entry " + std::to_string(*id) + ": the IDs go from 0 to " +
                            std::to_string(nodeCount - 1)};
    return JumpAccepted{*id};
}

}  // namespace ostrel
