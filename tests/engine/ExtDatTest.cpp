// Extended tables: read, checked, written back, changed, and turned into classic tables and back.
#include <gtest/gtest.h>

#include "dat/ExtDat.h"
#include "dat/ExtDatClassic.h"
#include "dat/ExtDatColumns.h"
#include "dat/ExtDatFields.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/ExtDatWriter.h"
#include "support/TempDir.h"
#include "support/VariedTable.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using test::ExtSpec;
using test::WriteExtTable;

// The classic entry count of each kind, and of buttons.dat a count of sets a mod may have.
uint32_t ClassicEntries(int kind) {
    // Indexed by kind, so kind must be below ExtKindCount.
    static const uint32_t counts[ExtKindCount] = {228, 130, 209, 517, 999, 61, 44, 1144, 110, 65, 189, 250};
    return counts[kind];
}

// Reads under the fixed name mod/units.dat so that messages can be searched for it; returns the
// error text, or an empty string when the table reads.
std::string ErrorOf(const Bytes& bytes, int kind = KindUnits) {
    try {
        ExtTable::Read(bytes, kind, "mod/units.dat");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Byte positions where two images differ (the shorter one's length when the lengths differ).
std::vector<size_t> Differences(const Bytes& a, const Bytes& b) {
    // For example, {1, 2, 3} against {1, 9} gives {1, 2}: position 1 differs, and 2 is the shorter
    // length.
    std::vector<size_t> at;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) at.push_back(i);
    if (a.size() != b.size()) at.push_back(std::min(a.size(), b.size()));
    return at;
}

// The first single-integer field of a kind that is no offset or length of a list.
const FieldInfo& PlainField(int kind) {
    // Takes the first single-value field other than id 0; for buttons no field qualifies, so the
    // kind's first known field is used.
    for (const FieldInfo& info : KnownFields(kind))
        if (info.Shape == FieldShape::Single && info.Id != 0 && kind != KindButtons) return info;
    return KnownFields(kind)[0];
}

class EveryKind : public ::testing::TestWithParam<int> {};

TEST_P(EveryKind, FewerClassicAndMoreEntriesReadAndComeBackByteForByte) {
    const int kind = GetParam();
    // One entry, exactly the classic count, and 48 more than that.
    for (uint32_t entries : {uint32_t{1}, ClassicEntries(kind), ClassicEntries(kind) + 48}) {
        SCOPED_TRACE(entries);
        ExtSpec spec = test::ExtTableOfKind(kind, entries);
        const Bytes bytes = WriteExtTable(spec);
        ExtTable table = ExtTable::Read(bytes, kind, "t.dat");
        EXPECT_EQ(table.Entries(), entries);
        EXPECT_EQ(table.Fields().size(), KnownFields(kind).size());
        EXPECT_EQ(table.UnknownFieldCount(), 0u);
        // Writing an unchanged table reproduces the file it was read from, byte for byte.
        EXPECT_EQ(table.Write(), bytes);
        // The last entry's values are where the file has them.
        const FieldInfo& info = KnownFields(kind)[0];
        const test::RawField& raw = *test::FindRaw(spec, info.Id);
        const int width = test::WidthOfFlags(raw.Flags);
        uint64_t expected = 0;
        // Values are little-endian: a two-byte value stored as 0x34 then 0x12 reads as 0x1234.
        for (int b = 0; b < width; ++b)
            expected |= uint64_t{raw.Data[(entries - 1) * static_cast<size_t>(width) + static_cast<size_t>(b)]} << (8 * b);
        EXPECT_EQ(table.Value(info.Id, entries - 1), expected);
    }
}

TEST_P(EveryKind, ChangingOneValueWritesOnlyItsBytes) {
    const int kind = GetParam();
    const uint32_t entries = ClassicEntries(kind) + 3;
    ExtSpec spec = test::ExtTableOfKind(kind, entries);
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, kind, "t.dat");
    const FieldInfo& info = PlainField(kind);
    const uint32_t e = entries - 2;
    // Flipping the lowest bit gives a different value that still fits any width.
    const uint64_t changed = table.Value(info.Id, e) ^ 1;
    table.SetValue(info.Id, e, 0, static_cast<int64_t>(changed));
    const Bytes written = table.Write();
    const int width = test::WidthOfFlags(test::FindRaw(spec, info.Id)->Flags);
    // Only that lowest bit changed, so exactly one byte differs: the first byte of entry e's
    // value, at the field's data offset plus e times its width.
    EXPECT_EQ(Differences(bytes, written), std::vector<size_t>{test::DataOffset(spec, info.Id) + e * static_cast<size_t>(width)});
    EXPECT_EQ(ExtTable::Read(written, kind, "t.dat").Value(info.Id, e), changed);
}

INSTANTIATE_TEST_SUITE_P(ExtDat, EveryKind, ::testing::Range(0, ExtKindCount),
                         [](const auto& info) { return ExtKindName(info.param); });

TEST(ExtDat, EveryWidthHoldsItsRangeAndRefusesOneMore) {
    for (int width : {1, 2, 4, 8}) {
        SCOPED_TRACE(width);
        const Bytes bytes = WriteExtTable(test::ExtTableOfKind(KindUnits, 20, width));
        ExtTable table = ExtTable::Read(bytes, KindUnits, "units.dat");
        EXPECT_EQ(table.Field(0x00)->Width(), width);
        // For eight bytes, half of the maximum keeps the value within int64_t.
        const int64_t highest = static_cast<int64_t>(WidthMaximum(width) >> (width == 8 ? 1 : 0));
        table.SetValue(0x00, 3, 0, highest);
        // -1 is stored as every bit of the width set, so it reads back as the width's maximum.
        table.SetValue(0x00, 4, 0, -1);
        ExtTable back = ExtTable::Read(table.Write(), KindUnits, "units.dat");
        EXPECT_EQ(back.Value(0x00, 3), static_cast<uint64_t>(highest));
        EXPECT_EQ(back.Value(0x00, 4), WidthMaximum(width));
        if (width < 8) {
            // One above the maximum throws, and the value stored before stays as it was.
            EXPECT_THROW(table.SetValue(0x00, 3, 0, highest + 1), Error);
            EXPECT_EQ(ExtTable::Read(table.Write(), KindUnits, "units.dat").Value(0x00, 3), static_cast<uint64_t>(highest));
        }
    }
}

TEST(ExtDat, AValueIsCheckedAgainstTheWidthOfThisFile) {
    ExtTable wide = ExtTable::Read(WriteExtTable(test::ExtTableOfKind(KindUnits, 276, 4)), KindUnits, "units.dat");
    // The same field takes 300 in a table where it is four bytes wide and refuses it where it is
    // one byte wide; the message names the field and this file's range.
    wide.SetValue(0x00, 5, 0, 300);
    EXPECT_EQ(wide.Value(0x00, 5), 300u);
    ExtTable narrow = ExtTable::Read(WriteExtTable(test::ExtTableOfKind(KindUnits, 276)), KindUnits, "units.dat");
    try {
        narrow.SetValue(0x00, 5, 0, 300);
        FAIL() << "300 fitted a one-byte flingy";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("field 0x00 (Flingy)"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("0 to 255"), std::string::npos) << e.what();
    }
}

TEST(ExtDat, UnknownFieldsAndGapsAreKeptByteForByte) {
    ExtSpec spec = test::ExtTableOfKind(KindUnits, 30);
    spec.Gap = 3;
    // An unknown field goes in among the known descriptors rather than after them.
    spec.Fields.insert(spec.Fields.begin() + 5, test::Raw(0x4a, 1, test::Integers(std::vector<uint64_t>(30, 0x1234), 2)));
    spec.Fields.push_back(test::Raw(0x7f, 0xF0, Bytes{1, 2, 3, 4, 5, 6, 7}));  // undefined flag bits, any length
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, KindUnits, "units.dat");
    // 0x4a and 0x7f are the two fields no kind names.
    EXPECT_EQ(table.UnknownFieldCount(), 2u);
    EXPECT_EQ(table.Write(), bytes);

    // A list that grows lays the table out anew: the unknown fields keep their place among the
    // descriptors, their flags and their bytes.
    table.SetRequirements(0x40, 1, {0xFF01, 7});
    ExtTable back = ExtTable::Read(table.Write(), KindUnits, "units.dat");
    std::vector<uint16_t> ids, expectedIds;
    for (const ExtField& f : back.Fields()) ids.push_back(f.Id);
    for (const test::RawField& f : spec.Fields) expectedIds.push_back(f.Id);
    EXPECT_EQ(ids, expectedIds);
    EXPECT_EQ(back.Field(0x7f)->Flags, 0xF0);
    EXPECT_EQ(back.Field(0x7f)->Length, 7u);
    EXPECT_EQ(back.Get(*back.Field(0x7f), 6), 7u);
    EXPECT_EQ(back.Value(0x4a, 29), 0x1234u);
    // The written list ends in 0xFFFF even though it was set without one.
    EXPECT_EQ(back.Requirements(0x40, 1), (std::vector<uint64_t>{0xFF01, 7, 0xFFFF}));
    for (const FieldInfo& info : KnownFields(KindUnits)) {
        if (info.Shape == FieldShape::RequirementBuffer) continue;
        // Every value outside the requirement buffer reads the same after the new layout.
        for (uint32_t e = 0; e < 30; ++e) ASSERT_EQ(back.Value(info.Id, e, 0), table.Value(info.Id, e, 0)) << info.Name;
    }
}

TEST(ExtDat, RequirementListsAreReadToTheirEndAndAChangedOneIsAppended) {
    ExtSpec spec = test::ExtTableOfKind(KindOrders, 12);
    // Entries 2 and 4 share one list; entry 6's list runs to the end of the buffer unterminated.
    std::vector<uint64_t> buffer = {0, 0xFF01, 3, 0xFFFF, 0xFF02};
    std::vector<uint64_t> offsets(12, 0);
    offsets[2] = offsets[4] = 1;
    offsets[6] = 4;
    offsets[8] = 40;  // beyond the buffer: no opcodes
    test::FindRaw(spec, 0x20)->Data = test::Integers(buffer, 2);
    test::FindRaw(spec, 0x11)->Data = test::Integers(offsets, 2);
    // An offset of 0 means no list: entry 3 has offset 0 and reads empty, while reading runs up to
    // and including 0xFFFF, or to the end of the buffer.
    ExtTable table = ExtTable::Read(WriteExtTable(spec), KindOrders, "orders.dat");
    EXPECT_EQ(table.Requirements(0x20, 2), (std::vector<uint64_t>{0xFF01, 3, 0xFFFF}));
    EXPECT_TRUE(table.Requirements(0x20, 3).empty());
    EXPECT_EQ(table.Requirements(0x20, 6), (std::vector<uint64_t>{0xFF02}));
    EXPECT_TRUE(table.Requirements(0x20, 8).empty());

    // Entries 2 and 4 share a list; changing entry 2's list must not change entry 4's.
    table.SetRequirements(0x20, 2, {0xFF03});
    table.SetRequirements(0x20, 3, {0xFF04, 9, 0xFFFF});
    ExtTable back = ExtTable::Read(table.Write(), KindOrders, "orders.dat");
    EXPECT_EQ(back.Requirements(0x20, 2), (std::vector<uint64_t>{0xFF03, 0xFFFF}));
    EXPECT_EQ(back.Requirements(0x20, 3), (std::vector<uint64_t>{0xFF04, 9, 0xFFFF}));
    // Entry 4 still reads the old shared list, so the changed list was written elsewhere rather
    // than over the shared one.
    EXPECT_EQ(back.Requirements(0x20, 4), (std::vector<uint64_t>{0xFF01, 3, 0xFFFF}));
    back.SetRequirements(0x20, 4, {});
    // Clearing a list sets the entry's offset in field 0x11 to 0.
    EXPECT_EQ(back.Value(0x11, 4), 0u);
    // 0x10000 does not fit the buffer's two-byte items, so it is refused.
    EXPECT_THROW(back.SetRequirements(0x20, 5, {0x10000}), Error);
}

TEST(ExtDat, AnEmptyRequirementBufferGetsNoListAtOffsetZero) {
    ExtSpec spec = test::ExtTableOfKind(KindUnits, 4);
    test::FindRaw(spec, 0x40)->Data.clear();
    // Every offset is 0 and the buffer is empty, so a new list must not land at offset 0, which
    // would read as no list.
    test::FindRaw(spec, 0x2b)->Data = test::Integers({0, 0, 0, 0}, 2);
    ExtTable table = ExtTable::Read(WriteExtTable(spec), KindUnits, "units.dat");
    table.SetRequirements(0x40, 3, {0xFF10});
    EXPECT_NE(table.Value(0x2b, 3), 0u);
    EXPECT_EQ(ExtTable::Read(table.Write(), KindUnits, "units.dat").Requirements(0x40, 3),
              (std::vector<uint64_t>{0xFF10, 0xFFFF}));
}

TEST(ExtDat, ListsOfEveryBufferChangeInPlaceOrMoveTogether) {
    ExtSpec spec = test::ExtTableOfKind(KindButtons, 9);
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, KindButtons, "buttons.dat");
    ASSERT_EQ(table.List(0x02, 3).size(), 3u);
    std::vector<std::vector<uint64_t>> before(9);
    for (uint32_t e = 0; e < 9; ++e) before[e] = table.List(0x08, e);

    // The same length: in place, only the bytes of the items set.
    table.SetList(0x03, 3, {11, 12, 13});
    const Bytes inPlace = table.Write();
    EXPECT_EQ(inPlace.size(), bytes.size());
    EXPECT_LE(Differences(bytes, inPlace).size(), 6u);
    EXPECT_EQ(table.List(0x03, 3), (std::vector<uint64_t>{11, 12, 13}));

    // Longer: the set moves, the other buffers keep their items and gain zeros.
    const std::vector<uint64_t> positions = table.List(0x02, 2);
    // Four items do not fit set 2's place, so the set moves.
    table.SetList(0x03, 2, {21, 22, 23, 24});
    ExtTable back = ExtTable::Read(table.Write(), KindButtons, "buttons.dat");
    // Field 0x01 holds the set's item count, shared by every list of the set; lists not set here
    // are padded with zeros to the new count.
    EXPECT_EQ(back.Value(0x01, 2), 4u);
    EXPECT_EQ(back.List(0x03, 2), (std::vector<uint64_t>{21, 22, 23, 24}));
    std::vector<uint64_t> grown = positions;
    grown.resize(4, 0);
    EXPECT_EQ(back.List(0x02, 2), grown);
    for (uint32_t e = 0; e < 9; ++e) {
        if (e == 2) continue;
        // The other sets' lists come through the move unchanged.
        EXPECT_EQ(back.List(0x08, e), before[e]) << e;
    }
    EXPECT_EQ(back.List(0x03, 3), (std::vector<uint64_t>{11, 12, 13}));

    // An empty list brings the set's count to 0, which empties the set's other lists too.
    back.SetList(0x05, 1, {});
    EXPECT_EQ(back.Value(0x01, 1), 0u);
    EXPECT_TRUE(back.List(0x02, 1).empty());
    // 256 does not fit an item of field 0x02.
    EXPECT_THROW(back.SetList(0x02, 4, {256}), Error);
}

TEST(ExtDat, AMissingFieldReadsItsDefaultAndIsAddedOnlyWhenSet) {
    ExtSpec spec = test::ExtTableOfKind(KindUnits, 40);
    std::erase_if(spec.Fields, [](const test::RawField& f) { return f.Id == 0x46 || f.Id == 0x41; });
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, KindUnits, "units.dat");
    // A missing field reads its default for every entry: 1024 for 0x46 and 0 for 0x41.
    EXPECT_EQ(table.Value(0x46, 7), 1024u);
    EXPECT_EQ(table.Value(0x41, 7), 0u);
    table.SetValue(0x46, 7, 0, 1024);
    // Setting a missing field to its default adds no field.
    EXPECT_EQ(table.Write(), bytes);

    table.SetValue(0x46, 7, 0, 512);
    ExtTable back = ExtTable::Read(table.Write(), KindUnits, "units.dat");
    ASSERT_NE(back.Field(0x46), nullptr);
    // Any other value adds the field as the last descriptor, four bytes wide, with the defaults in
    // every other entry.
    EXPECT_EQ(back.Fields().back().Id, 0x46);
    EXPECT_EQ(back.Field(0x46)->Width(), 4);
    EXPECT_EQ(back.Value(0x46, 7), 512u);
    EXPECT_EQ(back.Value(0x46, 8), 1024u);
    EXPECT_EQ(back.Field(0x41), nullptr);
}

TEST(ExtDat, ColumnsAreDecodedAndEncodedInBulkAsTheValuesOneByOne) {
    ExtSpec spec = test::ExtTableOfKind(KindUnits, 300);
    std::erase_if(spec.Fields, [](const test::RawField& f) { return f.Id == 0x46; });
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, KindUnits, "units.dat");
    // Column values are read into every third int32_t starting at index 1, so entry e sits at e *
    // 3 + 1 and the other slots stay untouched.
    const size_t stride = 3;
    std::vector<int32_t> values(300 * stride);
    // Part 2 of the box field 0x26, a plain field, and the missing field 0x46, whose column reads
    // as its defaults.
    for (auto [id, part] : {std::pair<uint16_t, int>{0x26, 2}, {0x08, 0}, {0x46, 0}}) {
        table.ReadColumn(id, part, values.data() + 1, stride);
        for (uint32_t e = 0; e < 300; ++e) ASSERT_EQ(static_cast<uint32_t>(values[e * stride + 1]), table.Value(id, e, part)) << id;
        table.WriteColumn(id, part, values.data() + 1, stride);
    }
    EXPECT_EQ(table.Write(), bytes);  // the defaults of a missing field add no field

    table.ReadColumn(0x26, 2, values.data(), stride);
    values[299 * stride] = 9;
    table.WriteColumn(0x26, 2, values.data(), stride);
    EXPECT_EQ(table.Value(0x26, 299, 2), 9u);
    // Writing part 2 of the box leaves part 3 as read.
    EXPECT_EQ(table.Value(0x26, 299, 3), ExtTable::Read(bytes, KindUnits, "units.dat").Value(0x26, 299, 3));
    values[0] = 70000;
    // 70000 does not fit entry 0's part 2, so the write throws and entry 0 keeps the value it was
    // read with.
    EXPECT_THROW(table.WriteColumn(0x26, 2, values.data(), stride), Error);
    EXPECT_EQ(table.Value(0x26, 0, 2), ExtTable::Read(bytes, KindUnits, "units.dat").Value(0x26, 0, 2));
}

// A way to spoil a valid table, with the text that its error message must contain.
struct Damage {
    const char* name;
    void (*spoil)(ExtSpec&);
    const char* says;
};

TEST(ExtDat, DamagedHeadersAreRefusedNamingTheFileAndTheField) {
    const Damage cases[] = {
        {"version 2", [](ExtSpec& s) { s.Major = 2; }, "version 2.5"},
        {"too many entries", [](ExtSpec& s) { s.Entries = 0x0F000003; s.Fields.clear(); }, "it claims 251658243 entries"},
        {"descriptors past the end", [](ExtSpec& s) { s.FieldCount = 5000; }, "5000 fields run past the end"},
        {"data outside", [](ExtSpec& s) { test::FindRaw(s, 0x05)->Offset = 0xFFFFFFF0u; }, "field 0x05 (Direction) lies outside the file"},
        {"length outside", [](ExtSpec& s) { test::FindRaw(s, 0x4a)->Length = 0xFFFFFFFFu; }, "field 0x4a lies outside the file"},
        {"over the descriptors", [](ExtSpec& s) { test::FindRaw(s, 0x4a)->Offset = 12; }, "field 0x4a lies over the header and the field descriptors"},
        {"twice", [](ExtSpec& s) { test::FindRaw(s, 0x07)->Id = 0x05; }, "field 0x05 (Direction) is described twice"},
        {"not a multiple", [](ExtSpec& s) { test::FindRaw(s, 0x4a)->Data.push_back(0); }, "field 0x4a, 21 bytes, is not a multiple of its width (2 bytes)"},
        {"single of another count", [](ExtSpec& s) { test::FindRaw(s, 0x07)->Data.resize(18); }, "field 0x07 (Shields) holds 18 bytes where 10 entries take 20 bytes"},
        {"box of another count", [](ExtSpec& s) { test::FindRaw(s, 0x26)->Data.resize(40); }, "field 0x26 (Dimension box) holds 40 bytes where 10 entries take 80 bytes"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        ExtSpec spec = test::ExtTableOfKind(KindUnits, 10);
        // Unknown field 0x4a is added so that cases can spoil a field no kind names.
        spec.Fields.push_back(test::Raw(0x4a, 1, test::Integers(std::vector<uint64_t>(10, 1), 2)));
        damage.spoil(spec);
        const std::string message = ErrorOf(WriteExtTable(spec));
        EXPECT_NE(message.find("\"mod/units.dat\" is an extended (Dat+) table"), std::string::npos) << message;
        EXPECT_NE(message.find(damage.says), std::string::npos) << message;
    }
    // A six-byte file fails before any field is looked at.
    EXPECT_NE(ErrorOf(Bytes{'D', 'a', 't', '+', 1, 0}).find("shorter than its header"), std::string::npos);
}

TEST(ExtDat, AZeroLengthAndAnEightByteFieldAreNoDamage) {
    ExtSpec spec;
    spec.Entries = 0;
    // Zero entries and an empty field are no damage.
    spec.Fields.push_back(test::Raw(0x00, 3, {}));
    spec.Fields.push_back(test::Raw(0x50, 3, test::Integers({UINT64_MAX}, 8)));
    ExtTable table = ExtTable::Read(WriteExtTable(spec), KindUnits, "units.dat");
    // An eight-byte field gives back the full UINT64_MAX.
    EXPECT_EQ(table.Get(*table.Field(0x50), 0), UINT64_MAX);
}

// The classic table of a kind, laid out from its format file in the resources folder.
FileData ClassicTable(int kind) {
    FileData table;
    LoadFormatFile(table, kind, test::ResourcesDir());
    return table;
}

TEST(ExtDatClassic, EveryClassicKindGoesToExtendedAndBackUnchanged) {
    for (int kind = 0; kind < DatKindCount; ++kind) {
        SCOPED_TRACE(DatFileName(kind));
        FileData classic = ClassicTable(kind);
        test::FillVaried(classic, 7u + static_cast<uint32_t>(kind));
        // Every cell that FillVaried left without a value is set to 0, so both encodings compared
        // hold a value in every cell.
        for (int e = 0; e < classic.OutputEntrycount(); ++e)
            for (int v = 0; v < classic.Varcount(); ++v)
                if (!classic.HasValue(e, v)) classic.SetValue(e, v, 0);
        // Classic to extended, to bytes, read back and turned classic again must encode as before.
        ExtTable extended = ExtendClassic(classic);
        ExtTable read = ExtTable::Read(extended.Write(), kind, "t.dat");
        FileData back = ClassicTable(kind);
        MakeClassic(read, back);
        EXPECT_EQ(back.Encode(), classic.Encode());
    }
}

TEST(ExtDatClassic, PortraitHalvesTechnologyRequirementsAndUnitBoxesLieInTheirFields) {
    FileData portdata = ClassicTable(KindPortdata);
    // Classic entry 150 lands in extended entry 40 of field 0x01 of a 110-entry table: 150 - 110 =
    // 40.
    portdata.SetValue(150, 0, 77);
    portdata.SetValue(3, 1, 5);
    ExtTable portraits = ExtendClassic(portdata);
    EXPECT_EQ(portraits.Entries(), 110u);
    EXPECT_EQ(portraits.Value(0x01, 40), 77u);
    EXPECT_EQ(portraits.Value(0x02, 3), 5u);

    FileData techdata = ClassicTable(KindTechdata);
    // 0x00050003 splits into 3 in field 0x04 and 5 in field 0x05, the low and high 16 bits, while
    // the next classic variable goes to field 0x06.
    techdata.SetValue(2, 4, 0x00050003);
    techdata.SetValue(2, 5, 19);
    ExtTable tech = ExtendClassic(techdata);
    EXPECT_EQ(tech.Value(0x04, 2), 3u);
    EXPECT_EQ(tech.Value(0x05, 2), 5u);
    EXPECT_EQ(tech.Value(0x06, 2), 19u);

    FileData units = ClassicTable(KindUnits);
    // One classic variable becomes part 2 of the box field 0x26.
    units.SetValue(9, 42, 31);   // dimension right
    units.SetValue(9, 58, 0x1FF);
    ExtTable unitsExt = ExtendClassic(units);
    EXPECT_EQ(unitsExt.Value(0x26, 9, 2), 31u);
    EXPECT_EQ(unitsExt.Value(0x35, 9), 0x1FFu);
}

// A units table of 228 entries whose fields are `width` bytes wide and hold only what a classic
// table can: zeros, and the speed multiplier's "no change".
ExtTable FittingUnits(int width) {
    ExtSpec spec = test::ExtTableOfKind(KindUnits, 228, width);
    for (test::RawField& field : spec.Fields) {
        // The requirement buffer is emptied, since requirements are among what a classic table
        // cannot hold.
        if (field.Id == 0x40) field.Data.clear();
        else std::fill(field.Data.begin(), field.Data.end(), 0);
    }
    ExtTable table = ExtTable::Read(WriteExtTable(spec), KindUnits, "units.dat");
    // Entries must hold 1024 in field 0x46, the speed multiplier's "no change", to fit.
    for (uint32_t e = 0; e < 228; ++e) table.SetValue(0x46, e, 0, 1024);
    return table;
}

TEST(ExtDatClassic, AClassicTableIsRefusedNamingTheFirstValueThatDoesNotFit) {
    struct Case {
        const char* name;
        void (*change)(ExtTable&);
        const char* says;
    };
    // "nothing" has an empty expectation: the table must convert with no error.
    const Case cases[] = {
        {"nothing", [](ExtTable&) {}, ""},
        {"wider", [](ExtTable& t) { t.SetValue(0x00, 5, 0, 300); }, "units entry 5, Flingy = 300 does not fit"},
        {"outside the subset", [](ExtTable& t) { t.SetValue(0x03, 2, 0, 12); }, "units entry 2, Infestation = 12 does not fit"},
        {"extended field", [](ExtTable& t) { t.SetValue(0x41, 8, 0, 1); }, "units entry 8, Wireframe mode = 1 does not fit"},
        {"requirements", [](ExtTable& t) { t.SetRequirements(0x40, 1, {0xFF01}); }, "field 0x40 (Requirements)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtTable table = FittingUnits(4);
        c.change(table);
        FileData classic = ClassicTable(KindUnits);
        std::string message;
        try {
            MakeClassic(table, classic);
        } catch (const Error& e) {
            message = e.what();
        }
        // An empty expectation means no exception at all.
        if (*c.says) EXPECT_NE(message.find(c.says), std::string::npos) << message;
        else EXPECT_EQ(message, "");
    }
    ExtTable longer = ExtTable::Read(WriteExtTable(test::ExtTableOfKind(KindUnits, 230)), KindUnits, "units.dat");
    FileData classic = ClassicTable(KindUnits);
    try {
        MakeClassic(longer, classic);
        FAIL() << "230 units accepted";
    } catch (const Error& e) {
        // 230 entries are refused at entry 228, the first beyond the classic count.
        EXPECT_NE(std::string(e.what()).find("units entry 228 does not fit"), std::string::npos) << e.what();
    }
}

TEST(ExtDatColumns, ColumnsNameEveryIntegerListAndRequirementBuffer) {
    ExtSpec spec = test::ExtTableOfKind(KindUpgrades, 6);
    // An unknown field adds one column, named by its id.
    spec.Fields.push_back(test::Raw(0x30, 0, Bytes(6, 9)));
    ExtTable table = ExtTable::Read(WriteExtTable(spec), KindUpgrades, "upgrades.dat");
    const std::vector<ExtColumn> columns = ExtColumns(table);
    ASSERT_EQ(columns.size(), KnownFields(KindUpgrades).size() + 1);
    EXPECT_EQ(columns.back().Name, "Field 0x30");
    const int effects = FindExtColumn(columns, "effect UNIT");
    ASSERT_GE(effects, 0);
    // FindExtColumn also takes a column's number as text; a number past the columns or an unknown
    // name gives -1.
    EXPECT_EQ(FindExtColumn(columns, std::to_string(effects)), effects);
    EXPECT_EQ(FindExtColumn(columns, "999"), -1);
    EXPECT_EQ(FindExtColumn(columns, "no such"), -1);

    SetExtCell(table, columns[static_cast<size_t>(effects)], 5, "3;4;65535");
    EXPECT_EQ(ExtCellText(table, columns[static_cast<size_t>(effects)], 5), "3;4;65535");
    const int requirements = FindExtColumn(columns, "Requirements");
    SetExtCell(table, columns[static_cast<size_t>(requirements)], 1, "65281;2");
    // The requirement cell reads back with 65535 appended as its list end.
    EXPECT_EQ(ExtCellText(table, columns[static_cast<size_t>(requirements)], 1), "65281;2;65535");
    // Text that is no number, and a list with an empty item, are refused.
    EXPECT_THROW(SetExtCell(table, columns[0], 0, "x"), Error);
    EXPECT_THROW(SetExtCell(table, columns[static_cast<size_t>(effects)], 0, "1;;2"), Error);
    // Setting what a cell holds changes nothing, not even for a field the table lacks.
    ExtSpec lacking = test::ExtTableOfKind(KindUpgrades, 6);
    // Dropping the last field leaves a column whose field the table lacks.
    lacking.Fields.pop_back();
    const Bytes bytes = WriteExtTable(lacking);
    ExtTable same = ExtTable::Read(bytes, KindUpgrades, "upgrades.dat");
    for (const ExtColumn& column : ExtColumns(same))
        for (uint32_t e = 0; e < 6; ++e) SetExtCell(same, column, e, ExtCellText(same, column, e));
    // Setting each cell to the text it shows adds no field and changes no byte.
    EXPECT_EQ(same.Write(), bytes);
}

TEST(ExtDatColumns, EveryCellTakesBackWhatItShows) {
    // Eight-byte values above the signed range, and requirements in a one-byte buffer that never
    // ends a list (no 0xFFFF fits there).
    ExtSpec spec = test::ExtTableOfKind(KindOrders, 4);
    // An eight-byte field holding UINT64_MAX, above the signed range.
    spec.Fields.push_back(test::Raw(0x40, 3, test::Integers({UINT64_MAX, 1, 2, 3}, 8)));
    // Flags 0 with one-byte data make the requirement buffer one byte wide, so no list in it can
    // end in 0xFFFF.
    test::FindRaw(spec, 0x20)->Flags = 0;
    test::FindRaw(spec, 0x20)->Data = {0, 5, 6, 7};
    // Entry 0 starts at offset 1 and reads 5, 6 and 7 to the end of the buffer; entries 1 and 3
    // have offset 0 and no list.
    test::FindRaw(spec, 0x11)->Data = test::Integers({1, 0, 2, 0}, 2);
    const Bytes bytes = WriteExtTable(spec);
    ExtTable table = ExtTable::Read(bytes, KindOrders, "orders.dat");
    const std::vector<ExtColumn> columns = ExtColumns(table);
    // The eight-byte value shows unsigned, as its full decimal.
    EXPECT_EQ(ExtCellText(table, columns.back(), 0), "18446744073709551615");
    EXPECT_EQ(ExtCellText(table, columns[static_cast<size_t>(FindExtColumn(columns, "Requirements"))], 0), "5;6;7");
    for (const ExtColumn& column : columns)
        for (uint32_t e = 0; e < 4; ++e) SetExtCell(table, column, e, ExtCellText(table, column, e));
    // Every cell set to its own text writes the same bytes, even a requirement list without an
    // end.
    EXPECT_EQ(table.Write(), bytes);
}

}  // namespace
}  // namespace ostrel
