/*
 * Tests the mod check, which reports each value in the loaded .dat tables that points past its
 * target table, string table, icon graphic or list. When archives are present, it also reports
 * each graphic they lack. A value equal to a target's entry count means none where that target has
 * a none value. Errors come before warnings, and each finding names its table, entry, field and
 * the control that shows it. The file also covers the CSV export and the question asked before
 * files are written when the check finds errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "dat/FormatFiles.h"
#include "strings/Tbl.h"
#include "support/LoadedWorkspace.h"
#include "support/DocumentSetup.h"
#include "tools/ModCheck.h"
#include "tools/ModCheckRules.h"
#include "workspace/ModCheckInput.h"

namespace ostrel {
namespace {

// A command-icon graphic header of `count` frames (all the check reads of it).
Bytes IconsOf(int count) {
    // The header is six bytes plus eight for each frame, and the frame count sits little-endian in
    // the first two bytes. IconsOf(4) is 38 bytes starting 4, 0.
    Bytes bytes(6 + 8 * static_cast<size_t>(count), 0);
    bytes[0] = static_cast<uint8_t>(count & 0xFF);
    bytes[1] = static_cast<uint8_t>(count >> 8);
    return bytes;
}

void SetStrings(test::LoadedWorkspace& w, int tbl, const Lines& texts) {
    // Replaces the game's string table tbl with one built from texts, which the check then counts.
    test::SetGameFile(w.ws, tbl, MakeTbl(texts));
}

std::vector<std::string> FindingLines(const std::vector<ModFinding>& findings) {
    std::vector<std::string> lines;
    for (const ModFinding& f : findings) lines.push_back(FindingLine(f));
    return lines;
}

struct CheckCase {
    const char* name;
    std::function<void(test::LoadedWorkspace&)> setup;
    std::vector<std::string> expected;  // FindingLine of every finding, in order
};

class ModCheckCases : public testing::TestWithParam<CheckCase> {};

TEST_P(ModCheckCases, FindsExactlyTheBrokenReferences) {
    const CheckCase& c = GetParam();
    test::LoadedWorkspace w;
    if (c.setup) c.setup(w);
    // With no setup, the workspace stays as loaded. The findings must match the expected lines in
    // count, text and order.
    EXPECT_EQ(FindingLines(CheckOpenTables(w.ws)), c.expected);
}

const CheckCase CheckCases[] = {
    {"ZeroTablesAreClean", nullptr, {}},
    {"WeaponPastTheTable",
     [](auto& w) { w.Table(KindUnits).SetValue(3, 17, 200); },
     {"error: units.dat 3 (units 3): Ground weapon 200: weapons.dat has 130 entries (0-129, 130 = none)"}},
    {"NoneValuesAreNotReported",
     [](auto& w) {
         w.Table(KindUnits).SetValue(0, 17, 130);   // no ground weapon
         w.Table(KindUnits).SetValue(0, 1, 228);    // no subunit
         w.Table(KindOrders).SetValue(0, 13, 130);  // no targeting weapon
         w.Table(KindWeapons).SetValue(0, 6, 61);   // no upgrade
     },
     {}},
    {"OneMorePastNoneIsReported",
     [](auto& w) { w.Table(KindUnits).SetValue(7, 1, 229); },
     {"error: units.dat 7 (units 7): Subunit 1 229: units.dat has 228 entries (0-227, 228 = none)"}},
    {"ValuesOutsideAVariablesEntriesAreNotLooked",
     [](auto& w) {
         w.Table(KindUnits).SetValue(5, 3, 999);    // infestation is stored for 106..201 only
         // Entry 106 is stored, so its 300 is checked and reported, while entry 5's 999 is not.
         w.Table(KindUnits).SetValue(106, 3, 300);
     },
     {"error: units.dat 106 (units 106): Infestation 300: units.dat has 228 entries (0-227, 228 = none)"}},
    {"FieldBytesOnly",
     // A one-byte weapon field keeps the low byte: 256 + 5 is weapon 5.
     [](auto& w) { w.Table(KindUnits).SetValue(0, 19, 261); },
     {}},
    {"StringsFromOneWithNone",
     [](auto& w) {
         // stat_txt has 3 strings numbered 1 to 3. Weapon 0's label 3 passes, while label 4 and
         // target error message 9 fail.
         SetStrings(w, TblStatTxt, {"a", "b", "c"});
         w.Table(KindWeapons).SetValue(0, 0, 3);
         w.Table(KindWeapons).SetValue(1, 0, 4);
         w.Table(KindWeapons).SetValue(2, 22, 9);
     },
     {"error: weapons.dat 1 (weapons 1): Label (stat_txt) 4: stat_txt.tbl has 3 strings (1-3, 0 = none)",
      "error: weapons.dat 2 (weapons 2): Target error message (stat_txt) 9: stat_txt.tbl has 3 strings (1-3, 0 = none)"}},
    {"StringsFromZeroWithoutNone",
     [](auto& w) {
         // mapdata.tbl counts from 0 and has no none value, so with two strings, 1 passes and 2
         // fails.
         SetStrings(w, TblMapdata, {"x", "y"});
         w.Table(KindMapdata).SetValue(1, 0, 1);
         w.Table(KindMapdata).SetValue(2, 0, 2);
     },
     {"error: mapdata.dat 2 (mapdata 2): Mission folder (mapdata.tbl) 2: mapdata.tbl has 2 strings (0-1)"}},
    {"EmptyStringTablesAndIconsAreStandIns",
     [](auto& w) {
         // Values past an empty string table or a graphic of zero icons are not reported.
         SetStrings(w, TblMapdata, {});
         test::SetGameFile(w.ws, CustomIconsFile, IconsOf(0));
         w.Table(KindMapdata).SetValue(1, 0, 3);
         w.Table(KindWeapons).SetValue(1, 23, 4);
     },
     {}},
    {"IconsOfTheGraphicInUse",
     [](auto& w) {
         // Four frames mean icons 0 to 3, so 3 passes and 4 fails.
         test::SetGameFile(w.ws, CustomIconsFile, IconsOf(4));
         w.Table(KindWeapons).SetValue(0, 23, 3);
         w.Table(KindWeapons).SetValue(1, 23, 4);
         w.Table(KindOrders).SetValue(0, 16, 0xFFFF);  // an order that highlights no icon
     },
     {"error: weapons.dat 1 (weapons 1): Icon 4: cmdicons.grp has 4 icons (0-3)"}},
    {"SelectionCircleWithinTheImages",
     [](auto& w) { w.Table(KindSprites).SetValue(130, 4, 19); },
     {}},
    {"UnusedFieldsAreWarnings",
     [](auto& w) { w.Table(KindWeapons).SetValue(4, 2, 200); },
     {"warning: weapons.dat 4 (weapons 4): Unused (techdata) 200: techdata.dat has 44 entries (0-43, 44 = none)"}},
    {"UndefinedFlagBitsAreWarnings",
     [](auto& w) { w.Table(KindWeapons).SetValue(2, 3, 0x1001); },
     {"warning: weapons.dat 2 (weapons 2): Target flags 0x1001: bits the game does not define are set (0x1000; "
      "the flags are 0x1FF)"}},
    {"ValuesOutsideAListAreWarningsAfterErrors",
     [](auto& w) {
         // The list has four lines, for values 0 to 3, so 7 is a warning and 3 passes. The flingy
         // error on entry 1 is listed before the warning on entry 0.
         w.folder.Write("Data/UnitSize.txt", std::string("Independent\nSmall\nMedium\nLarge\n"));
         w.Table(KindUnits).SetValue(0, 26, 7);
         w.Table(KindUnits).SetValue(2, 26, 3);
         w.Table(KindUnits).SetValue(1, 0, 250);
     },
     {"error: units.dat 1 (units 1): Graphics (flingy) 250: flingy.dat has 209 entries (0-208, 209 = none)",
      "warning: units.dat 0 (units 0): Unit size 7: the list UnitSize has 4 values (0-3)"}},
    {"ATableNotLoadedIsNoTarget",
     [](auto& w) {
         // With weapons.dat not loaded, ground weapon 200 is not checked against it.
         w.Table(KindWeapons).SetLoaded(false);
         w.Table(KindUnits).SetValue(0, 17, 200);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Check, ModCheckCases, testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives a kind's table another entry count, as a table that is not the game's may have.
void SetEntryCount(test::LoadedWorkspace& w, int kind, int count) {
    // Copies the kind's format lines and rewrites the number after '=' on both entry-count lines,
    // so that InputEntrycount=130 becomes InputEntrycount=256. It then reloads the table's format
    // and marks the table loaded.
    Lines format = w.ws.FormatLines[static_cast<size_t>(kind)];
    for (std::string& line : format)
        if (line.starts_with("InputEntrycount=") || line.starts_with("OutputEntrycount="))
            line = line.substr(0, line.find('=') + 1) + std::to_string(count);
    w.Table(kind).ReadFormat(format);
    w.Table(kind).SetLoaded(true);
}

TEST(ModCheck, LargerTablesAcceptTheirEntries) {
    // A table with more entries than the game's (as extended tables have) takes references to them.
    test::LoadedWorkspace w;
    SetEntryCount(w, KindWeapons, 256);
    // 200 lies within 256 entries, so it is no finding.
    w.Table(KindUnits).SetValue(0, 17, 200);
    w.Table(KindUnits).SetValue(1, 17, 256);  // none of the larger table
    EXPECT_EQ(FindingLines(CheckOpenTables(w.ws)), std::vector<std::string>{});
}

TEST(ModCheck, SelectionCircleNeedsItsImage) {
    // With fewer images than the circles need, circle 0 lands past the end.
    test::LoadedWorkspace w;
    SetEntryCount(w, KindImages, 565);
    // With 565 images, circle 4 maps to image 565. That equals the count, so the image is past the
    // end.
    w.Table(KindSprites).SetValue(200, 4, 4);
    std::vector<ModFinding> findings = CheckOpenTables(w.ws);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Text(), "Selection circle 4: its image 565 is past the end of images.dat (565 entries)");
    EXPECT_EQ(findings[0].Control, "SpriteSelCircle");
}

TEST(ModCheck, GraphicsTheArchivesLack) {
    test::LoadedWorkspace w;
    // images.tbl string 1 is the marine and string 2 the lost graphic. Image 0 uses string 1,
    // while images 1 and 2 both use string 2.
    SetStrings(w, TblImages, {"terran\\marine.grp", "mod\\lost.grp"});
    w.Table(KindImages).SetValue(0, 0, 1);
    w.Table(KindImages).SetValue(1, 0, 2);
    w.Table(KindImages).SetValue(2, 0, 2);
    std::array<Lines, DatKindCount> names;
    // names holds an empty list for each kind. HasFile is replaced so that the test decides which
    // graphics exist and records every distinct name asked.
    ModCheckInput input = CheckInputOf(w.ws, names);
    std::set<std::string> asked;
    input.HasFile = [&](const std::string& name) {
        asked.insert(name);
        return name == "unit\\terran\\marine.grp";
    };
    EXPECT_EQ(FindingLines(CheckMod(input)),
              (std::vector<std::string>{
                  "error: images.dat 1 (images 1): GRP file (images.tbl) 2: unit\\mod\\lost.grp is in none of the archives",
                  "error: images.dat 2 (images 2): GRP file (images.tbl) 2: unit\\mod\\lost.grp is in none of the archives"}));
    // Each graphic is looked up once, however many images name it.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(ModCheck, WithoutArchivesNoGraphicIsLookedUp) {
    test::LoadedWorkspace w;
    SetStrings(w, TblImages, {"mod\\lost.grp"});
    w.Table(KindImages).SetValue(0, 0, 1);
    // The loaded workspace has no archives, so the lost graphic of image 0 yields no finding.
    EXPECT_TRUE(CheckOpenTables(w.ws).empty());
}

TEST(ModCheck, FindingsNameTheControlThatShowsThem) {
    test::LoadedWorkspace w;
    w.Table(KindUnits).SetValue(0, 12, 250);  // computer idle order, on the AI page
    std::vector<ModFinding> findings = CheckOpenTables(w.ws);
    ASSERT_EQ(findings.size(), 1u);
    // Variable 12 is shown by UnitAICompIdle on unit page 5.
    EXPECT_EQ(findings[0].Control, "UnitAICompIdle");
    EXPECT_EQ(findings[0].UnitPage, 5);
}

TEST(ModCheck, EveryReferenceOfTheIssueListIsKnown) {
    // The references a mod most often breaks, each read off the pages.
    const std::set<std::pair<int, int>> expected = {
        {KindUnits, 0},   {KindUnits, 1},    {KindUnits, 2},    {KindUnits, 3},    {KindUnits, 4},
        {KindUnits, 12},  {KindUnits, 17},   {KindUnits, 19},   {KindUnits, 25},   {KindUnits, 29},
        {KindUnits, 44},  {KindWeapons, 0},  {KindWeapons, 1},  {KindWeapons, 6},  {KindWeapons, 22},
        {KindWeapons, 23}, {KindFlingy, 0},  {KindSprites, 0},  {KindSprites, 4},  {KindImages, 0},
        {KindImages, 7},  {KindImages, 8},   {KindImages, 13},  {KindOrders, 13},  {KindOrders, 14},
        {KindOrders, 15}, {KindOrders, 16},  {KindUpgrades, 7}, {KindTechdata, 5}, {KindSfxdata, 0},
        {KindPortdata, 0}, {KindMapdata, 0},
    };
    // Each expected pair must be among the rules, and rules beyond the list are allowed.
    std::set<std::pair<int, int>> known;
    for (const ReferenceRule& rule : ReferenceRules()) known.insert({rule.Kind, rule.Variable});
    for (const auto& reference : expected)
        EXPECT_TRUE(known.count(reference)) << "kind " << reference.first << " variable " << reference.second;
}

TEST(ModCheck, CsvQuotesItsFields) {
    // The name holds a comma, so the CSV quotes it and leaves the other fields bare. Severity is
    // in lower case, and the table appears as its file name.
    ModFinding f{FindingSeverity::Warning, KindUnits, 2, "Ghost, Hero", 26, "Unit size", "UnitSize", 0, 7,
                 "the list UnitSize has 4 values (0-3)"};
    EXPECT_EQ(FindingsCsv({f}),
              "severity,table,entry,name,field,value,problem\n"
              "warning,units.dat,2,\"Ghost, Hero\",Unit size,7,the list UnitSize has 4 values (0-3)\n");
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

TEST(ModCheckBeforeWriting, AsksOnceWhenTheCheckFindsErrors) {
    struct Case {
        bool broken;
        std::optional<Button> answer;
        bool writes;
        size_t questions;
    };
    const Case cases[] = {
        {false, std::nullopt, true, 0},     // nothing to ask about
        {true, ButtonYes, true, 1},
        {true, ButtonNo, false, 1},
        {true, std::nullopt, false, 1},     // nobody to answer: the safe answer writes nothing
    };
    // Each case starts from a fresh workspace and queues at most one answer. With nullopt, the
    // queue stays empty.
    for (const Case& c : cases) {
        test::LoadedWorkspace w;
        if (c.broken) {
            // Ground weapon 200 and value 201 on variable 19 are the two errors the question
            // counts, and the first is the one it quotes. Size 9 only adds a warning.
            w.Table(KindUnits).SetValue(0, 17, 200);
            w.Table(KindUnits).SetValue(1, 19, 201);
            w.Table(KindUnits).SetValue(2, 26, 9);  // a warning alone would not be asked about
        }
        if (c.answer) w.ui.answers.push_back(*c.answer);
        // Without errors the call returns true and asks nothing. Otherwise it returns the answer
        // given, and false when no answer is queued.
        EXPECT_EQ(ConfirmWritingDespiteErrors(w.ws), c.writes);
        ASSERT_EQ(w.ui.messages.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(w.ui.messages[0].text,
                      "File > Check Mod found 2 references that point nowhere; the game may show garbage or crash "
                      "where they are used. The first:\nerror: units.dat 0 (units 0): Ground weapon 200: weapons.dat "
                      "has 130 entries (0-129, 130 = none)\n\nWrite the files anyway?");
        }
    }
}

}  // namespace
}  // namespace ostrel
