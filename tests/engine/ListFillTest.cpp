#include <gtest/gtest.h>

#include "strings/ListFill.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

class ListFill : public testing::Test {
protected:
    test::ProgramFolderFixture folder;
    test::ScriptedUi ui;
    Workspace ws{ui, folder.Path()};
};

TEST_F(ListFill, EveryLineIsAnItemEmptyOnesIncluded) {
    folder.Write("Data/UnitSize.txt", "Zero\r\n\r\nTwo\r\n");
    Lines items = ws.FillFromListFile("UnitSize");
    EXPECT_EQ(items, (Lines{"Zero", "", "Two"}));
    EXPECT_EQ(items[2], "Two");  // value 2 shows "Two"
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListFill, LinesStayAsTheyStand) {
    folder.Write("Data/Races.txt", "  Zerg \nTerran=1\n\"Protoss\"\nNone");  // LF, and no break at the end
    EXPECT_EQ(ws.FillFromListFile("Races"), (Lines{"  Zerg ", "Terran=1", "\"Protoss\"", "None"}));
}

TEST_F(ListFill, NamesAreFoundWithoutRegardToLetterCase) {
    folder.Write("Data/weapons.txt", "Gauss Rifle\n");
    folder.Write("Data/IscriptIDList.txt", "Scourge\n");
    for (const char* name : {"Weapons", "WEAPONS", "weapons"}) EXPECT_EQ(ws.FillFromListFile(name), Lines{"Gauss Rifle"}) << name;
    EXPECT_EQ(ws.FillFromListFile("iscriptidlist"), Lines{"Scourge"});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListFill, AMissingListIsReportedByTheNameAsPassed) {
    EXPECT_TRUE(ws.FillFromListFile("Races").empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(ui.messages[0].text,
              "The following list was not found: Races.txt\n Ostrel will continue to operate, but it will probably "
              "explode at some point.");
}

TEST_F(ListFill, AFolderNamedLikeAListIsNoList) {
    folder.MakeDir("Data/Icons.txt");
    EXPECT_TRUE(ws.FillFromListFile("Icons").empty());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{MissingListMessage("Icons")});
}

TEST(TblKindNamed, MatchesTheFileNamesExactly) {
    EXPECT_EQ(TblKindNamed("stat_txt"), TblStatTxt);
    EXPECT_EQ(TblKindNamed("images"), TblImages);
    EXPECT_EQ(TblKindNamed("portdata"), TblPortdata);
    EXPECT_EQ(TblKindNamed("sfxdata"), TblSfxdata);
    EXPECT_EQ(TblKindNamed("mapdata"), TblMapdata);
    EXPECT_EQ(TblKindNamed("Images"), -1);
    EXPECT_EQ(TblKindNamed(""), -1);
}

}  // namespace
}  // namespace ostrel
