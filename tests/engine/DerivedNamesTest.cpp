/*
 * Tests the tools that rename the placeholder lines of the program folder's Data/ name lists using
 * a mod folder's tables and string tables. ReadableFileName turns a string-table entry into a
 * short one-line name. IsPlaceholderName decides which list lines may be replaced.
 * WriteDerivedNames rewrites the lists and returns a report per list, and SkippedTables names the
 * sources it could not use and says why. The fixture builds both folders, writing each table as
 * the encoded image of a table with the program folder's layout, with its TBL file beside it.
 */
#include <gtest/gtest.h>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/Tbl.h"
#include "support/TempDir.h"
#include "tools/DerivedNames.h"
#include "util/Error.h"

namespace ostrel {
namespace {

TEST(ReadableFileName, ShortensTheFileNamesOfTheStringTables) {
    struct Case {
        std::string raw;
        const char* readable;
    } cases[] = {
        {std::string("unit\\terran\\marine.grp\0", 23), "terran\\marine"},
        {"UNIT\\zerg\\avenger.GRP", "zerg\\avenger"},
        {"thingy\\tbang.grp", "thingy\\tbang"},
        {"Terran\\Marine\\TMaDth00.WAV", "Terran\\Marine\\TMaDth00"},
        {"TMarine\\TMaFid", "TMarine\\TMaFid"},
        {"campaign\\terran\\terran01", "campaign\\terran\\terran01"},
        {"dots.in\\folder", "dots.in\\folder"},  // a dot of a folder is no extension
        {"unit\\", "unit\\"},
        {std::string("a\nb\x01", 4), "ab"},       // a name stays one line
        {std::string("\0garbage", 8), ""},
    };
    // The raw string is printed with each failure so the failing case can be seen.
    for (const Case& c : cases) EXPECT_EQ(ReadableFileName(c.raw), c.readable) << c.raw;
}

// Only an exact prefix followed by digits counts. Missing digits, letters after the number,
// trailing text and a change of case are all refused.
TEST(IsPlaceholderName, OnlyAPrefixFollowedByANumber) {
    const std::vector<std::string> prefixes = {"Idle portrait #", "Talking portrait #"};
    EXPECT_TRUE(IsPlaceholderName("Idle portrait #0", prefixes));
    EXPECT_TRUE(IsPlaceholderName("Talking portrait #109", prefixes));
    for (const char* line : {"Idle portrait #", "Idle portrait #1a", "idle portrait #1", "Idle portrait #1 (Marine)",
                             "Marine", "", "None"})
        EXPECT_FALSE(IsPlaceholderName(line, prefixes)) << line;
}

// A program folder whose Data/ holds the shipped kind of lists, and a folder of a mod's tables.
class DerivedNames : public testing::Test {
protected:
    // The table is fresh and has the program folder's layout for that kind, so its encoded size is
    // right for that kind.
    FileData Table(int kind) {
        FileData table;
        LoadFormatFile(table, kind, program.Path());
        return table;
    }
    // Writing Encode gives a file of the layout's exact size.
    void WriteTable(const std::string& name, const FileData& table) { mod.Write(name, table.Encode()); }
    // The list is read back as raw bytes so CRLF line endings can be compared exactly.
    std::string Data(const std::string& name) {
        Bytes bytes = ReadWholeFile(program.File("Data/" + name));
        return std::string(bytes.begin(), bytes.end());
    }

    // Images 0 and 1 have GRP files, image 2 none; images 0 and 1 run script 5, image 2 script 6.
    void WriteModTables() {
        FileData images = Table(KindImages);
        // Values 1 and 2 pick the first and second strings of images.tbl, as the expected lists
        // below show.
        images.SetValue(0, 0, 1);
        images.SetValue(1, 0, 2);
        images.SetValue(0, 7, 5);
        images.SetValue(1, 7, 5);
        images.SetValue(2, 7, 6);
        WriteTable("IMAGES.DAT", images);  // any case, as on the game's own systems
        mod.Write("images.tbl", MakeTbl({"unit\\terran\\marine.grp", "zerg\\avenger.grp"}));

        FileData sprites = Table(KindSprites);
        sprites.SetValue(0, 0, 0);
        sprites.SetValue(1, 0, 1);
        sprites.SetValue(2, 0, 5000);  // no such image
        WriteTable("sprites.dat", sprites);

        FileData sounds = Table(KindSfxdata);
        // Sound 1 picks the second sfxdata string. Sound 0 is left alone, and its list line "No
        // sound" is no placeholder anyway.
        sounds.SetValue(1, 0, 2);
        WriteTable("sfxdata.dat", sounds);
        mod.Write("sfxdata.tbl", MakeTbl({"Misc\\Buzz.wav", "Terran\\Marine\\TMaDth00.WAV"}));

        FileData portraits = Table(KindPortdata);
        // Entry 110 is the first talking portrait in the test's list, which puts the 110 idle
        // lines first.
        portraits.SetValue(0, 0, 1);
        portraits.SetValue(110, 0, 2);
        WriteTable("portdata.dat", portraits);
        mod.Write("portdata.tbl", MakeTbl({"TMarine\\TMaFid", "TMarine\\TMaTlk"}));
        // No mapdata.dat: the campaign names stay as they are.
        mod.Write("mapdata.tbl", MakeTbl({"campaign\\terran\\terran01"}));
    }

    test::ProgramFolderFixture program;
    test::TempDir mod;
};

TEST_F(DerivedNames, ReplaceOnlyTheShippedPlaceholdersAndKeepEveryOtherLine) {
    WriteModTables();
    program.Write("Data/images.txt", "Image #0\r\nMy avenger\r\nImage #2\r\nImage #3\r\nNone\r\n");
    program.Write("Data/sprites.txt", "Sprite #0\nSprite #1\nSprite #2\nNone\n");
    program.Write("Data/sfxdata.txt", "No sound\nSound #1\nSound #2\nNone\n");
    std::string portraits;
    for (int i = 0; i < 110; ++i) portraits += "Idle portrait #" + std::to_string(i) + "\n";
    for (int i = 0; i < 110; ++i) portraits += "Talking portrait #" + std::to_string(i) + "\n";
    program.Write("Data/portdata.txt", portraits + "None\n");
    program.Write("Data/mapdata.txt", "Campaign mission #0\nNone\n");
    program.Write("Data/IscriptIDList.txt", "Iscript #0\nIscript #1\nIscript #2\nIscript #3\nIscript #4\n"
                                            "Iscript #5\nMy script\n");

    std::vector<NamedListReport> reports = WriteDerivedNames(program.Path(), mod.Path());

    // The person's own "My avenger" stays; an image without a file keeps its number; CRLF stays.
    EXPECT_EQ(Data("images.txt"), "terran\\marine\r\nMy avenger\r\nImage #2\r\nImage #3\r\nNone\r\n");
    // Sprite 1 shows image 1, whose list line is "My avenger". Sprite 2 names image 5000 and keeps
    // its number.
    EXPECT_EQ(Data("sprites.txt"), "terran\\marine\nMy avenger\nSprite #2\nNone\n")
        << "a sprite takes its image's name as the list gives it";
    EXPECT_EQ(Data("sfxdata.txt"), "No sound\nTerran\\Marine\\TMaDth00\nSound #2\nNone\n");
    Lines portraitLines = SplitLines(Data("portdata.txt"));
    EXPECT_EQ(portraitLines[0], "TMarine\\TMaFid");
    EXPECT_EQ(portraitLines[1], "Idle portrait #1");
    EXPECT_EQ(portraitLines[110], "TMarine\\TMaTlk");
    EXPECT_EQ(portraitLines.back(), "None");
    EXPECT_EQ(Data("mapdata.txt"), "Campaign mission #0\nNone\n");
    // Script 5 takes the name of image 0, which runs it. "My script" is no placeholder and stays.
    EXPECT_EQ(Data("IscriptIDList.txt"), "Iscript #0\nIscript #1\nIscript #2\nIscript #3\nIscript #4\n"
                                         "terran\\marine\nMy script\n");

    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0].FileName, "images.txt");
    EXPECT_EQ(reports[0].Replaced, 1);
    // After the one replacement, the two "Image #" lines left in images.txt match this count.
    EXPECT_EQ(reports[0].Placeholders, 2);
    EXPECT_EQ(reports[4].FileName, "mapdata.txt");
    // With no mapdata.dat nothing is replaced, even though mapdata.tbl is present.
    EXPECT_EQ(reports[4].Replaced, 0);
}

TEST_F(DerivedNames, TheTablesThatGiveNoNamesAreNamedWithTheReason) {
    WriteModTables();
    mod.Write("sprites.dat", Bytes(100, 0));  // of no sprites table's size
    const std::string spritesSize = std::to_string(Table(KindSprites).FileSize());
    // Only the two unusable sources are listed: a wrong size gives the actual size and the
    // expected size, and an absent file gives "not in the folder".
    EXPECT_EQ(SkippedTables(program.Path(), mod.Path()),
              (std::vector<SkippedTable>{{"sprites.dat", "100 bytes, where a sprites table has " + spritesSize},
                                         {"mapdata.dat", "not in the folder"}}));

    test::TempDir empty;
    EXPECT_EQ(SkippedTables(program.Path(), empty.Path()).size(), NameSourceCount()) << "every source is missing";
}

TEST_F(DerivedNames, AFolderWithoutTablesChangesNothing) {
    program.Write("Data/images.txt", "Image #0\nNone\n");
    // A 10-byte images.dat is refused, so the placeholder line stays.
    mod.Write("images.dat", Bytes(10, 1));  // of no table's size
    std::vector<NamedListReport> reports = WriteDerivedNames(program.Path(), mod.Path());
    EXPECT_EQ(Data("images.txt"), "Image #0\nNone\n");
    ASSERT_EQ(reports.size(), 1u) << "only the lists that are there";
    EXPECT_EQ(reports[0].Replaced, 0);
    EXPECT_EQ(reports[0].Placeholders, 1);
}

}  // namespace
}  // namespace ostrel
