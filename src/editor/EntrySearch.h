#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {

// The ways of moving through an entry tree by text: the search box, type-ahead and jump to ID.
// Positions count nodes in display order, group nodes included.

// The walk shared by search and type-ahead: from the node after `selected` (from 0 when nothing is
// selected or the last node is), to the end, then once more from 0 to the end. The first node
// that matches, or -1.
int NextMatch(const std::vector<std::string>& captions, int selected,
              const std::function<bool(const std::string&)>& matches);

// The search box: the caption, lower-cased, contains the text, lower-cased.
int SearchNext(const std::vector<std::string>& captions, int selected, const std::string& text);

// What the status bar says when the search box finds no node.
std::string SearchNotFoundMessage(const std::string& text);

// Type-ahead: the entry name's first character (two places after the first "]"; the caption's
// second character when there is no "]") equals `typed`, letter case ignored.
bool TypeAheadMatches(const std::string& caption, char typed);
int TypeAheadNext(const std::vector<std::string>& captions, int selected, char typed);

// The search history keeps each text once, compared without case, in the order first searched.
// Returns true when the text was appended.
bool AddToSearchHistory(std::vector<std::string>& history, const std::string& text);

// Jump to ID: the text is converted first, as number boxes take it (ParseIntLoose: blanks before,
// "$10" and "0x10" too); an integer is then accepted when 0 <= id < nodeCount and
// the entry panel is enabled.
struct JumpNotANumber {
    std::string Message;  // "'<text>' is not a valid integer value"
};
struct JumpRejected {
    std::string Message;  // why: "There is no entry 300: the IDs go from 0 to 227"
};
struct JumpAccepted {
    int Id = 0;
};
using JumpCheck = std::variant<JumpNotANumber, JumpRejected, JumpAccepted>;
JumpCheck CheckJumpToId(const std::string& text, int nodeCount, bool panelEnabled);

}  // namespace ostrel
