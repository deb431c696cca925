/*
 * Tests Workspace::FillFromListFile, which reads Data/<name>.txt in the program folder into list
 * items, one for each line. It finds the file without regard to letter case and reports a missing,
 * folder-shaped or oversized list through the UI, giving no items. Items keep their text except
 * where they are cut to what a list can hold.
 */
#include <gtest/gtest.h>

#include "strings/ListFill.h"
#include "support/MemoryLimit.h"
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
    // Members are built in declaration order, so ws receives a folder and a UI that are already
    // made.
    Workspace ws{ui, folder.Path()};
};

TEST_F(ListFill, EveryLineIsAnItemEmptyOnesIncluded) {
    folder.Write("Data/UnitSize.txt", "Zero\r\n\r\nTwo\r\n");
    Lines items = ws.FillFromListFile("UnitSize");
    EXPECT_EQ(items, (Lines{"Zero", "", "Two"}));
    // A line's index is the value it shows, so the empty line keeps value 1 and Two stays at 2.
    EXPECT_EQ(items[2], "Two");  // value 2 shows "Two"
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListFill, LinesStayAsTheyStand) {
    folder.Write("Data/Races.txt", "  Zerg \nTerran=1\n\"Protoss\"\nNone");  // LF, and no break at the end
    // Blanks, '=' and quotes are taken as text, and an LF break, or no break at the end, still
    // ends a line.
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
    // The error names the list as passed, with .txt added, and is shown once.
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
    // A folder gets the same message as a missing list.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{MissingListMessage("Icons")});
}

TEST_F(ListFill, ItemsAreCutToWhatAListCanShow) {
    // 70,000 lines, one of them 2,000 characters and one cut inside a two-byte character.
    std::string text = std::string(2000, 'a') + "\n" + std::string(254, 'b') + "\xC3\xA9tail\n";
    for (int i = 2; i < 70000; ++i) text += "x\n";
    folder.Write("Data/Races.txt", text);
    Lines items = ws.FillFromListFile("Races");
    // 70,000 lines exceed MaxListItems, so reading stops there. The last kept item is one of the x
    // lines.
    ASSERT_EQ(items.size(), MaxListItems);
    EXPECT_EQ(items[0], std::string(ListItemLimit, 'a'));
    EXPECT_EQ(items[1], std::string(254, 'b')) << "a character is never split";
    EXPECT_EQ(items.back(), "x");
    // Cutting items is silent: no message is shown.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListFill, AListTooLargeToBeOneIsRefusedWithItsLimit) {
    // Once, one 10 MB line took 25 seconds and 740 MB to show.
    const std::string path = test::WriteSparseFile(folder.File("Data/Races.txt"), 10u << 20, "Zerg\n");
    EXPECT_TRUE(ws.FillFromListFile("Races").empty());
    // 10u << 20 is 10,485,760 bytes, the count the message gives. The file is sparse, so writing
    // it is quick, and nothing is listed.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{path + " is too large for a list file: it has 10485760 bytes, "
                                                          "the limit is 4 MB."});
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
