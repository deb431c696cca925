/*
 * Tests History, the recently used list: Add puts a new path at the front and drops the oldest
 * item from the back once MaxItems are held. Adding a path that is already held changes nothing,
 * but paths are compared with letter case. Assign, RemoveAt and Clear set or trim the items
 * directly.
 */
#include <gtest/gtest.h>

#include "tools/History.h"

namespace ostrel {
namespace {

using Items = std::vector<std::string>;

// Adds /mods/1.dat up to /mods/<count>.dat in that order, so the last one added is at the front
// and 1.dat is at the back.
History Filled(int count) {
    History history;
    for (int i = 1; i <= count; ++i) history.Add("/mods/" + std::to_string(i) + ".dat");
    return history;
}

TEST(History, NewestFirstAndTheEleventhDropsTheOldest) {
    History history = Filled(10);
    EXPECT_EQ(history.Items().front(), "/mods/10.dat");
    EXPECT_EQ(history.Items().back(), "/mods/1.dat");
    // Ten items fill the list, so the eleventh goes to the front and 1.dat, the oldest at the
    // back, drops out. The size stays 10.
    history.Add("/mods/11.dat");
    EXPECT_EQ(history.Size(), 10u);
    EXPECT_EQ(history.Items().front(), "/mods/11.dat");
    EXPECT_EQ(history.Items().back(), "/mods/2.dat");
}

TEST(History, ReopeningKeepsTheOrderButLetterCaseMakesANewItem) {
    History history = Filled(3);
    // 1.dat is already held, so adding it again changes neither the order nor the size. Only
    // /MODS/1.dat, which differs in case, becomes a fourth item.
    history.Add("/mods/1.dat");
    EXPECT_EQ(history.Items(), (Items{"/mods/3.dat", "/mods/2.dat", "/mods/1.dat"}));
    history.Add("/MODS/1.dat");
    EXPECT_EQ(history.Items().front(), "/MODS/1.dat");
    EXPECT_EQ(history.Size(), 4u);
}

TEST(History, AssignKeepsEmptyCaptionsAndAtMostTenItems) {
    History history;
    // Empty captions count as items and are kept in place. The 25 copies of x show that Assign
    // cuts at MaxItems.
    history.Assign({"a", "", "c"});
    EXPECT_EQ(history.Items(), (Items{"a", "", "c"}));
    history.Assign(Items(25, "x"));
    EXPECT_EQ(history.Size(), History::MaxItems);
}

TEST(History, RemoveAtTakesOnlyThatItem) {
    History history;
    history.Assign({"a", "b", "a"});
    // Index 2 is the second a, so the first a with the same text stays. An index past the end, as
    // with 7, removes nothing.
    history.RemoveAt(2);
    EXPECT_EQ(history.Items(), (Items{"a", "b"}));
    history.RemoveAt(7);  // nothing there
    EXPECT_EQ(history.Size(), 2u);
    history.Clear();
    EXPECT_TRUE(history.Empty());
}

}  // namespace
}  // namespace ostrel
