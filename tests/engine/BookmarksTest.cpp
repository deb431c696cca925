/*
 * Checks the Bookmarks store. EntryIdOf reads an entry number from a caption's leading brackets.
 * Add files a caption under its kind's group, and it refuses a caption without an id or with an id
 * already bookmarked in that kind. Erase, ClearKind and ClearAll remove bookmarks. Groups keep the
 * order in which their kinds were first added, and a group disappears once it holds no caption.
 */
#include <gtest/gtest.h>

#include "dat/Kinds.h"
#include "tools/Bookmarks.h"

namespace ostrel {
namespace {

using Captions = std::vector<std::string>;

// Lists each group's kind in the order Groups returns them, so ordering checks compare plain
// integer vectors.
std::vector<int> GroupKinds(const Bookmarks& bookmarks) {
    std::vector<int> kinds;
    for (const auto& group : bookmarks.Groups()) kinds.push_back(group.Kind);
    return kinds;
}

TEST(BookmarkEntryId, ReadsTheNumberInTheLeadingBrackets) {
    // Only the text between a leading '[' and the first ']' is read, so "[1]2] x" yields 1. A
    // minus sign is accepted. An empty, non-numeric or unclosed bracket yields no id, and so does
    // 99999999999, which is beyond the range of int.
    struct Case {
        const char* caption;
        std::optional<int> id;
    } cases[] = {
        {"[12] Terran Marine", 12},
        {"[0] ", 0},
        {"[5]", 5},
        {"[228] Extra entry0", 228},
        {"[-1] odd", -1},
        {"[12 Marine", std::nullopt},
        {"12] Marine", std::nullopt},
        {"[] Marine", std::nullopt},
        {"[abc] Marine", std::nullopt},
        {"Marine [12]", std::nullopt},
        {"[1]2] x", 1},
        {"", std::nullopt},
        {"X", std::nullopt},
        {"[99999999999] big", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Bookmarks::EntryIdOf(c.caption), c.id) << c.caption;
}

TEST(BookmarkGroupCaption, UsesThePageCaption) {
    EXPECT_EQ(Bookmarks::GroupCaption(KindUnits), "Units Editor");
    EXPECT_EQ(Bookmarks::GroupCaption(KindTechdata), "Tech Editor");
    EXPECT_EQ(Bookmarks::GroupCaption(KindSfxdata), "Sounds Editor");
    EXPECT_EQ(Bookmarks::GroupCaption(KindPortdata), "Portraits Editor");
    EXPECT_EQ(Bookmarks::GroupCaption(KindMapdata), "Campaign Editor");
}

TEST(Bookmarks, GroupsStandInCreationOrderAndItemsInAddingOrder) {
    Bookmarks bookmarks;
    EXPECT_TRUE(bookmarks.Add(KindWeapons, "[3] Gauss Rifle"));
    EXPECT_TRUE(bookmarks.Add(KindUnits, "[7] SCV"));
    EXPECT_TRUE(bookmarks.Add(KindWeapons, "[1] C-10"));
    // Weapons was added first, so its group stands first even though a units bookmark came between
    // its two captions.
    EXPECT_EQ(GroupKinds(bookmarks), (std::vector<int>{KindWeapons, KindUnits}));
    EXPECT_EQ(bookmarks.Find(KindWeapons)->Captions, (Captions{"[3] Gauss Rifle", "[1] C-10"}));
    EXPECT_EQ(bookmarks.Find(KindOrders), nullptr);
}

TEST(Bookmarks, RefusesCaptionsWithoutAnIdAndSecondBookmarksOfAnEntry) {
    Bookmarks bookmarks;
    EXPECT_FALSE(bookmarks.Add(KindUnits, "Zerg Units"));
    EXPECT_TRUE(bookmarks.Groups().empty());
    EXPECT_TRUE(bookmarks.Add(KindUnits, "[7] SCV"));
    // The id decides, not the caption text: a second id 7 in units is refused however it is
    // worded, while id 7 under weapons is a separate bookmark.
    EXPECT_FALSE(bookmarks.Add(KindUnits, "[7] renamed SCV"));
    EXPECT_TRUE(bookmarks.Add(KindWeapons, "[7] same id, other kind"));
    EXPECT_EQ(bookmarks.Find(KindUnits)->Captions.size(), 1u);
}

TEST(Bookmarks, IsBookmarkedLooksOnlyAtItsKind) {
    Bookmarks bookmarks;
    bookmarks.Add(KindUnits, "[7] SCV");
    EXPECT_TRUE(bookmarks.IsBookmarked(KindUnits, 7));
    EXPECT_FALSE(bookmarks.IsBookmarked(KindUnits, 8));
    EXPECT_FALSE(bookmarks.IsBookmarked(KindWeapons, 7));
}

TEST(Bookmarks, ErasingTheLastBookmarkRemovesItsGroupWhereverItStands) {
    Bookmarks bookmarks;
    bookmarks.Add(KindUnits, "[1] a");
    bookmarks.Add(KindWeapons, "[2] b");
    bookmarks.Add(KindOrders, "[3] c");
    bookmarks.Add(KindWeapons, "[4] d");
    // Weapons still holds entry 4, so its group keeps its place between units and orders.
    bookmarks.Erase(KindWeapons, 2);
    EXPECT_EQ(GroupKinds(bookmarks), (std::vector<int>{KindUnits, KindWeapons, KindOrders}));
    // Removing the last weapons bookmark drops the group from the middle of the list, and the
    // remaining groups keep their order.
    bookmarks.Erase(KindWeapons, 4);
    EXPECT_EQ(GroupKinds(bookmarks), (std::vector<int>{KindUnits, KindOrders}));
    bookmarks.Erase(KindUnits, 99);  // not bookmarked: nothing changes
    EXPECT_EQ(GroupKinds(bookmarks), (std::vector<int>{KindUnits, KindOrders}));
}

TEST(Bookmarks, ClearKindAndClearAll) {
    Bookmarks bookmarks;
    bookmarks.Add(KindUnits, "[1] a");
    bookmarks.Add(KindWeapons, "[2] b");
    bookmarks.ClearKind(KindUnits);
    EXPECT_EQ(GroupKinds(bookmarks), std::vector<int>{KindWeapons});
    bookmarks.ClearAll();
    EXPECT_TRUE(bookmarks.Groups().empty());
}

}  // namespace
}  // namespace ostrel
