#include "BindingFixture.h"
#include "support/DocumentSetup.h"
#include "strings/Tbl.h"

namespace ostrel {
namespace {

class PageLists : public test::BindingFixture {
protected:
    // A stat_txt table whose string i is "s<i>".
    void GiveStatTxt(int count) {
        // Item i of such a string-table list then shows "s<i>" followed by "<0>".
        Lines texts;
        for (int i = 0; i < count; ++i) texts.push_back("s" + std::to_string(i));
        test::SetGameFile(ws, TblStatTxt, MakeTbl(texts));
    }
};

TEST_F(PageLists, FileListsAreFilledOnceUntilRewrittenAndCopiesTakeTheirItems) {
    folder.Write("Data/units.txt", "Marine\nGhost\n");
    ws.CurrentKind = KindUnits;
    binding.ShowPage(KindUnits, UnitPageAdvanced, true);
    EXPECT_EQ(controls.Items("UnitSub1"), (Lines{"Marine", "Ghost"}));
    EXPECT_EQ(controls.Items("UnitSub2"), (Lines{"Marine", "Ghost"}));
    EXPECT_EQ(controls.Items("UnitInfestationList"), (Lines{"Marine", "Ghost"}));

    // Rewriting the file changes nothing, even at a page switch, because file lists are filled
    // only once per generation, and no message is shown.
    folder.Write("Data/units.txt", "Changed\n");
    binding.ShowPage(KindUnits, UnitPageAdvanced, true);
    EXPECT_EQ(controls.Items("UnitSub1"), (Lines{"Marine", "Ghost"}));
    EXPECT_TRUE(ui.messages.empty());

    // Once the list files were rewritten (names extracted from the game), the lists and their copies
    // take the new lines at the next showing.
    ++ws.ListFilesGeneration;
    // The new generation refills the lists even though this ShowPage is not a page switch.
    binding.ShowPage(KindUnits, UnitPageAdvanced, false);
    EXPECT_EQ(controls.Items("UnitSub1"), (Lines{"Changed"}));
    EXPECT_EQ(controls.Items("UnitSub2"), (Lines{"Changed"}));
    EXPECT_EQ(controls.Items("UnitInfestationList"), (Lines{"Changed"}));
}

TEST_F(PageLists, AMissingListFileIsReportedAndTriedAgainNextTime) {
    ws.CurrentKind = KindFlingy;
    folder.Write("Data/Sprites.txt", "a\n");
    // The missing FlingyControl.txt is reported in a message and its list stays empty.
    binding.ShowPage(KindFlingy, -1, true);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The following list was not found: FlingyControl.txt\n Ostrel will "
                                                   "continue to operate, but it will probably explode at some point."});
    EXPECT_EQ(controls.ItemCount("FlingyMoveControl"), 0);
    folder.Write("Data/FlingyControl.txt", "Flingy\nIscript\n");
    // The next showing reads the file once it exists, and gives no second message.
    binding.ShowPage(KindFlingy, -1, false);
    EXPECT_EQ(controls.ItemCount("FlingyMoveControl"), 2);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(PageLists, StringTableListsRefillOnlyAtAPageSwitchWhileFlagged) {
    for (const char* name : {"Flingy", "Icons", "Upgrades", "Behaviours", "Techdata", "DamTypes", "Explosions"})
        folder.Write(std::string("Data/") + name + ".txt", "x\n");
    GiveStatTxt(3);
    ws.CurrentKind = KindWeapons;
    ws.RefillLists[KindWeapons] = true;

    binding.ShowPage(KindWeapons, -1, false);  // shown, but not by the page switch
    EXPECT_EQ(controls.ItemCount("WeapLabel"), 0);
    EXPECT_TRUE(ws.RefillLists[KindWeapons]);

    // At the switch, WeapLabel gets "None" followed by the three strings, its copy WeapError takes
    // the same items, and the flag is cleared.
    binding.ShowPage(KindWeapons, -1, true);
    EXPECT_EQ(controls.Items("WeapLabel"), (Lines{"None", "s0<0>", "s1<0>", "s2<0>"}));
    EXPECT_EQ(controls.Items("WeapError"), controls.Items("WeapLabel"));
    EXPECT_FALSE(ws.RefillLists[KindWeapons]);

    // A smaller stat_txt is picked up only once the flag is set again, so the first switch keeps 4
    // items.
    GiveStatTxt(1);
    binding.ShowPage(KindWeapons, -1, true);
    EXPECT_EQ(controls.ItemCount("WeapLabel"), 4);
    ws.RefillLists[KindWeapons] = true;
    binding.ShowPage(KindWeapons, -1, true);
    EXPECT_EQ(controls.Items("WeapError"), (Lines{"None", "s0<0>"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PageLists, TheArchiveCopyOfAStringTableIsUsedWhenSelected) {
    for (const char* name : {"DrawList", "Remapping", "ShieldSize", "IscriptIDList"})
        folder.Write(std::string("Data/") + name + ".txt", "x\n");
    test::SetGameFile(ws, TblImages, MakeTbl({"disk"}));
    test::SetArchiveFile(ws, TblImages, MakeTbl({"archive"}));
    test::UseArchiveFile(ws, TblImages, true);
    ws.CurrentKind = KindImages;
    // With the archive copy selected, the lists take its strings rather than those of the copy on
    // disk, and every copy list repeats ImgGRPList.
    binding.ShowPage(KindImages, -1, true);
    EXPECT_EQ(controls.Items("ImgGRPList"), (Lines{"None", "archive<0>"}));
    for (const char* copy : {"ImgShieldList", "ImgOL1List", "ImgOL5List"})
        EXPECT_EQ(controls.Items(copy), controls.Items("ImgGRPList")) << copy;
}

TEST_F(PageLists, TheSublabelListTakesStatTxtPositions1302To1555) {
    GiveStatTxt(1600);
    ws.CurrentKind = KindUnits;
    binding.ShowPage(KindUnits, UnitPageStarEdit, false);  // the flag alone decides
    Lines items = controls.Items("UnitRankList");
    // 255 items: "No sublabel" followed by the 254 strings from 1302 to 1555.
    ASSERT_EQ(items.size(), 255u);
    EXPECT_EQ(items[0], "No sublabel");
    EXPECT_EQ(items[1], "s1302<0>");
    EXPECT_EQ(items[254], "s1555<0>");
    // Filling clears the flag, which is why the next showing with fewer strings keeps the 255
    // items.
    EXPECT_FALSE(ws.RefillLists[KindUnits]);

    GiveStatTxt(1400);
    binding.ShowPage(KindUnits, UnitPageStarEdit, true);
    EXPECT_EQ(controls.ItemCount("UnitRankList"), 255);  // not flagged: kept
    ws.RefillLists[KindUnits] = true;
    binding.ShowPage(KindUnits, UnitPageStarEdit, true);
    // With 1400 strings, the list ends at string 1399, giving 1 + 98 items.
    EXPECT_EQ(controls.ItemCount("UnitRankList"), 1 + 1400 - 1302);
}

// An import started on another page flags the units lists while that page is current; the lists
// are still the units page's: no "None" in front, so item v stays sublabel v and label v string v.
TEST_F(PageLists, StringTableListsAreFilledForTheirOwnPageWhateverPageIsCurrent) {
    GiveStatTxt(1600);
    // Whichever kind is current, including -1, the units list must come out the same.
    for (int current : {int{KindWeapons}, int{KindImages}, int{KindOrders}, -1}) {
        SCOPED_TRACE(current);
        ws.CurrentKind = current;
        ws.RefillLists[KindUnits] = true;
        binding.ShowPage(KindUnits, UnitPageStarEdit, true);
        Lines items = controls.Items("UnitRankList");
        ASSERT_EQ(items.size(), 255u);
        EXPECT_EQ(items[1], "s1302<0>");
    }
    for (const char* name : {"Flingy", "Icons", "Upgrades", "Behaviours", "Techdata", "DamTypes", "Explosions"})
        folder.Write(std::string("Data/") + name + ".txt", "x\n");
    ws.CurrentKind = KindUnits;
    // In the other direction, with units current, the weapons list still gets its leading "None".
    ws.RefillLists[KindWeapons] = true;
    binding.ShowPage(KindWeapons, -1, true);
    EXPECT_EQ(controls.Items("WeapLabel").front(), "None");
}

TEST_F(PageLists, ThePreviewsShownFollowTheOptions) {
    for (const char* name : {"Flingy", "Images", "Portdata", "ElevationLevels", "SelCircleSize"})
        folder.Write(std::string("Data/") + name + ".txt", "x\n");
    struct Case {
        int mode;
        bool rect, grp;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        ws.Options.ShowUnitSizePreview = c.mode;
        binding.ShowPage(KindUnits, UnitPageGraphics, false);
        EXPECT_EQ(controls.controls["SizeRect"].Visible, c.rect) << c.mode;
        EXPECT_EQ(controls.controls["SizeRefPoint"].Visible, c.rect) << c.mode;
        EXPECT_EQ(controls.controls["SizeGRPPrev"].Visible, c.grp) << c.mode;
    }
    // CirclePreview shows or hides both circle previews on the sprites page.
    for (bool on : {false, true}) {
        ws.Options.CirclePreview = on;
        binding.ShowPage(KindSprites, -1, false);
        EXPECT_EQ(controls.controls["CirclePrev"].Visible, on);
        EXPECT_EQ(controls.controls["CircleUnitPrev"].Visible, on);
    }
}

}  // namespace
}  // namespace ostrel
