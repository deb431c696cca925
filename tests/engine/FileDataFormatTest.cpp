/*
 * Tests how FileData turns a format description of key=value lines into a table layout: entry
 * counts, per-variable sizes and entry ranges, byte offsets and the file size. Each case sets the
 * table's kind and then calls ReadFormat. Unparsable values throw Error carrying the integer
 * parser's message. Values that would overrun memory or the file throw an Error naming the file
 * and the key. Either way the table is left unloaded. For the units kind, grouped variables
 * interleave their members entry by entry. The last tests load the shipped format files and
 * compare them with fixed layouts.
 */
#include <gtest/gtest.h>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

// The kind is set before ReadFormat because it changes which keys are accepted: the same VarArray
// lines are refused as kind 1 but get past that check as kind 0.
FileData Read(const Lines& lines, int kind = 1) {
    FileData table;
    table.SetKind(kind);
    table.ReadFormat(lines, "test.def");
    return table;
}

// Two variables over three entries: variable 0 takes 1 byte per entry and variable 1 takes 2.
const Lines ThreeEntries = {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=2", "0Size=1", "1Size=2"};

TEST(ReadFormat, DerivesOffsetsRangesAndFileSize) {
    // Variables are laid out one after another. Variable 1 starts after 3 entries × 1 byte = 3,
    // and the file holds 3×1 + 3×2 = 9 bytes. Without VarStart or VarEnd keys, variable 1 covers
    // entries 0 to 2.
    FileData t = Read(ThreeEntries);
    EXPECT_TRUE(t.FormatLoaded());
    EXPECT_EQ(t.Offset(0), 0);
    EXPECT_EQ(t.Offset(1), 3);
    EXPECT_EQ(t.VarStart(1), 0);
    EXPECT_EQ(t.VarEnd(1), 2);
    EXPECT_EQ(t.FileSize(), 9u);
}

TEST(ReadFormat, LaterStartShrinksTheFileButKeepsTheEnd) {
    Lines lines = ThreeEntries;
    // Starting variable 1 at entry 1 stores only entries 1 and 2. That is 2 × 2 bytes, so the file
    // shrinks to 3 + 4 = 7 while the offset stays 3.
    lines.push_back("1VarStart=1");
    FileData t = Read(lines);
    EXPECT_EQ(t.VarEnd(1), 2);
    EXPECT_EQ(t.Offset(1), 3);
    EXPECT_EQ(t.FileSize(), 7u);
}

TEST(ReadFormat, KeysMatchInAnyCaseButNotWithBlanks) {
    // Keys in all lower or all upper case both match: 3 entries × 2 bytes = 6.
    FileData t = Read({"inputentrycount=3", "OUTPUTENTRYCOUNT=3", "varcount=1", "0size=2"});
    EXPECT_EQ(t.FileSize(), 6u);
    // "0Size = 1" does not count as the 0Size key, so the size is missing and reading throws.
    EXPECT_THROW(Read({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0Size = 1"}), Error);
}

TEST(ReadFormat, FirstOfDuplicateKeysWins) {
    // Had the later 0Size=1 been used, the file would be 2 bytes. 8 = 2 entries × 4 bytes shows
    // the first line counts.
    FileData t = Read({"InputEntrycount=2", "OutputEntrycount=2", "Varcount=1", "0Size=4", "0Size=1"});
    EXPECT_EQ(t.FileSize(), 8u);
}

// One malformed format: a test name, its lines and the exact error text expected.
struct MissingKeyCase {
    const char* name;
    Lines lines;
    const char* message;
};

class ReadFormatFailure : public testing::TestWithParam<MissingKeyCase> {};

TEST_P(ReadFormatFailure, GivesTheIntegerErrorAndLeavesTheTableEmpty) {
    FileData table;
    table.SetKind(1);
    try {
        table.ReadFormat(GetParam().lines, "x.def");
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // A failed read keeps no partial layout: the table reports no format and no variables.
    EXPECT_FALSE(table.FormatLoaded());
    EXPECT_EQ(table.Varcount(), 0);
}

// An absent, empty or misspelt key (Size0 for 0Size, or a line without '=') reads as an empty
// value, hence the quoted empty string in the message. The name field becomes each test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFormatFailure,
    testing::Values(
        MissingKeyCase{"SizeWrittenBackwards", {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "Size0=1"},
                       "'' is not a valid integer value"},
        MissingKeyCase{"EmptyCount", {"InputEntrycount=", "OutputEntrycount=3", "Varcount=1", "0Size=1"},
                       "'' is not a valid integer value"},
        MissingKeyCase{"NotANumber", {"InputEntrycount=3", "OutputEntrycount=three", "Varcount=1", "0Size=1"},
                       "'three' is not a valid integer value"},
        MissingKeyCase{"LineWithoutEquals", {"InputEntrycount", "OutputEntrycount=3", "Varcount=1", "0Size=1"},
                       "'' is not a valid integer value"}),
    [](const auto& info) { return info.param.name; });

// A format that parses but is out of bounds: the kind to read it as, its lines, and the key the
// error must name.
struct RefusedCase {
    const char* name;
    int kind;
    Lines lines;
    const char* key;
};

class ReadFormatRefusal : public testing::TestWithParam<RefusedCase> {};

// Formats that would make decoding or encoding leave the table's memory or the file are refused
// with a message that names the file and the key.
TEST_P(ReadFormatRefusal, NamesTheFileAndTheKey) {
    FileData table;
    table.SetKind(GetParam().kind);
    try {
        table.ReadFormat(GetParam().lines, "broken.def");
        FAIL() << "accepted";
    } catch (const Error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("broken.def"), std::string::npos) << message;
        // The key has to appear wrapped in double quotes, not merely somewhere in the text.
        EXPECT_NE(message.find(std::string("\"") + GetParam().key + "\""), std::string::npos) << message;
    }
    EXPECT_FALSE(table.FormatLoaded());
}

// Sizes 0 and 5 are refused, as are negative counts or starts, an end before its start, and group
// indices outside the group. The count cases include 2,000,000,000 × 2,000,000,000 entries over 50
// variables, and 65,536 entries × 4,000 variables = 262,144,000 values; both are refused on
// OutputEntrycount.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFormatRefusal,
    testing::Values(
        RefusedCase{"NegativeInput", 1, {"InputEntrycount=-1", "OutputEntrycount=3", "Varcount=1", "0Size=1"},
                    "InputEntrycount"},
        RefusedCase{"NegativeOutput", 1, {"InputEntrycount=3", "OutputEntrycount=-3", "Varcount=1", "0Size=1"},
                    "OutputEntrycount"},
        RefusedCase{"NegativeVarcount", 1, {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=-1"}, "Varcount"},
        RefusedCase{"EndBeforeStart", 1,
                    {"InputEntrycount=9", "OutputEntrycount=9", "Varcount=1", "0VarStart=5", "0VarEnd=2", "0Size=1"},
                    "0VarEnd"},
        RefusedCase{"NegativeStart", 1,
                    {"InputEntrycount=9", "OutputEntrycount=9", "Varcount=1", "0VarStart=-4", "0Size=1"},
                    "0VarStart"},
        RefusedCase{"SizeZero", 1, {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0Size=0"}, "0Size"},
        RefusedCase{"SizeFive", 1, {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0Size=5"}, "0Size"},
        RefusedCase{"VarArrayOutsideUnits", 1,
                    {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0VarArray=2", "0VarArrayIndex=0",
                     "0Size=1"},
                    "0VarArray"},
        RefusedCase{"IndexOutsideGroup", 0,
                    {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0VarArray=2", "0VarArrayIndex=2",
                     "0Size=1"},
                    "0VarArrayIndex"},
        // A group member whose neighbour is missing would read past the end of the file.
        RefusedCase{"GroupPastTheEnd", 0,
                    {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0VarArray=2", "0VarArrayIndex=0",
                     "0Size=2"},
                    "0VarArrayIndex"},
        RefusedCase{"HugeTable", 1,
                    {"InputEntrycount=2000000000", "OutputEntrycount=2000000000", "Varcount=50", "0Size=1"},
                    "OutputEntrycount"},
        // No entries, so no values; yet every per-variable array would take gigabytes.
        RefusedCase{"HugeVarcountWithoutEntries", 1,
                    {"InputEntrycount=0", "OutputEntrycount=0", "Varcount=2147483647"}, "Varcount"},
        RefusedCase{"HugeInputCount", 1,
                    {"InputEntrycount=2147483647", "OutputEntrycount=3", "Varcount=1", "0Size=1"}, "InputEntrycount"},
        RefusedCase{"TooManyValues", 1, {"InputEntrycount=65536", "OutputEntrycount=65536", "Varcount=4000"},
                    "OutputEntrycount"}),
    [](const auto& info) { return info.param.name; });

TEST(ReadFormat, InterleavedUnitsGroupsShareOneRun) {
    // A plain variable, then a pair stored entry by entry, then a plain one.
    FileData t = Read({"InputEntrycount=10", "OutputEntrycount=10", "Varcount=4", "0Size=1", "1VarArray=2",
                       "1VarArrayIndex=0", "1Size=2", "2VarArray=2", "2VarArrayIndex=1", "2Size=2", "3Size=1"},
                      KindUnits);
    // Variable 0 fills bytes 0 to 9. The pair then starts at 10, and its second member starts 2
    // bytes later at 12.
    EXPECT_EQ(t.Offset(1), 10);
    EXPECT_EQ(t.Offset(2), 12);
    // The pair takes 10 entries × (2 + 2) bytes = 40, so variable 3 starts at 10 + 40 = 50, and
    // its 10 bytes end the file at 60.
    EXPECT_EQ(t.Offset(3), 50);
    EXPECT_EQ(t.Position(1, 1), 14);  // entry 1 of the first member follows entry 0 of both
    EXPECT_EQ(t.Position(1, 2), 16);
    EXPECT_EQ(t.FileSize(), 60u);
}

TEST(ReadFormat, AGroupStartsAgainWhenTheIndexFallsBack) {
    FileData t = Read({"InputEntrycount=2", "OutputEntrycount=2", "Varcount=6",
                       "0VarArray=4", "0VarArrayIndex=0", "0Size=1", "1VarArray=4", "1VarArrayIndex=1", "1Size=1",
                       "2VarArray=4", "2VarArrayIndex=2", "2Size=1", "3VarArray=4", "3VarArrayIndex=3", "3Size=1",
                       "4VarArray=2", "4VarArrayIndex=0", "4Size=1", "5VarArray=2", "5VarArrayIndex=1", "5Size=1"},
                      KindUnits);
    // Variables 0 to 3 form one group of 1-byte members at offsets 0 to 3. When variable 4's index
    // drops back to 0, a new group begins.
    EXPECT_EQ(t.Offset(3), 3);
    EXPECT_EQ(t.Offset(4), 8);  // a new group after the four-member group's 8 bytes
    EXPECT_EQ(t.Offset(5), 9);
    // The second group adds 2 entries × 2 bytes = 4, so 8 + 4 = 12.
    EXPECT_EQ(t.FileSize(), 12u);
}

// The shipped format files describe the game's tables exactly.
TEST(FormatFiles, EveryKindHasTheGamesFileSize) {
    // Expected entry count, variable count and byte size for each kind, indexed by kind number.
    const struct {
        int entries, variables;
        uint32_t size;
    } expected[DatKindCount] = {{228, 59, 19876}, {130, 24, 5460}, {209, 7, 3135},  {517, 6, 3229},
                                {999, 14, 37962}, {61, 12, 1281},  {44, 10, 836},   {1144, 5, 10296},
                                {220, 3, 1320},   {65, 1, 260},    {189, 19, 4158}};
    // The single entries value must match both the input and the output entry count. Every
    // variable must also have a non-empty caption in the returned format lines.
    for (int k = 0; k < DatKindCount; ++k) {
        FileData table;
        // LoadFormatFile fills the table's layout and returns the lines, from which captions and
        // flag names are read.
        Lines lines = LoadFormatFile(table, k, test::ResourcesDir());
        EXPECT_EQ(table.OutputEntrycount(), expected[k].entries) << DatFileName(k);
        EXPECT_EQ(table.InputEntrycount(), expected[k].entries) << DatFileName(k);
        EXPECT_EQ(table.Varcount(), expected[k].variables) << DatFileName(k);
        EXPECT_EQ(table.FileSize(), expected[k].size) << DatFileName(k);
        for (int v = 0; v < table.Varcount(); ++v)
            EXPECT_FALSE(VariableCaption(lines, v).empty()) << DatFileName(k) << " variable " << v;
    }
}

TEST(FormatFiles, UnitsLayoutMatchesTheGame) {
    FileData units;
    Lines lines = LoadFormatFile(units, KindUnits, test::ResourcesDir());
    // Placement box width and height are stored as pairs, as are the addon positions of buildings.
    EXPECT_EQ(units.Offset(37), units.Offset(36) + 2);
    EXPECT_EQ(units.Position(1, 36), units.Offset(36) + 4);
    EXPECT_EQ(units.Offset(38), units.Offset(36) + 228 * 4);
    EXPECT_EQ(units.VarStart(38), 106);
    // Variables 40 to 43 are a group of four 2-byte members. So 41 is at +2, 43 at +6, and the
    // group spans 228 × 8 bytes before 44.
    EXPECT_EQ(units.Offset(41), units.Offset(40) + 2);
    EXPECT_EQ(units.Offset(43), units.Offset(40) + 6);
    EXPECT_EQ(units.Offset(44), units.Offset(40) + 228 * 8);
    // Flag names are read per variable from the format lines. There are 32 for variable 22, 16 for
    // variable 58 and 8 for variable 49.
    Lines flags = VariableFlagNames(lines, 22);
    ASSERT_EQ(flags.size(), 32u);
    EXPECT_EQ(flags[0], "Building");
    EXPECT_EQ(flags[10], "2 Units in 1 Egg");
    EXPECT_EQ(VariableFlagNames(lines, 58).size(), 16u);
    EXPECT_EQ(VariableFlagNames(lines, 49).size(), 8u);
    EXPECT_EQ(VariableCaption(lines, 8), "Hit points (x256)");
}

}  // namespace
}  // namespace ostrel
