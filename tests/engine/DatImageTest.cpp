#include <gtest/gtest.h>

#include <random>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

FileData ThreeEntries() {
    FileData t;
    t.SetKind(KindWeapons);
    t.ReadFormat({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=2", "0Size=1", "1Size=2"});
    return t;
}

TEST(DatImage, DecodesLittleEndianRunsAndEncodesThemBack) {
    FileData t = ThreeEntries();
    Bytes image = {0x01, 0x02, 0x03, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00};
    t.Decode(image);
    const int expected[3][2] = {{1, 16}, {2, 32}, {3, 48}};
    for (int e = 0; e < 3; ++e)
        for (int v = 0; v < 2; ++v) EXPECT_EQ(t.Value(e, v), expected[e][v]) << e << "," << v;
    EXPECT_EQ(t.Encode(), image);
}

TEST(DatImage, ValuesAreZeroExtendedAndTruncatedOnWriting) {
    FileData t;
    t.SetKind(KindWeapons);
    t.ReadFormat({"InputEntrycount=1", "OutputEntrycount=1", "Varcount=3", "0Size=1", "1Size=2", "2Size=4"});
    t.Decode({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(t.Value(0, 0), 255);
    EXPECT_EQ(t.Value(0, 1), 65535);
    EXPECT_EQ(t.Value(0, 2), -1);
    t.SetValue(0, 0, 300);
    t.SetValue(0, 1, 0x12345);
    EXPECT_EQ(t.Encode(), (Bytes{44, 0x45, 0x23, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(DatImage, EntriesOutsideAVariablesRangeHoldZero) {
    FileData t;
    t.SetKind(KindSprites);
    t.ReadFormat({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=2", "0Size=1", "1VarStart=1", "1Size=1"});
    t.SetValue(0, 1, 99);
    t.Decode({1, 2, 3, 4, 5});
    EXPECT_EQ(t.Value(0, 1), 0);
    EXPECT_EQ(t.Value(1, 1), 4);
    EXPECT_EQ(t.Value(2, 1), 5);
    t.SetValue(0, 1, 77);  // not in the file, so not written
    EXPECT_EQ(t.Encode(), (Bytes{1, 2, 3, 4, 5}));
}

TEST(DatImage, ShortImageReadsMissingBytesAsZero) {
    FileData t = ThreeEntries();
    t.Decode({7, 8});
    EXPECT_EQ(t.Value(0, 0), 7);
    EXPECT_EQ(t.Value(1, 0), 8);
    EXPECT_EQ(t.Value(2, 0), 0);
    EXPECT_EQ(t.Value(2, 1), 0);
}

TEST(DatImage, BytesPastTheTableAreIgnored) {
    FileData t = ThreeEntries();
    t.Decode({1, 2, 3, 4, 0, 5, 0, 6, 0, 0xAA, 0xBB});
    EXPECT_EQ(t.Value(2, 1), 6);
    EXPECT_EQ(t.Encode().size(), 9u);
}

// For every real layout, any bytes survive a decode and encode unchanged.
TEST(DatImage, EveryKindRoundTripsRandomContent) {
    std::mt19937 random(12345);
    for (int k = 0; k < DatKindCount; ++k) {
        FileData t;
        LoadFormatFile(t, k, test::ResourcesDir());
        for (int round = 0; round < 3; ++round) {
            Bytes image(t.FileSize());
            for (auto& b : image) b = static_cast<uint8_t>(random());
            t.Decode(image);
            EXPECT_EQ(t.EncodedSize(), t.FileSize()) << DatFileName(k);
            EXPECT_EQ(t.Encode(), image) << DatFileName(k);
        }
    }
}

TEST(DatImage, UnitsInterleavedValuesLandEntryByEntry) {
    FileData units;
    LoadFormatFile(units, KindUnits, test::ResourcesDir());
    Bytes image(units.FileSize(), 0);
    int32_t at = units.Offset(36);
    image[static_cast<size_t>(at)] = 32;      // entry 0 width
    image[static_cast<size_t>(at) + 2] = 24;  // entry 0 height
    image[static_cast<size_t>(at) + 4] = 64;  // entry 1 width
    units.Decode(image);
    EXPECT_EQ(units.Value(0, 36), 32);
    EXPECT_EQ(units.Value(0, 37), 24);
    EXPECT_EQ(units.Value(1, 36), 64);
    EXPECT_EQ(units.Value(1, 37), 0);
}

TEST(DatImage, FewerInputThanOutputEntriesDecodeAsZero) {
    FileData t;
    t.SetKind(KindWeapons);
    t.ReadFormat({"InputEntrycount=2", "OutputEntrycount=4", "Varcount=1", "0VarEnd=1", "0Size=1"});
    t.Decode({5, 6});
    EXPECT_EQ(t.Value(1, 0), 6);
    EXPECT_EQ(t.Value(3, 0), 0);
    // Counted up to the last output entry, as the table grows when it is written.
    EXPECT_EQ(t.EncodedSize(), 4u);
    EXPECT_EQ(t.Encode().size(), 4u);
}

}  // namespace
}  // namespace ostrel
