/*
 * Exercises the workspace's copy and paste commands: entry, page and mixed copies, reloading an
 * entry from the default file, clipboard records passed between workspaces, and the enabled state
 * of the edit and popup menus. The fixture builds on LoadedWorkspace, which supplies the workspace
 * ws, its tables, a folder and a ui that records messages and page switches. Show sets the current
 * kind and unit page each command acts on. Numbered entries hold e * 1000 + v, so each expected
 * value tells which entry it came from.
 */
#include <gtest/gtest.h>

#include <random>

#include "editor/Clipboard.h"
#include "editor/EditMenus.h"
#include "support/LoadedWorkspace.h"

namespace ostrel {
namespace {

class CopyPaste : public test::LoadedWorkspace, public testing::Test {
protected:
    // Entry e of the kind gets values e * 1000 + v.
    void Number(int kind, int e) {
        for (int v = 0; v < Table(kind).Varcount(); ++v) Table(kind).SetValue(e, v, e * 1000 + v);
    }
    // Commands act on whatever these two fields name at the time of the call. Unit page -1 is used
    // for kinds without unit pages.
    void Show(int kind, int unitPage = -1) {
        ws.CurrentKind = kind;
        ws.CurrentUnitPage = unitPage;
    }
    // Copies the entry's values out so two entries can be compared as whole vectors.
    std::vector<int32_t> Entry(int kind, int e) {
        std::vector<int32_t> values;
        for (int v = 0; v < Table(kind).Varcount(); ++v) values.push_back(Table(kind).Value(e, v));
        return values;
    }
};

// Changing entry 3 after the copy shows that the paste uses the buffer, not the live entry. Entry
// 3 is then set back to 3000 so the two entries can be compared. The paste records one page
// switch.
TEST_F(CopyPaste, EntryOfWeapon3PastedOntoWeapon7) {
    Number(KindWeapons, 3);
    Show(KindWeapons);
    ws.CopyExecute(3);
    EXPECT_TRUE(ws.EntryCopied[KindWeapons]);
    EXPECT_FALSE(ws.EntryCopied[KindUnits]);
    Table(KindWeapons).SetValue(3, 0, -5);  // the buffer keeps the copied values
    ws.PasteExecute(7);
    Table(KindWeapons).SetValue(3, 0, 3000);
    EXPECT_EQ(Entry(KindWeapons, 7), Entry(KindWeapons, 3));
    EXPECT_EQ(ui.pageSwitches, 1);
}

// The only copy is of a unit, so neither the weapon paste nor the unit page paste finds a buffer.
// Entry 7 keeps 7005 and no page switch happens.
TEST_F(CopyPaste, NothingIsPastedBeforeTheFirstCopyOfThatKind) {
    Number(KindWeapons, 7);
    Show(KindUnits);
    ws.CopyExecute(1);
    Show(KindWeapons);
    ws.PasteExecute(7);
    Show(KindUnits, 0);
    ws.PasteTabExecute(7);
    EXPECT_EQ(Table(KindWeapons).Value(7, 5), 7005);
    EXPECT_EQ(ui.pageSwitches, 0);
}

// Id -1 is a group node, and copying there sets no flag. A page copy while weapons are shown
// copies nothing. Neither does a clipboard record taken from a group node.
TEST_F(CopyPaste, GroupNodesAndOtherKindsDoNothing) {
    Number(KindUnits, 2);
    Show(KindUnits, 0);
    ws.CopyExecute(-1);
    ws.CopyTabExecute(-1);
    EXPECT_FALSE(ws.EntryCopied[KindUnits]);
    EXPECT_FALSE(ws.PageCopied[0]);
    Show(KindWeapons);
    ws.CopyTabExecute(2);
    EXPECT_FALSE(ws.PageCopied[0]);
    EXPECT_EQ(ws.ClipCopyRecord(-1), std::nullopt);
}

// Entry 1 carries the low bits 0x07 of variable 49 and entry 2 the high bits 0xF8. Pasting the
// basic page overwrites the basic variables and only the low bits of 49, giving 0xFF.
TEST_F(CopyPaste, TabOfBasicChangesOnlyBasicVariablesAndLowBitsOf49) {
    Number(KindUnits, 1);
    Number(KindUnits, 2);
    Table(KindUnits).SetValue(1, 49, 0x07);
    Table(KindUnits).SetValue(2, 49, 0xF8);
    Show(KindUnits, 0);
    ws.CopyTabExecute(1);
    EXPECT_TRUE(ws.PageCopied[0]);
    EXPECT_FALSE(ws.PageCopied[2]);
    ws.PasteTabExecute(2);
    const auto& basic = UnitPageVariables(0);
    for (int v = 0; v < Table(KindUnits).Varcount(); ++v) {
        if (v == 49) continue;
        bool onBasic = std::find(basic.begin(), basic.end(), v) != basic.end();
        EXPECT_EQ(Table(KindUnits).Value(2, v), (onBasic ? 1000 : 2000) + v) << v;
    }
    EXPECT_EQ(Table(KindUnits).Value(2, 49), 0xFF);
}

// The mixed paste lays entry 2's copied Sounds page, variables 29 to 35, over the copied entry 1.
TEST_F(CopyPaste, MixedTakesTheEntryOverlaidByTheCopiedPage) {
    Number(KindUnits, 1);  // A
    Number(KindUnits, 2);  // B
    Show(KindUnits, 0);
    ws.CopyExecute(1);
    Show(KindUnits, 2);  // "Sounds"
    ws.CopyTabExecute(2);
    ws.PasteMixedExecute(3);
    for (int v = 0; v < Table(KindUnits).Varcount(); ++v)
        EXPECT_EQ(Table(KindUnits).Value(3, v), (v >= 29 && v <= 35 ? 2000 : 1000) + v) << v;
}

// With only a page copied, the mixed paste does nothing and entry 3 keeps 3000.
TEST_F(CopyPaste, MixedNeedsACopiedEntry) {
    Number(KindUnits, 2);
    Number(KindUnits, 3);
    Show(KindUnits, 2);
    ws.CopyTabExecute(2);
    ws.PasteMixedExecute(3);
    EXPECT_EQ(Table(KindUnits).Value(3, 0), 3000);
}

// WriteDefault puts a default techdata file into the folder, and the reload replaces only entry 4.
// Its first variable, two bytes wide, reads as 0x0101, while entry 5 keeps its own values.
TEST_F(CopyPaste, ReloadEntryReadsTheDefaultFile) {
    WriteDefault(KindTechdata, 1);
    Number(KindTechdata, 4);
    Number(KindTechdata, 5);
    Show(KindTechdata);
    ws.ReloadEntryExecute(4);
    EXPECT_EQ(Table(KindTechdata).Value(4, 0), 0x0101);  // a 2-byte value
    EXPECT_EQ(Table(KindTechdata).Value(5, 0), 5000);
    EXPECT_EQ(ui.pageSwitches, 1);
    EXPECT_TRUE(ui.messages.empty());
}

// The default file's name is upper case on disk, yet the reload finds it and takes entry 4's
// values from it.
TEST_F(CopyPaste, ReloadEntryFindsTheDefaultFileWhateverTheCaseOfItsName) {
    folder.Write("Default/UNITS.DAT", Image(KindUnits, 2));
    Number(KindUnits, 4);
    Show(KindUnits, 0);
    ws.ReloadEntryExecute(4);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(Table(KindUnits).Value(4, 0), 2);
    EXPECT_EQ(Table(KindUnits).Value(4, 7), 0x0202);
}

// Without a default file, the reload reports one error naming techdata.dat, keeps the entry and
// switches no page.
TEST_F(CopyPaste, ReloadEntryWithoutDefaultFileSaysSoAndKeepsTheValues) {
    Number(KindTechdata, 4);
    Show(KindTechdata);
    ws.ReloadEntryExecute(4);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_NE(ui.messages[0].text.find("techdata.dat"), std::string::npos);
    EXPECT_EQ(Table(KindTechdata).Value(4, 3), 4003);
    EXPECT_EQ(ui.pageSwitches, 0);
}

// ---- the clipboard record ----

uint32_t Word(const Bytes& b, size_t i) {
    const uint8_t* at = b.data() + i * 4;
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The record is ClipRecordSize bytes: word 0 holds the kind, word 1 the entry id, and the
// variables follow from word 2. Unit entry 9 gives 9000 in word 2, 9057 in word 59, and variable
// 58's -2 as 0xFFFFFFFE in word 60. Mapdata, kind 9, fills only word 2, so every byte from byte 12
// on is zero.
TEST_F(CopyPaste, RecordLayout) {
    Number(KindUnits, 9);
    Table(KindUnits).SetValue(9, 58, -2);
    Show(KindUnits, 0);
    Bytes units = *ws.ClipCopyRecord(9);
    ASSERT_EQ(units.size(), ClipRecordSize);
    EXPECT_EQ(Word(units, 0), 0u);
    EXPECT_EQ(Word(units, 1), 9u);
    EXPECT_EQ(Word(units, 2), 9000u);
    EXPECT_EQ(Word(units, 59), 9057u);
    EXPECT_EQ(Word(units, 60), 0xFFFFFFFEu);  // the last of 59 values fills the record

    Number(KindMapdata, 64);
    Show(KindMapdata);
    Bytes mapdata = *ws.ClipCopyRecord(64);
    ASSERT_EQ(mapdata.size(), ClipRecordSize);
    EXPECT_EQ(Word(mapdata, 0), 9u);
    EXPECT_EQ(Word(mapdata, 1), 64u);
    EXPECT_EQ(Word(mapdata, 2), 64000u);
    EXPECT_TRUE(std::all_of(mapdata.begin() + 12, mapdata.end(), [](uint8_t b) { return b == 0; }));
}

// A record carries all it needs to be pasted in another workspace. Pasting it again over a changed
// entry restores that entry, and each of the three pastes records a page switch.
TEST_F(CopyPaste, RecordFromOneWorkspacePastedInAnotherTwice) {
    Number(KindWeapons, 3);
    Show(KindWeapons);
    Bytes record = *ws.ClipCopyRecord(3);

    test::LoadedWorkspace other;
    other.ws.CurrentKind = KindWeapons;
    other.ws.ClipPasteRecord(record, 7);
    other.Table(KindWeapons).SetValue(7, 2, 0);
    other.ws.ClipPasteRecord(record, 7);
    other.ws.ClipPasteRecord(record, 8);
    for (int v = 0; v < Table(KindWeapons).Varcount(); ++v) {
        EXPECT_EQ(other.Table(KindWeapons).Value(7, v), 3000 + v);
        EXPECT_EQ(other.Table(KindWeapons).Value(8, v), 3000 + v);
    }
    EXPECT_TRUE(other.ui.messages.empty());
    EXPECT_EQ(other.ui.pageSwitches, 3);
}

// A format of 70 four-byte variables replaces the orders table, so its record grows to 8 + 4 * 70
// = 288 bytes. Cut back to ClipRecordSize, it holds too few bytes for 70 variables, and the paste
// is refused with the nothing-to-paste message.
TEST_F(CopyPaste, AFormatWithMoreThan59VariablesGetsALongerRecord) {
    Lines format{"InputEntrycount=2", "OutputEntrycount=2", "Varcount=70"};
    for (int v = 0; v < 70; ++v) format.push_back(std::to_string(v) + "Size=4");
    Table(KindOrders) = FileData();
    Table(KindOrders).SetKind(KindOrders);
    Table(KindOrders).ReadFormat(format);
    Number(KindOrders, 1);
    Show(KindOrders);
    Bytes record = *ws.ClipCopyRecord(1);
    EXPECT_EQ(record.size(), 8u + 4u * 70u);
    ws.ClipPasteRecord(record, 0);
    EXPECT_EQ(Table(KindOrders).Value(0, 69), 1069);
    Bytes cut(record.begin(), record.begin() + ClipRecordSize);
    ws.ClipPasteRecord(cut, 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ClipPasteNothingMessage});
}

// One clipboard case: the record, or nullopt for an empty clipboard; the kind shown; the target
// id; and whether a message and a paste are expected.
struct PasteCase {
    const char* name;
    std::optional<Bytes> record;
    int currentKind;
    int id;
    bool message;
    bool pasted;
};

// Builds a record of size bytes filled with fill, with the kind in its first four bytes
// little-endian. A negative kind becomes its two's-complement bytes, and a size under four keeps
// only the bytes that fit.
Bytes Record(int32_t kind, size_t size, uint8_t fill = 0x11) {
    Bytes b(size, fill);
    for (size_t i = 0; i < 4 && i < size; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(kind) >> (8 * i));
    return b;
}

// An 8-byte header plus 4 bytes per variable gives 104 bytes, the shortest record the weapons
// table accepts in the cases below.
constexpr size_t WeaponsRecord = 8 + 4 * 24;  // 24 variables

class ClipboardPaste : public CopyPaste, public testing::WithParamInterface<PasteCase> {};

// A pasted entry takes the fill bytes, so entry 2's first variable becomes 0x11111111; otherwise
// it stays 0. Malformed records produce an error message. A record of another kind, or a paste
// onto a group node, is ignored without one.
TEST_P(ClipboardPaste, RefusesWhatIsNoEntryOfTheTable) {
    const PasteCase& c = GetParam();
    Show(c.currentKind, c.currentKind == KindUnits ? 0 : -1);
    ws.ClipPasteRecord(c.record, c.id);
    std::vector<std::string> expected;
    if (c.message) expected.push_back(ClipPasteNothingMessage);
    EXPECT_EQ(ui.Texts(), expected);
    if (!ui.messages.empty()) {
        EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    }
    EXPECT_EQ(Table(c.currentKind).Value(2, 0), c.pasted ? 0x11111111 : 0);
    EXPECT_EQ(ui.pageSwitches, c.pasted ? 1 : 0);
}

// The cases cover an empty clipboard, too few bytes for a kind, kinds 11 and -1, a kind other than
// the shown one, and a group node. They also cover records too short for their table, by any
// amount or by one byte, and one longer than needed, which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardPaste,
    testing::Values(PasteCase{"NothingOnTheClipboard", std::nullopt, KindWeapons, 2, true, false},
                    PasteCase{"EmptyRecord", Bytes{}, KindWeapons, 2, true, false},
                    PasteCase{"ThreeBytes", Bytes{1, 0, 0}, KindWeapons, 2, true, false},
                    PasteCase{"KindEleven", Record(11, 244), KindWeapons, 2, true, false},
                    PasteCase{"NegativeKind", Record(-1, 244), KindWeapons, 2, true, false},
                    PasteCase{"AnotherKind", Record(KindUnits, 244), KindWeapons, 2, false, false},
                    PasteCase{"GroupNode", Record(KindWeapons, 244), KindWeapons, -1, false, false},
                    PasteCase{"TooShortForUnits", Record(KindUnits, 100), KindUnits, 2, true, false},
                    PasteCase{"JustLongEnoughForWeapons", Record(KindWeapons, WeaponsRecord), KindWeapons, 2, false,
                              true},
                    PasteCase{"OneByteShortForWeapons", Record(KindWeapons, WeaponsRecord - 1), KindWeapons, 2, true,
                              false},
                    PasteCase{"LongerThanNeeded", Record(KindWeapons, 4096), KindWeapons, 2, false, true}),
    [](const auto& info) { return info.param.name; });

// The seed 7 makes the 500 rounds repeat. Sizes run to 299 bytes and ids to 43. Whatever is
// pasted, the only message allowed is the nothing-to-paste one.
TEST_F(CopyPaste, AnyBytesArePastedOrRefusedWithoutHarm) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        Bytes bytes(random() % 300);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        if (bytes.size() >= 4 && round % 2 == 0) {  // half of them name a kind of ours
            bytes[0] = static_cast<uint8_t>(random() % 11);
            bytes[1] = bytes[2] = bytes[3] = 0;
        }
        // Kinds 0 to 10 are cycled. Kind 0, units, gets a unit page from 0 to 5 and the others get
        // -1.
        Show(round % 11, round % 11 == 0 ? round % 6 : -1);
        ws.ClipPasteRecord(bytes, static_cast<int>(random() % 44));
    }
    for (const auto& text : ui.Texts()) EXPECT_EQ(text, ClipPasteNothingMessage);
}

// ---- menu states ----

TEST_F(CopyPaste, EditMenuStates) {
    Show(KindUnits, 2);
    EXPECT_EQ(EditMenuStateFor(ws, 0, KindUnits), EditMenuState{});
    EXPECT_EQ(EditMenuStateFor(ws, 2, KindUnits), EditMenuState{});

    EditMenuState fresh = EditMenuStateFor(ws, 1, std::nullopt);
    EXPECT_EQ(fresh, (EditMenuState{true, false, true, false, true, false, false}));

    ws.CopyExecute(1);
    ws.CopyTabExecute(1);
    EXPECT_EQ(EditMenuStateFor(ws, 1, KindUnits), (EditMenuState{true, true, true, true, true, true, true}));
    ws.CurrentUnitPage = 3;  // nothing copied from this unit page
    EXPECT_FALSE(EditMenuStateFor(ws, 1, KindUnits).PasteTab1);

    // "Paste from Clipboard" is off on the weapons page while the clipboard holds a units record.
    Show(KindWeapons);
    EXPECT_EQ(EditMenuStateFor(ws, 1, KindUnits), (EditMenuState{true, false, true, false, false, false, false}));
    EXPECT_TRUE(EditMenuStateFor(ws, 1, KindWeapons).ClipPaste);
}

// Ids 0 and 3, and a group node, leave every popup item off. Id 1 enables some items at once, and
// every item after an entry copy.
TEST_F(CopyPaste, PopupMenuStates) {
    Show(KindWeapons);
    EXPECT_EQ(PopupMenuStateFor(ws, 0, false, KindWeapons), PopupMenuState{});
    EXPECT_EQ(PopupMenuStateFor(ws, 1, true, KindWeapons), PopupMenuState{});  // a group node
    EXPECT_EQ(PopupMenuStateFor(ws, 3, false, KindWeapons), PopupMenuState{});
    EXPECT_EQ(PopupMenuStateFor(ws, 1, false, std::nullopt), (PopupMenuState{true, false, true, false, true}));
    ws.CopyExecute(4);
    EXPECT_EQ(PopupMenuStateFor(ws, 1, false, KindWeapons), (PopupMenuState{true, true, true, true, true}));
}

}  // namespace
}  // namespace ostrel
