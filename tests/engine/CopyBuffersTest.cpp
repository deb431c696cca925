/*
 * Checks the copy buffers held by FileData: a whole entry, one page of an entry, and a mixed paste
 * that lays copied pages over the copied entry. The fixture loads the units format and fills
 * entries 0 to 3 with e * 1000 + v, so each pasted value shows its source entry and variable.
 * Further tests show that copies of a FileData share values and buffers but not the file name, and
 * how an entry maps onto 32-bit record words.
 */
#include <gtest/gtest.h>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

class UnitsCopy : public testing::Test {
protected:
    void SetUp() override {
        LoadFormatFile(units, KindUnits, test::ResourcesDir());
        for (int e = 0; e < 4; ++e)
            for (int v = 0; v < units.Varcount(); ++v) units.SetValue(e, v, e * 1000 + v);
    }
    FileData units;
};

TEST_F(UnitsCopy, EntryCopyPastesEveryVariable) {
    units.CopyEntry(1);
    units.PasteEntry(3);
    for (int v = 0; v < units.Varcount(); ++v) EXPECT_EQ(units.Value(3, v), 1000 + v);
}

TEST_F(UnitsCopy, PageCopyPastesOnlyThatPagesVariables) {
    units.CopyPage(1, 2);  // "Sounds": 29..35
    units.PastePage(3, 2);
    for (int v = 0; v < units.Varcount(); ++v) {
        bool onPage = v >= 29 && v <= 35;
        EXPECT_EQ(units.Value(3, v), (onPage ? 1000 : 3000) + v) << v;
    }
}

// Variable 49 is split between page 0 and page 4, and each page copies only its own bits of the
// low byte. The page copies replace those parts of entry 2's full copy, so the mixed paste gives
// 0x05 | 0xA8 = 0xAD.
TEST_F(UnitsCopy, SharedGroupFlagsSplitBetweenBasicAndStarEdit) {
    units.SetValue(0, 49, 0x05);  // bits 0 and 2: page 0's part
    units.SetValue(1, 49, 0xA8);  // bits 3, 5, 7: page 4's part
    units.SetValue(2, 49, 0xFF);
    units.CopyEntry(2);
    units.CopyPage(0, 0);
    units.CopyPage(1, 4);
    units.PasteMixed(3);
    EXPECT_EQ(units.Value(3, 49), 0x05 | 0xA8);

    // Page 0 owns bits 0 to 2 and page 4 bits 3 to 7. After the first paste, the old high part
    // 0xF8 stays beside 0x05. After the second, 0xA8 replaces the high part and 0x05 stays. Bit 8
    // of 0x1FF survives neither paste.
    units.SetValue(3, 49, 0x1FF);  // only the lowest byte takes part
    units.PastePage(3, 0);
    EXPECT_EQ(units.Value(3, 49), 0xF8 | 0x05);
    units.PastePage(3, 4);
    EXPECT_EQ(units.Value(3, 49), 0xA8 | 0x05);
}

// Entry 0 supplies everything outside the AI Actions page. Variables 12 and 28 lie on that page
// and come from entry 2 (2012, 2028), while variable 8 keeps entry 0's value.
TEST_F(UnitsCopy, MixedCopyIsTheEntryWithTheCopiedPagesReplaced) {
    units.CopyEntry(0);
    units.CopyPage(2, 5);  // "AI Actions"
    units.PasteMixed(3);
    EXPECT_EQ(units.Value(3, 12), 2012);
    EXPECT_EQ(units.Value(3, 28), 2028);
    EXPECT_EQ(units.Value(3, 8), 8);
}

// Copy construction and assignment share the value store and the copy buffers, so a change through
// one object shows in the other. The file name belongs to each object alone.
TEST(FileDataCopies, ShareValuesAndCopyBuffers) {
    FileData original;
    LoadFormatFile(original, KindWeapons, test::ResourcesDir());
    original.SetFileName("a.dat");
    FileData copy = original;
    copy.SetValue(4, 14, 123);
    EXPECT_EQ(original.Value(4, 14), 123);
    original.CopyEntry(4);
    EXPECT_EQ(copy.EntryCopy()[14], 123);
    copy.SetFileName("b.dat");  // the file state is the copy's own
    EXPECT_EQ(original.FileName(), "a.dat");

    FileData assigned;
    assigned = original;
    assigned.SetValue(0, 0, 9);
    EXPECT_EQ(original.Value(0, 0), 9);
}

// EntryToRecord writes variable v into word v + 2 and leaves the first two words alone, so the
// 0xDEAD marker survives. Variable 58 lands in word 60 as 58 * 3 + 1 = 175. RecordToEntry reads
// the same layout back into entry 9.
TEST(FileDataCopies, RecordsCarryTheValuesFromWordTwo) {
    FileData units;
    LoadFormatFile(units, KindUnits, test::ResourcesDir());
    for (int v = 0; v < units.Varcount(); ++v) units.SetValue(7, v, v * 3 + 1);
    uint32_t record[61] = {};
    record[0] = 0xDEAD;
    units.EntryToRecord(7, record);
    EXPECT_EQ(record[0], 0xDEADu);
    EXPECT_EQ(record[2], 1u);
    EXPECT_EQ(record[60], 58u * 3 + 1);
    units.RecordToEntry(9, record);
    for (int v = 0; v < units.Varcount(); ++v) EXPECT_EQ(units.Value(9, v), v * 3 + 1);
}

}  // namespace
}  // namespace ostrel
