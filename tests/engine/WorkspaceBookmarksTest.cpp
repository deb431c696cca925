/*
 * Checks that the bookmark commands of Workspace keep each entry tree's node images in step with
 * EntryBookmarks: a bookmarked entry node gets image 1 and every other node stays 0, even when the
 * entry sits under collapsed group nodes. The fixture installs one grouped units tree and makes
 * units the current kind, because the Execute commands act on the current kind's tree;
 * ReadBookmarks marks nodes in trees that already exist.
 */
#include <gtest/gtest.h>

#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

// A grouped tree: bookmarked entries hide behind collapsed group nodes.
EntryTree GroupedTree() {
    EntryTree tree;
    tree.Grouped = true;
    // Each node gives caption, entry id (-1 on group captions), image, and a fourth value matching
    // the index of the group node above it, -1 for top-level groups; every image starts at 0.
    tree.Nodes = {{"Zerg", -1, 0, -1},       {"Ground Units", -1, 0, 0}, {"[37] Zergling", 37, 0, 1},
                  {"[38] Hydralisk", 38, 0, 1}, {"Terran", -1, 0, -1},    {"[0] Marine", 0, 0, 4}};
    return tree;
}

// Gathers images in node order so a test can check a whole tree with one vector comparison.
std::vector<int> Images(const EntryTree& tree) {
    std::vector<int> images;
    for (const auto& node : tree.Nodes) images.push_back(node.Image);
    return images;
}

class BookmarkCommands : public testing::Test {
protected:
    BookmarkCommands() {
        ws.EntryTrees[KindUnits] = GroupedTree();
        ws.CurrentKind = KindUnits;
    }
    test::TempDir folder;
    test::ScriptedUi ui;
    // Declared after folder and ui, so both are built before the Workspace that takes them.
    Workspace ws{ui, folder.Path()};
};

TEST_F(BookmarkCommands, BookmarkingMarksTheEntryNodeOnly) {
    ws.BookmarkEntryExecute("[38] Hydralisk");
    EXPECT_EQ(Images(ws.EntryTrees[KindUnits]), (std::vector<int>{0, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(ws.EntryBookmarks.IsBookmarked(KindUnits, 38));
}

TEST_F(BookmarkCommands, AGroupCaptionIsNoBookmark) {
    // "Ground Units" carries id -1, so the command records nothing at all.
    ws.BookmarkEntryExecute("Ground Units");
    EXPECT_TRUE(ws.EntryBookmarks.Groups().empty());
}

TEST_F(BookmarkCommands, EraseTakesTheImageAndTheLastBookmarkTakesTheGroup) {
    ws.BookmarkEntryExecute("[38] Hydralisk");
    ws.BookmarkEntryExecute("[0] Marine");
    ws.BookmarkEraseExecute(38);
    EXPECT_EQ(Images(ws.EntryTrees[KindUnits]), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    ws.BookmarkEraseExecute(0);
    EXPECT_EQ(ws.EntryBookmarks.Find(KindUnits), nullptr);
}

TEST_F(BookmarkCommands, ClearCurrentClearsImagesBehindGroupNodesAndLeavesOtherKinds) {
    // Added straight to the store, with no tree touched, to show that clearing reaches only the
    // current kind.
    ws.EntryBookmarks.Add(KindWeapons, "[1] C-10");
    ws.BookmarkEntryExecute("[37] Zergling");
    ws.BookmarkEntryExecute("[0] Marine");
    ws.ClearBookmarksExecute();
    EXPECT_EQ(Images(ws.EntryTrees[KindUnits]), std::vector<int>(6, 0));
    EXPECT_EQ(ws.EntryBookmarks.Find(KindUnits), nullptr);
    EXPECT_NE(ws.EntryBookmarks.Find(KindWeapons), nullptr);
}

TEST_F(BookmarkCommands, ClearAllClearsEveryTreeAfterOk) {
    ws.BookmarkEntryExecute("[37] Zergling");
    // A flat one-node weapons tree; CurrentKind must switch before the command, which marks the
    // current kind's tree.
    ws.EntryTrees[KindWeapons].Nodes = {{"[1] C-10", 1, 0, -1}};
    ws.CurrentKind = KindWeapons;
    ws.BookmarkEntryExecute("[1] C-10");
    ui.answers = {ButtonOk};
    EXPECT_TRUE(ws.ClearAllBookmarksExecute());
    EXPECT_EQ(Images(ws.EntryTrees[KindUnits]), std::vector<int>(6, 0));
    EXPECT_EQ(Images(ws.EntryTrees[KindWeapons]), std::vector<int>{0});
}

TEST_F(BookmarkCommands, ReadBookmarksMarksTreesThatAreAlreadyBuilt) {
    // Zergling sits at index 2 and Marine at index 5, so exactly those two images become 1.
    folder.Write("Ostrel.ini", "[units Bookmarks]\nItem1=[0] Marine\nItem2=[37] Zergling\n");
    ws.ReadBookmarks();
    EXPECT_EQ(Images(ws.EntryTrees[KindUnits]), (std::vector<int>{0, 0, 1, 0, 0, 1}));
}

}  // namespace
}  // namespace ostrel
