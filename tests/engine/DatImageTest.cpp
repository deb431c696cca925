/*
 * Tests how FileData turns a raw byte image into per-entry values and back. A layout, read from
 * format lines or from a format file, gives each variable a byte size and a range of entries.
 * Decode reads the variables one after another as little-endian runs, the units layout interleaves
 * two of them entry by entry, and Encode writes the same order back. Value and SetValue work on an
 * in-memory grid of OutputEntrycount entries by Varcount variables. The tests cover short images,
 * surplus bytes, truncation on writing, partial entry ranges and interleaving, and they round-trip
 * random content for every real kind.
 */
#include <gtest/gtest.h>

#include <random>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

// Variable 0 has one byte and variable 1 has two, so a full image is 3 × 1 + 3 × 2 = 9 bytes.
FileData ThreeEntries() {
    FileData t;
    t.SetKind(KindWeapons);
    t.ReadFormat({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=2", "0Size=1", "1Size=2"});
    return t;
}

TEST(DatImage, DecodesLittleEndianRunsAndEncodesThemBack) {
    FileData t = ThreeEntries();
    // The first three bytes are variable 0 for entries 0 to 2. Then come three little-endian pairs
    // for variable 1, so 0x10, 0x00 reads 16.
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
    // The seven bytes cover sizes 1, 2 and 4. The one- and two-byte values zero-extend to 255 and
    // 65535, while 0xFFFFFFFF reads as int32 -1.
    t.Decode({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(t.Value(0, 0), 255);
    EXPECT_EQ(t.Value(0, 1), 65535);
    EXPECT_EQ(t.Value(0, 2), -1);
    t.SetValue(0, 0, 300);
    t.SetValue(0, 1, 0x12345);
    // 300 keeps its low byte, 300 − 256 = 44. 0x12345 keeps 0x45, 0x23 and loses the 0x1. Variable
    // 2 is untouched and stays 0xFF × 4.
    EXPECT_EQ(t.Encode(), (Bytes{44, 0x45, 0x23, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(DatImage, EntriesOutsideAVariablesRangeHoldZero) {
    FileData t;
    t.SetKind(KindSprites);
    // Variable 1 starts at entry 1, so the image holds three bytes of variable 0, then two bytes
    // for entries 1 and 2: 3 + 2 = 5 bytes.
    t.ReadFormat({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=2", "0Size=1", "1VarStart=1", "1Size=1"});
    // 99 is set before the decode to show that Decode clears an entry the variable does not cover.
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
    // Two bytes fill variable 0 of entries 0 and 1. Everything after them reads 0.
    t.Decode({7, 8});
    EXPECT_EQ(t.Value(0, 0), 7);
    EXPECT_EQ(t.Value(1, 0), 8);
    EXPECT_EQ(t.Value(2, 0), 0);
    EXPECT_EQ(t.Value(2, 1), 0);
}

TEST(DatImage, BytesPastTheTableAreIgnored) {
    FileData t = ThreeEntries();
    // The layout needs only 9 bytes, so 0xAA and 0xBB are not read and Encode gives 9 bytes.
    t.Decode({1, 2, 3, 4, 0, 5, 0, 6, 0, 0xAA, 0xBB});
    EXPECT_EQ(t.Value(2, 1), 6);
    EXPECT_EQ(t.Encode().size(), 9u);
}

// For every real layout, any bytes survive a decode and encode unchanged.
TEST(DatImage, EveryKindRoundTripsRandomContent) {
    // A fixed seed makes any failing image the same on every run.
    std::mt19937 random(12345);
    for (int k = 0; k < DatKindCount; ++k) {
        FileData t;
        LoadFormatFile(t, k, test::ResourcesDir());
        for (int round = 0; round < 3; ++round) {
            Bytes image(t.FileSize());
            for (auto& b : image) b = static_cast<uint8_t>(random());
            t.Decode(image);
            // For a real layout the encoded length must equal FileSize, or the round trip would
            // change the file's length.
            EXPECT_EQ(t.EncodedSize(), t.FileSize()) << DatFileName(k);
            EXPECT_EQ(t.Encode(), image) << DatFileName(k);
        }
    }
}

// For every real layout, values that use every bit come back from an encode and decode truncated to
// their byte size, and entries a variable does not cover come back as 0.
TEST(DatImage, EveryKindKeepsTheLowBytesOfAnyValue) {
    // A fixed seed makes any failing value the same on every run.
    std::mt19937 random(54321);
    for (int k = 0; k < DatKindCount; ++k) {
        FileData t;
        LoadFormatFile(t, k, test::ResourcesDir());
        for (int e = 0; e < t.OutputEntrycount(); ++e)
            for (int v = 0; v < t.Varcount(); ++v) t.SetValue(e, v, static_cast<int32_t>(random()));
        FileData expected;
        // This second table has the same layout and holds the values the round trip should give.
        LoadFormatFile(expected, k, test::ResourcesDir());
        for (int e = 0; e < t.OutputEntrycount(); ++e)
            for (int v = 0; v < t.Varcount(); ++v) {
                // The shift is done in 64 bits so a four-byte variable gives 0xFFFFFFFF. For size
                // 2 the mask is 0xFFFF.
                uint64_t mask = (uint64_t{1} << (8 * t.Size(v))) - 1;
                auto low = static_cast<uint32_t>(static_cast<uint32_t>(t.Value(e, v)) & mask);
                // An uncovered entry is expected as 0. Covered low bytes are stored back through
                // int32, so a four-byte value with its top bit set stays negative, as Decode gives
                // it.
                expected.SetValue(e, v, t.HasValue(e, v) ? static_cast<int32_t>(low) : 0);
            }
        Bytes image = t.Encode();
        // ASSERT ends the test at a wrong size, since every value comparison after it would fail
        // too.
        ASSERT_EQ(image.size(), t.FileSize()) << DatFileName(k);
        t.Decode(image);
        for (int e = 0; e < t.OutputEntrycount(); ++e)
            for (int v = 0; v < t.Varcount(); ++v)
                ASSERT_EQ(t.Value(e, v), expected.Value(e, v)) << DatFileName(k) << " entry " << e << " variable " << v;
    }
}

// Small layouts of every value size, decoded from whole and from cut images: values whose bytes lie
// partly past the end of the image keep the bytes that are there.
struct DecodeCase {
    const char* name;
    // These are the format lines given to ReadFormat for the case.
    Lines format;
    // The image may stop before the layout's end.
    Bytes image;
    std::vector<std::vector<int32_t>> values;  // [entry][variable]
};

TEST(DatImage, DecodesEveryValueSizeFromWholeAndCutImages) {
    // Two entries with variables of 1, 2, 3 and 4 bytes give a full image of 2 × (1 + 2 + 3 + 4) =
    // 20 bytes.
    const Lines sizes = {"InputEntrycount=2", "OutputEntrycount=2", "Varcount=4",
                         "0Size=1", "1Size=2", "2Size=3", "3Size=4"};
    const Bytes whole = {0x01, 0x02, 0x11, 0x12, 0x21, 0x22, 0x31, 0x32, 0x33, 0x41, 0x42, 0x43,
                         0x51, 0x52, 0x53, 0x54, 0x61, 0x62, 0x63, 0xF4};
    // Cut at 11: variable 2 starts at byte 6, entry 0 takes bytes 6 to 8, and entry 1 has only
    // bytes 9 and 10, giving 0x4241. Cut at 18: variable 3 starts at 12, and entry 1 keeps bytes
    // 16 and 17, giving 0x6261. The late case covers entries 1 and 2 of variable 1. In the last
    // case only two input entries are read, so the trailing 3, 3 bytes are not used.
    const std::vector<DecodeCase> cases = {
        {"whole", sizes, whole,
         {{0x01, 0x1211, 0x333231, 0x54535251}, {0x02, 0x2221, 0x434241, static_cast<int32_t>(0xF4636261)}}},
        {"cut inside a 3-byte value", sizes, Bytes(whole.begin(), whole.begin() + 11),
         {{0x01, 0x1211, 0x333231, 0}, {0x02, 0x2221, 0x4241, 0}}},
        {"cut inside a 4-byte value", sizes, Bytes(whole.begin(), whole.begin() + 18),
         {{0x01, 0x1211, 0x333231, 0x54535251}, {0x02, 0x2221, 0x434241, 0x6261}}},
        {"a variable that starts late and ends early",
         {"InputEntrycount=4", "OutputEntrycount=4", "Varcount=2", "0Size=2", "1VarStart=1", "1VarEnd=2", "1Size=3"},
         {1, 0, 2, 0, 3, 0, 4, 0, 0xA1, 0xA2, 0xA3, 0xB1, 0xB2, 0xB3},
         {{1, 0}, {2, 0xA3A2A1}, {3, 0xB3B2B1}, {4, 0}}},
        {"more entries in memory than in the file",
         {"InputEntrycount=2", "OutputEntrycount=3", "Varcount=1", "0VarEnd=2", "0Size=2"},
         {1, 1, 2, 2, 3, 3},
         {{0x0101}, {0x0202}, {0}}},
    };
    for (const DecodeCase& c : cases) {
        // Each case gets a fresh table so no layout carries over.
        FileData t;
        t.SetKind(KindWeapons);
        t.ReadFormat(c.format);
        for (int e = 0; e < t.OutputEntrycount(); ++e)
            for (int v = 0; v < t.Varcount(); ++v) t.SetValue(e, v, 0x5A5A5A5A);  // nothing may survive
        t.Decode(c.image);
        for (int e = 0; e < t.OutputEntrycount(); ++e)
            for (int v = 0; v < t.Varcount(); ++v)
                EXPECT_EQ(t.Value(e, v), c.values[static_cast<size_t>(e)][static_cast<size_t>(v)])
                    << c.name << ": entry " << e << " variable " << v;
    }
}

// A units image cut inside an interleaved run reads the values before the cut and zeros after it.
TEST(DatImage, UnitsImageCutInsideAnInterleavedRun) {
    FileData units;
    LoadFormatFile(units, KindUnits, test::ResourcesDir());
    Bytes image(units.FileSize(), 0);
    // Adding 1 and wrapping gives a pattern that differs from zeros, so a value after the cut that
    // reads 0 shows the cut, not the data.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    FileData reference;
    LoadFormatFile(reference, KindUnits, test::ResourcesDir());
    // The reference decodes the whole image, giving the values the cut image must match before the
    // cut.
    reference.Decode(image);
    // Entries take 4 bytes in this run, two bytes each for variables 36 and 37. Entry 10's height
    // is at +42 and +43, so a cut at +43 keeps only its low byte.
    const int cut = units.Offset(36) + 4 * 10 + 3;  // inside entry 10's height
    image.resize(static_cast<size_t>(cut));
    units.Decode(image);
    EXPECT_EQ(units.Value(9, 37), reference.Value(9, 37));
    EXPECT_EQ(units.Value(10, 36), reference.Value(10, 36));
    EXPECT_EQ(units.Value(10, 37), reference.Value(10, 37) & 0xFF);
    EXPECT_EQ(units.Value(11, 36), 0);
    EXPECT_EQ(units.Value(11, 37), 0);
    // The last variable of entry 0 lies after the interleaved run, so it is past the cut.
    EXPECT_EQ(units.Value(0, units.Varcount() - 1), 0);
}

TEST(DatImage, UnitsInterleavedValuesLandEntryByEntry) {
    FileData units;
    LoadFormatFile(units, KindUnits, test::ResourcesDir());
    Bytes image(units.FileSize(), 0);
    int32_t at = units.Offset(36);
    // Each entry's width and height are two-byte values next to each other, so entry 1 starts at
    // +4.
    image[static_cast<size_t>(at)] = 32;      // entry 0 width
    image[static_cast<size_t>(at) + 2] = 24;  // entry 0 height
    image[static_cast<size_t>(at) + 4] = 64;  // entry 1 width
    units.Decode(image);
    EXPECT_EQ(units.Value(0, 36), 32);
    EXPECT_EQ(units.Value(0, 37), 24);
    EXPECT_EQ(units.Value(1, 36), 64);
    // Byte at + 6 stays zero, so entry 1's height reads 0.
    EXPECT_EQ(units.Value(1, 37), 0);
}

TEST(DatImage, FewerInputThanOutputEntriesDecodeAsZero) {
    FileData t;
    t.SetKind(KindWeapons);
    t.ReadFormat({"InputEntrycount=2", "OutputEntrycount=4", "Varcount=1", "0VarEnd=1", "0Size=1"});
    // Only two input entries are read, so entries 2 and 3 keep 0.
    t.Decode({5, 6});
    EXPECT_EQ(t.Value(1, 0), 6);
    EXPECT_EQ(t.Value(3, 0), 0);
    // Counted up to the last output entry, as the table grows when it is written.
    EXPECT_EQ(t.EncodedSize(), 4u);
    // Entries 2 and 3 are written as zero bytes, giving 4 bytes in all.
    EXPECT_EQ(t.Encode().size(), 4u);
}

}  // namespace
}  // namespace ostrel
