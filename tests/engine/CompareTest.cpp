/*
 * Tests the table comparison and merge functions on private tables built from the real format
 * files. It covers number formatting, the rows and difference count CompareTables gives for
 * differing cells and flag bits, MergedValue's choice for each source, and MergeTables with a
 * fixed source and with asked questions. The Comparing fixture zeroes two sides and a defaults
 * table of one kind and lists captions for its entries, so each test sets only the cells it needs.
 * A last check shows that a PrivateCopy can be changed without changing its source.
 */
#include <gtest/gtest.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"
#include "tools/Compare.h"

namespace ostrel {
namespace {

using Row = CompareRow;

}  // namespace

// Lets gtest print a row's type, caption, texts and entry/variable/bit position when an
// expectation fails. It sits in ostrel, beside CompareRow, so gtest finds it.
void PrintTo(const CompareRow& row, std::ostream* out) {
    *out << "{" << static_cast<int>(row.Type) << " \"" << row.Caption << "\" " << row.File1 << " " << row.File2 << " "
         << row.Entry << "/" << row.Variable << "/" << row.Bit << "}";
}

namespace {

// Short names for the row types the expected rows use; an empty separator row is written as {}.
constexpr auto Header = CompareRowType::Header;
constexpr auto Property = CompareRowType::Property;

// Two private tables of a kind with the real format, every value 0, and an entry list
// "<kind> e" that is `listed` lines long.
class Comparing : public testing::Test {
protected:
    // listed < 0 captions every output entry. A smaller count leaves later entries unlisted, so
    // they are headed by number only.
    void Use(int kind, int listed = -1) {
        captions.Kind = kind;
        captions.FormatLines = LoadLines(test::ResourcesDir() + "Formats/" + DatFileName(kind) + ".def");
        file1 = PrivateTable(kind, captions.FormatLines);
        file2 = PrivateTable(kind, captions.FormatLines);
        defaults = PrivateTable(kind, captions.FormatLines);
        const int count = file1.OutputEntrycount();
        // All three tables start at zero, so a test's SetValue calls are the only differences
        // between the sides and from the defaults.
        std::fill_n(file1.Values(), count * file1.Varcount(), 0);
        std::fill_n(file2.Values(), count * file2.Varcount(), 0);
        std::fill_n(defaults.Values(), count * defaults.Varcount(), 0);
        captions.EntryList.clear();
        for (int e = 0; e < (listed < 0 ? count : listed); ++e)
            captions.EntryList.push_back(DatFileName(kind) + " " + std::to_string(e));
    }
    std::vector<Row> Compare() {
        std::vector<Row> rows;
        // Returns the number of differing cells. A flag word counts once however many of its bits
        // differ.
        differences = CompareTables(file1, file2, captions, rows);
        return rows;
    }

    CompareCaptions captions;
    FileData file1, file2, defaults;
    size_t differences = 0;
};

TEST(CompareNumbers, GeneralFormatWithFifteenDigits) {
    struct Case {
        double value;
        char separator;
        const char* text;
    } cases[] = {
        {2560.0 / 256, '.', "10"}, {384.0 / 256, '.', "1.5"}, {384.0 / 256, ',', "1,5"}, {1.0 / 3, '.', "0.333333333333333"},
        {-3.0 / 2, '.', "-1.5"}, {0, '.', "0"}, {4294967295.0 / 16, '.', "268435455.9375"},
    };
    // Up to fifteen significant digits, with trailing zeros dropped and the given separator: 1/3
    // gives 0.333333333333333 and 4294967295/16 gives exactly 268435455.9375.
    for (const Case& c : cases) EXPECT_EQ(GeneralNumberText(c.value, c.separator), c.text) << c.value;
}

TEST_F(Comparing, IdenticalTablesGiveNoRows) {
    Use(KindUnits);
    EXPECT_TRUE(Compare().empty());
    EXPECT_EQ(differences, 0u);
}

// Entry 3 has two differing cells and entry 7 one, so differences is 3. Each entry is headed by
// its number and list caption, and one empty row separates the two entries.
TEST_F(Comparing, TwoEntriesAreSeparatedByOneEmptyRow) {
    Use(KindWeapons);
    file1.SetValue(3, 14, 20);
    file2.SetValue(3, 14, 25);
    file2.SetValue(3, 16, 30);
    file1.SetValue(7, 0, 1);
    const std::vector<Row> expected = {
        {Header, "Entry #3:weapons 3", "", "", 3, -1, -1},
        {Property, "Damage amount", "20", "25", 3, 14, -1},
        {Property, "Cooldown", "0", "30", 3, 16, -1},
        {},
        {Header, "Entry #7:weapons 7", "", "", 7, -1, -1},
        {Property, "Label (stat_txt)", "1", "0", 7, 0, -1},
    };
    EXPECT_EQ(Compare(), expected);
    EXPECT_EQ(differences, 3u);
}

// A flag word yields one property row per differing bit, captioned by its flag name or "Bit n",
// with 1 or 0 for each side and the bit index in Bit.
TEST_F(Comparing, FlagVariablesGiveOneRowPerDifferingBit) {
    struct Case {
        int kind, variable;
        int32_t x, y;
        std::vector<Row> rows;  // the property rows
    } cases[] = {
        // bits 0 and 5 of the movement flags
        {KindUnits, 10, 0x01, 0x20,
         {{Property, "0x01", "1", "0", 0, 10, 0}, {Property, "0x20", "0", "1", 0, 10, 5}}},
        // the flag list of the target flags names nine bits
        {KindWeapons, 3, 0x1000, 0x0002,
         {{Property, "Ground", "0", "1", 0, 3, 1}, {Property, "Bit 12", "1", "0", 0, 3, 12}}},
        // a name with blanks, quoted in the format file, and the top bit of a four-byte flag word
        {KindUnits, 22, static_cast<int32_t>(0x80000000u), 0x08,
         {{Property, "Resource Miner", "0", "1", 0, 22, 3}, {Property, "Produces Units(?)", "1", "0", 0, 22, 31}}},
    };
    for (const Case& c : cases) {
        Use(c.kind);
        file1.SetValue(0, c.variable, c.x);
        file2.SetValue(0, c.variable, c.y);
        std::vector<Row> rows = Compare();
        // One header row plus the expected bit rows.
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        EXPECT_EQ(rows[0].Caption, DatFileName(c.kind) == "units" ? "Entry #0:units 0" : "Entry #0:weapons 0");
        EXPECT_EQ(std::vector<Row>(rows.begin() + 1, rows.end()), c.rows) << c.kind << "/" << c.variable;
        EXPECT_EQ(differences, 1u);
    }
}

// The captions name the stored unit ("Hit points (x256)", "Build time (frames)"): the rows show
// the stored numbers, as dump writes them.
TEST_F(Comparing, ValuesAreShownInTheUnitTheirCaptionNames) {
    struct Case {
        int kind, variable;
        int32_t x, y;
        const char *caption, *text1, *text2;
    } cases[] = {
        {KindUnits, 8, 2560, 384, "Hit points (x256)", "2560", "384"},
        {KindUnits, 47, 300, 360, "Build time (frames)", "300", "360"},
        {KindUnits, 51, 3, 4, "Supply required (halves)", "3", "4"},
        {KindUpgrades, 4, 1500, 0, "Time (frames)", "1500", "0"},
        {KindTechdata, 2, 1200, 1800, "Research time (frames)", "1200", "1800"},
        {KindWeapons, 5, 32, 8, "Maximum range", "32", "8"},
        {KindImages, 0, -1, 5, "GRP file (images.tbl)", "4294967295", "5"},  // four-byte values as the file holds them
    };
    for (const Case& c : cases) {
        Use(c.kind);
        file1.SetValue(2, c.variable, c.x);
        file2.SetValue(2, c.variable, c.y);
        std::vector<Row> rows = Compare();
        // Only entry 2 differs, which gives a header and one property row.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].Caption, c.caption);
        EXPECT_EQ(rows[1].File1, c.text1) << c.x;
        EXPECT_EQ(rows[1].File2, c.text2) << c.y;
    }
}

TEST_F(Comparing, AnEntryBeyondTheEntryListIsCaptionedByItsNumber) {
    // Three captions are listed, so entry 2 keeps its caption and entry 3 is headed by its number
    // alone. Rows 0–1, the empty row 2 and rows 3–4 make five.
    Use(KindUnits, 3);
    file1.SetValue(2, 7, 1);
    file1.SetValue(3, 7, 1);
    std::vector<Row> rows = Compare();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Caption, "Entry #2:units 2");
    EXPECT_EQ(rows[3].Caption, "Entry #3");
}

TEST(MergeSources, WhichValueADifferingCellKeeps) {
    struct Case {
        MergeSource source;
        int32_t x, y, d, merged;
    } cases[] = {
        {MergeSource::File1, 5, 7, 0, 5},  // both custom: File 1's
        {MergeSource::File1, 0, 7, 0, 7},  // File 1 holds the default: File 2's
        {MergeSource::File2, 5, 7, 0, 7},
        {MergeSource::File2, 5, 0, 0, 5},
        {MergeSource::Default, 5, 7, 0, 0},
        {MergeSource::Default, 5, 0, 0, 0},  // even where only one file differs from the default
    };
    // For File1 or File2, the named file's value wins unless it equals the default, in which case
    // the other file's value is kept. Default takes d in both cases shown.
    for (const Case& c : cases)
        EXPECT_EQ(MergedValue(c.source, c.x, c.y, c.d), c.merged) << static_cast<int>(c.source) << " " << c.x << " " << c.y;
}

TEST_F(Comparing, MergeKeepsAgreeingCellsAndChoosesTheDifferingOnes) {
    Use(KindUpgrades);
    // Variable 0 agrees in every entry (100 + e), so entry 30 must keep 130 whichever source is
    // used.
    for (int e = 0; e < file1.OutputEntrycount(); ++e) file1.SetValue(e, 0, 100 + e), file2.SetValue(e, 0, 100 + e);
    file1.SetValue(4, 2, 50);   // File 1 custom, File 2 default
    file2.SetValue(5, 2, 60);   // File 2 custom, File 1 default
    file1.SetValue(6, 2, 70);   // both custom
    file2.SetValue(6, 2, 80);
    defaults.SetValue(4, 2, 1);  // ... except here, where File 2 holds something else than the default
    struct Case {
        MergeSource source;
        int32_t at4, at5, at6;
    } cases[] = {
        {MergeSource::File1, 50, 60, 70},
        {MergeSource::File2, 0, 60, 80},
        {MergeSource::Default, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Row> rows;
        size_t count = 0;
        FileData merged = MergeTables(file1, file2, defaults, captions, c.source, {}, rows, count);
        // Three cells differ, whatever the source.
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(merged.Value(4, 2), c.at4);
        EXPECT_EQ(merged.Value(5, 2), c.at5);
        EXPECT_EQ(merged.Value(6, 2), c.at6);
        EXPECT_EQ(merged.Value(30, 0), 130);  // an agreeing cell
        EXPECT_EQ(file1.Value(5, 2), 0);      // the sides stay as they were
    }
}

TEST_F(Comparing, MergeQuestionIsAskedOncePerVariableWithTheRowsNumbers) {
    Use(KindUnits);
    // Questions follow row order: entry 1's hit points, then its flag word, then entry 2's hit
    // points. The flag word is asked once, on its last differing bit, with that bit's values 1, 0
    // and 1. rowsSoFar includes the asked row: 2 is header and hit points, 4 adds both bit rows,
    // and 7 adds the empty row, the next header and its row. File 2's -1 is passed as 4294967295.
    file1.SetValue(1, 10, 0x21);  // bits 0 and 5 differ: one question, on bit 5
    file2.SetValue(1, 10, 0x00);
    defaults.SetValue(1, 10, 0x20);
    file1.SetValue(1, 8, 2560);
    file2.SetValue(1, 8, 2816);
    defaults.SetValue(1, 8, 512);
    file1.SetValue(2, 8, 0);
    file2.SetValue(2, 8, -1);
    defaults.SetValue(2, 8, 512);
    struct Asked {
        std::string caption;
        double file1, file2, defaultNumber;
        size_t rowsSoFar;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked;
    std::vector<MergeSource> answers = {MergeSource::Default, MergeSource::File2, MergeSource::File1};
    std::vector<Row> rows;
    size_t count = 0;
    FileData merged = MergeTables(file1, file2, defaults, captions, MergeSource::Ask,
                                  [&](const Row& row, double a, double b, double d, const std::vector<Row>& soFar) {
                                      asked.push_back({row.Caption, a, b, d, soFar.size()});
                                      MergeSource answer = answers.front();
                                      answers.erase(answers.begin());
                                      return answer;
                                  },
                                  rows, count);
    const std::vector<Asked> expected = {
        {"Hit points (x256)", 2560, 2816, 512, 2},
        {"0x20", 1, 0, 1, 4},
        {"Hit points (x256)", 0, 4294967295.0, 512, 7},
    };
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(merged.Value(1, 8), 512);  // Default
    EXPECT_EQ(merged.Value(1, 10), 0);   // File2 decides the whole flag word
    EXPECT_EQ(merged.Value(2, 8), 0);    // File1
}

TEST(PrivateTables, ACopyHasValuesOfItsOwn) {
    Lines format = {"InputEntrycount=2", "OutputEntrycount=2", "Varcount=1", "0Size=1"};
    // The four format lines make a two-entry table with one one-byte variable. After the
    // PrivateCopy is changed, the source and a plain copy of it both still read 9.
    FileData source = PrivateTable(KindMapdata, format);
    source.SetValue(1, 0, 9);
    FileData shallow = source;
    FileData copy = PrivateCopy(source, format);
    copy.SetValue(1, 0, 4);
    EXPECT_EQ(source.Value(1, 0), 9);
    EXPECT_EQ(shallow.Value(1, 0), 9);
    EXPECT_EQ(copy.Value(1, 0), 4);
}

}  // namespace
}  // namespace ostrel
