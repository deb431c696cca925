/*
 * Tests the entry tree's search helpers. SearchNext walks the captions from after the selection,
 * matching substrings without case and wrapping once. Type-ahead compares a name's first
 * character. The search history keeps each text once. CheckJumpToId parses loosely, then checks
 * the range and returns one of three variant outcomes.
 */
#include "editor/EntrySearch.h"

#include <gtest/gtest.h>

#include "util/Text.h"

namespace ostrel {
namespace {

// Index 0 is a group caption; the others are entries, each with its id in brackets.
const std::vector<std::string> Captions = {"Zerg Units", "[0] Marine", "[1] Ghost", "[2] marauder", "[3] Medic"};

TEST(SearchNext, StartsAfterTheSelectedNodeAndIgnoresCase) {
    EXPECT_EQ(SearchNext(Captions, -1, "MAR"), 1);
    EXPECT_EQ(SearchNext(Captions, 1, "mar"), 3);
    EXPECT_EQ(SearchNext(Captions, 0, "units"), 0) << "group nodes are searched too";
}

// The walk wraps around back to the selected node itself, so a search from node 2 for "ghost"
// finds node 2.
TEST(SearchNext, WrapsOnceAndFindsTheSelectedNodeAgain) {
    EXPECT_EQ(SearchNext(Captions, 2, "ghost"), 2);
    EXPECT_EQ(SearchNext(Captions, 3, "marine"), 1);
    EXPECT_EQ(SearchNext(Captions, 4, "medic"), 4) << "from the last node the walk starts at 0";
}

// An empty caption list, or an empty search text, finds nothing.
TEST(SearchNext, NothingFoundOrNothingToSearch) {
    EXPECT_EQ(SearchNext(Captions, 1, "zealot"), -1);
    EXPECT_EQ(SearchNext({}, -1, "a"), -1);
    EXPECT_EQ(SearchNext(Captions, 1, ""), -1);
}

TEST(TypeAhead, ComparesTheNamesFirstCharacterWithoutCase) {
    EXPECT_TRUE(TypeAheadMatches("[12] Marine", 'm'));
    EXPECT_TRUE(TypeAheadMatches("[12] marine", 'M'));
    EXPECT_FALSE(TypeAheadMatches("[12] Marine", 'a'));
    EXPECT_TRUE(TypeAheadMatches("Zerg Units", 'e')) << "without \"]\": the caption's second character";
    EXPECT_FALSE(TypeAheadMatches("[1]", 'x')) << "too short";
    EXPECT_FALSE(TypeAheadMatches("[1] ", ' '));
    EXPECT_FALSE(TypeAheadMatches("Z", 'z'));
}

// Matching 'm' cycles through nodes 1, 3 and 4, then wraps back to 1; node 2, "marauder" in the
// list, is passed over since its name begins with 'G'.
TEST(TypeAhead, StepsThroughTheMatchesAndWraps) {
    EXPECT_EQ(TypeAheadNext(Captions, -1, 'M'), 1);
    EXPECT_EQ(TypeAheadNext(Captions, 1, 'm'), 3);
    EXPECT_EQ(TypeAheadNext(Captions, 3, 'm'), 4);
    EXPECT_EQ(TypeAheadNext(Captions, 4, 'm'), 1);
    EXPECT_EQ(TypeAheadNext(Captions, 2, 'q'), -1);
}

TEST(SearchHistory, KeepsEachTextOnceWithoutRegardToCase) {
    std::vector<std::string> history;
    EXPECT_TRUE(AddToSearchHistory(history, "Marine"));
    EXPECT_FALSE(AddToSearchHistory(history, "MARINE"));
    EXPECT_TRUE(AddToSearchHistory(history, "ghost"));
    EXPECT_EQ(history, (std::vector<std::string>{"Marine", "ghost"}));
}

// Leading spaces are accepted but trailing ones are not; "$" and "0x" or "0X" mark hex.
// "$FFFFFFFF" parses and is then rejected by range, while values wider than 32 bits count as not a
// number.
TEST(CheckJumpToId, ConvertsThenChecksTheRange) {
    struct Case {
        const char* text;
        int nodes;
        bool enabled;
        int accepted;  // -1 rejected, -2 not a number
    };
    const Case cases[] = {
        {"0", 5, true, 0},    {"4", 5, true, 4},  {"5", 5, true, -1}, {"-1", 5, true, -1},
        {"0", 0, true, -1},   {"2", 5, false, -1}, {"abc", 5, true, -2}, {"", 5, true, -2},
        {"1.5", 5, true, -2}, {" 3", 5, true, 3}, {"$4", 5, true, 4}, {"0x2", 5, true, 2},
        {"0X3", 5, true, 3},  {"$FFFFFFFF", 5, true, -1}, {"3 ", 5, true, -2}, {"$", 5, true, -2},
        {"0x", 5, true, -2},  {"$g", 5, true, -2},       {"$123456789", 5, true, -2},
        {"2147483648", 5, true, -2}, {"- 1", 5, true, -2},
    };
    for (const Case& c : cases) {
        JumpCheck check = CheckJumpToId(c.text, c.nodes, c.enabled);
        if (c.accepted == -2) {
            ASSERT_TRUE(std::holds_alternative<JumpNotANumber>(check)) << c.text;
            EXPECT_EQ(std::get<JumpNotANumber>(check).Message, "'" + std::string(c.text) + "' is not a valid integer value");
        } else if (c.accepted == -1) {
            ASSERT_TRUE(std::holds_alternative<JumpRejected>(check)) << c.text;
            const std::string& why = std::get<JumpRejected>(check).Message;
            // The message with the range appears only when nodes exist and jumping is enabled; "0
            // to 4" fits the five nodes used in every such case.
            if (c.nodes > 0 && c.enabled)
                EXPECT_EQ(why, "There is no entry " + std::to_string(*ParseIntLoose(c.text)) + ": the IDs go from 0 to 4");
            else
                EXPECT_EQ(why, "There is no entry to jump to");
        } else {
            ASSERT_TRUE(std::holds_alternative<JumpAccepted>(check)) << c.text;
            EXPECT_EQ(std::get<JumpAccepted>(check).Id, c.accepted);
        }
    }
}

}  // namespace
}  // namespace ostrel
