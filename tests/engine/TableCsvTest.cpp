/*
 * Checks that DAT table values survive a trip through CSV text and that faulty text is refused.
 * Each test starts from Table() and either writes text with TableCsvHeader and TableCsvLine or
 * loads it with LoadTableCsv. Loading finds columns by caption, so their order is free, and a
 * repeated caption takes the next variable of that name. A fault throws an Error naming line and
 * column, and the test then checks that the table's values are unchanged.
 */
#include <gtest/gtest.h>

#include "tools/Compare.h"
#include "tools/TableCsv.h"
#include "util/Error.h"

namespace ostrel {
namespace {

// Three entries; two variables share the caption "Unknown", one holds a comma in its caption and
// belongs to entries 1 and 2 only.
const Lines Format = {"InputEntrycount=3", "OutputEntrycount=3", "Varcount=4",  "0Size=1", "0Name=Unknown",
                      "1Size=2",           "1Name=Width, height", "1VarStart=1", "2Size=1", "2Name=Unknown",
                      "3Size=4",           "3Name=Flags:a,b"};

// Every value is set to 0 first, so any value that loading does not set reads 0 in the checks.
FileData Table() {
    FileData table = PrivateTable(3, Format);
    for (int e = 0; e < 3; ++e)
        for (int v = 0; v < 4; ++v) table.SetValue(e, v, 0);
    return table;
}

TEST(TableCsv, WrittenTextReadsBackToTheSameValues) {
    FileData table = Table();
    table.SetValue(1, 1, 65535);
    table.SetValue(2, 3, -1);
    table.SetValue(0, 2, 7);
    // The header quotes "Width, height" for its comma and shows "Flags:a,b" as "Flags". Each line
    // gives the entry number, then the variables in Format's order, so the 4-byte -1 comes out
    // unsigned as 4294967295.
    std::string text = TableCsvHeader(Format, 4) + "\n";
    for (int e = 0; e < 3; ++e) text += TableCsvLine(table, e) + "\n";
    EXPECT_EQ(text, "entry,Unknown,\"Width, height\",Unknown,Flags\n0,0,0,7,0\n1,0,65535,0,0\n2,0,0,0,4294967295\n");
    FileData back = Table();
    // LoadTableCsv returns how many entry lines it loaded, three here.
    EXPECT_EQ(LoadTableCsv(back, Format, text), 3);
    for (int e = 0; e < 3; ++e)
        for (int v = 0; v < 4; ++v) EXPECT_EQ(back.Value(e, v), table.Value(e, v)) << e << "/" << v;
}

TEST(TableCsv, ColumnsMayComeInAnyOrderAndRepeatedCaptionsInTurn) {
    FileData table = Table();
    // The first "Unknown" column fills variable 0 and the second fills variable 2. Flags takes -2,
    // which reads back as 0xFFFFFFFE in its 4 bytes. Only entry 2 is named, so entry 0 keeps its
    // 0.
    LoadTableCsv(table, Format, "entry,Unknown,Flags,Unknown\n2,1,-2,3\n");
    EXPECT_EQ(table.Value(2, 0), 1);
    EXPECT_EQ(table.Value(2, 2), 3);
    EXPECT_EQ(static_cast<uint32_t>(table.Value(2, 3)), 0xFFFFFFFEu);
    EXPECT_EQ(table.Value(0, 0), 0);
}

// As spreadsheets save it: "entry" in any column, a byte-order mark in front, Windows line ends.
TEST(TableCsv, TheEntryColumnMayStandAnywhereBehindAByteOrderMark) {
    // In all three forms, entry 1 gets 5 for Unknown (variable 0) and 6 for Flags (variable 3).
    // The third form also quotes its captions and puts "entry" last.
    const char* texts[] = {
        "Unknown,entry,Flags\n5,1,6\n",
        "\xEF\xBB\xBFUnknown,entry,Flags\r\n5,1,6\r\n",
        "\xEF\xBB\xBF\"Flags\",Unknown,\"entry\"\n6,5,1\n",
    };
    for (const char* text : texts) {
        FileData table = Table();
        EXPECT_EQ(LoadTableCsv(table, Format, text), 1) << text;
        EXPECT_EQ(table.Value(1, 0), 5) << text;
        EXPECT_EQ(table.Value(1, 3), 6) << text;
        EXPECT_EQ(table.Value(0, 0), 0) << text;
    }
}

TEST(TableCsv, FaultsNameLineAndColumnAndChangeNothing) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "line 1: the text is empty; it needs a header line \"entry,...\""},
        {"entry,Unknown,Unknown,Unknown\n", "line 1, column 4: \"Unknown\" is named more often than the table has it"},
        {"entry,Flags\n0,1\n1,\"2\n", "line 3, column 2: a quote that is never closed"},
        {"entry,\"Width, height\"\r\n\"1\",\"70\"\r\n\r\n2,x\r\n", "line 4, column 2: \"x\" is not a whole number (Width, height)"},
        {"entry,Unknown\n1,\"2\"3\n", "line 2, column 2: text after the closing quote"},
        {"entry,Unknown\n1,-129\n", "line 2, column 2: -129 does not fit Unknown (1 byte: -128 to 255)"},
        {"entry,Flags\n1,4294967296\n", "line 2, column 2: 4294967296 does not fit Flags (4 bytes: -2147483648 to 4294967295)"},
        {"entry,\"Width, height\"\n0,5\n",
         "line 2, column 2: entry 0 has no value of Width, height (only entries 1 to 2 have it); it can only be 0"},
        {"entry,Unknown\n-1,0\n", "line 2, column 1: entry -1 does not exist: sprites has entries 0 to 2"},
        {"Unknown,entry\n0,x\n", "line 2, column 2: \"x\" is not an entry number"},
        {"Unknown,Flags\n0,1\n", "line 1: no column is named \"entry\""},
        {"entry,Unknown,entry\n0,1,0\n", "line 1: two columns are named \"entry\""},
        {"\xEF\xBB\xBF\xEF\xBB\xBFentry,Unknown\n0,1\n", "line 1: no column is named \"entry\""},  // one mark only
    };
    for (const Case& c : cases) {
        FileData table = Table();
        table.SetValue(1, 0, 9);
        try {
            LoadTableCsv(table, Format, c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(table.Value(1, 0), 9) << c.text;
        EXPECT_EQ(table.Value(1, 1), 0) << c.text;
    }
}

}  // namespace
}  // namespace ostrel
