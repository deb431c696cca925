/*
 * Tests the editor's reference lookups. FillUsedBy scans other tables for entries whose variables
 * hold a given id and lists them as "[tag id] name" items. ImageReferences lists the images that
 * share one variable's value. UsedItemTarget parses such an item back into an EntryJump, and the
 * jump-tag and jump-button helpers turn a button's tag plus an edit text or list index into a
 * target entry. Each test builds a fresh LoadedWorkspace, sets table values and compares the lists
 * or jumps produced.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/References.h"
#include "support/LoadedWorkspace.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using Items = std::vector<std::string>;

// ---- the reference scan ----

struct ScanCase {
    const char* name;
    int kind;
    int id;
    // Runs on the fresh workspace before the scan; a null setup scans the loaded tables unchanged.
    std::function<void(test::LoadedWorkspace&)> setup;
    Items expected;
};

// Sets variable v of every output entry, so only the entries changed afterwards can match the
// searched id; e.g. units' variable 0 filled with 1, then unit 2 set to 0, leaves only U2
// referring to flingy 0.
void Fill(FileData& t, int v, int value) {
    for (int e = 0; e < t.OutputEntrycount(); ++e) t.SetValue(e, v, value);
}

class UsedByScan : public testing::TestWithParam<ScanCase> {};

TEST_P(UsedByScan, ListsTheReferringEntries) {
    const ScanCase& c = GetParam();
    test::LoadedWorkspace w;
    if (c.setup) c.setup(w);
    EXPECT_EQ(FillUsedBy(w.ws, c.kind, c.id), c.expected);
}

// The expected lists fix the scan order: entries ascend within a kind, and the kinds follow a
// per-target order, units before orders for weapons but orders before weapons for techdata.
const ScanCase ScanCases[] = {
    {"WeaponListedOnceForBothSlotsThenOrders", KindWeapons, 5,
     [](auto& w) {
         // Unit 3 holds weapon 5 in both variables 17 and 19 yet appears once in the list.
         w.Table(KindUnits).SetValue(3, 17, 5);
         w.Table(KindUnits).SetValue(3, 19, 5);
         w.Table(KindUnits).SetValue(9, 19, 5);
         w.Table(KindOrders).SetValue(2, 13, 5);
     },
     {"[U3] units 3", "[U9] units 9", "[O2] orders 2"}},
    {"FlingyZeroListsUnitsButNoWeapons", KindFlingy, 0,
     [](auto& w) {
         Fill(w.Table(KindUnits), 0, 1);
         w.Table(KindUnits).SetValue(2, 0, 0);
     },
     {"[U2] units 2"}},
    {"FlingyListsUnitsThenWeapons", KindFlingy, 7,
     [](auto& w) {
         w.Table(KindUnits).SetValue(100, 0, 7);
         w.Table(KindWeapons).SetValue(1, 1, 7);
     },
     {"[U100] units 100", "[W1] weapons 1"}},
    {"SpriteListsFlingy", KindSprites, 4, [](auto& w) { w.Table(KindFlingy).SetValue(208, 0, 4); },
     {"[F208] flingy 208"}},
    {"ImageZeroListsSpritesButNoUnits", KindImages, 0,
     [](auto& w) {
         Fill(w.Table(KindSprites), 0, 1);
         w.Table(KindSprites).SetValue(4, 0, 0);
     },
     {"[S4] sprites 4"}},
    {"SpriteListedTwiceByImageAndCircle", KindImages, 564,
     [](auto& w) {
         // Filling the circle variable with 9 leaves only the sprites set below using circle 3,
         // which is image 561 + 3 = 564.
         Fill(w.Table(KindSprites), 4, 9);
         w.Table(KindSprites).SetValue(140, 0, 564);
         // Sprite 140 refers to image 564 both as its image and by circle 3, so it is listed
         // twice.
         w.Table(KindSprites).SetValue(140, 4, 3);
         w.Table(KindSprites).SetValue(129, 4, 3);  // below 130: no circle
         w.Table(KindUnits).SetValue(6, 4, 564);
     },
     {"[S140] sprites 140", "[S140] sprites 140", "[U6] units 6"}},
    {"UpgradeListsUnitsThenWeapons", KindUpgrades, 3,
     [](auto& w) {
         w.Table(KindWeapons).SetValue(0, 6, 3);
         w.Table(KindUnits).SetValue(227, 25, 3);
     },
     {"[U227] units 227", "[W0] weapons 0"}},
    {"TechListsOrdersThenWeapons", KindTechdata, 2,
     [](auto& w) {
         w.Table(KindWeapons).SetValue(8, 2, 2);
         w.Table(KindOrders).SetValue(188, 14, 2);
     },
     {"[O188] orders 188", "[W8] weapons 8"}},
    {"SoundInsideWhatRangeOfUnit150", KindSfxdata, 15,
     [](auto& w) {
         // Sound 15 lies in unit 150's range 10 to 20, so the unit is listed though neither value
         // equals 15.
         w.Table(KindUnits).SetValue(150, 30, 10);
         w.Table(KindUnits).SetValue(150, 31, 20);
     },
     {"[U150] units 150"}},
    {"ReadySoundCountsOnlyUpToUnit105", KindSfxdata, 30,
     [](auto& w) {
         // Both units hold 30 in variable 29, but only U105 is listed, since units past 105 are
         // not scanned for it.
         w.Table(KindUnits).SetValue(150, 29, 30);
         w.Table(KindUnits).SetValue(105, 29, 30);
     },
     {"[U105] units 105"}},
    {"AnnoyedAndYesRangesOnlyUpToUnit105", KindSfxdata, 41,
     [](auto& w) {
         // Units 5 and 150 both hold range 40 to 42; only unit 5 is listed, being no higher than
         // 105.
         for (int unit : {5, 150}) {
             w.Table(KindUnits).SetValue(unit, 32, 40);
             w.Table(KindUnits).SetValue(unit, 33, 42);
         }
         w.Table(KindUnits).SetValue(6, 34, 41);
         w.Table(KindUnits).SetValue(6, 35, 41);
         // In two ranges at once: listed once.
         w.Table(KindUnits).SetValue(5, 30, 41);
         w.Table(KindUnits).SetValue(5, 31, 50);
     },
     {"[U5] units 5", "[U6] units 6"}},
    {"PortraitListsUnits", KindPortdata, 12, [](auto& w) { w.Table(KindUnits).SetValue(33, 44, 12); },
     {"[U33] units 33"}},
    {"OrderListsUnitsByAnyOfFiveOrders", KindOrders, 9,
     [](auto& w) {
         // Unit v holds order 9 in variable v, so each of variables 12 to 16 is shown to count as
         // an order reference.
         for (int v = 12; v <= 16; ++v) w.Table(KindUnits).SetValue(v, v, 9);
         w.Table(KindUnits).SetValue(50, 28, 9);  // the right-click action is no order reference
     },
     {"[U12] units 12", "[U13] units 13", "[U14] units 14", "[U15] units 15", "[U16] units 16"}},
    {"UnitsHaveNoScan", KindUnits, 0, nullptr, {}},
    {"MapdataHasNoScan", KindMapdata, 0, nullptr, {}},
    {"AnUnloadedTableRefersToNothing", KindPortdata, 0, [](auto& w) { w.Table(KindUnits).SetLoaded(false); }, {}},
    {"AnEntryBeyondItsNameListHasNoName", KindPortdata, 1,
     [](auto& w) {
         w.Table(KindUnits).SetValue(200, 44, 1);
         // With the units name list cut to 100 names, unit 200 keeps its tag and has an empty name
         // after the space.
         w.ws.EntryLists[KindUnits].resize(100);
     },
     {"[U200] "}},
};

// The last argument names each instance after its case, so a failure reports which case it was.
INSTANTIATE_TEST_SUITE_P(Cases, UsedByScan, testing::ValuesIn(ScanCases),
                         [](const auto& info) { return info.param.name; });

TEST(UsedByScanRanges, Image561ListsEverySpriteFrom130WithCircleZero) {
    test::LoadedWorkspace w;
    FileData& sprites = w.Table(KindSprites);
    // No sprite refers to image 561 through variable 0, so only circles can match; circle 0 is
    // image 561.
    Fill(sprites, 0, 1);
    sprites.SetValue(200, 4, 3);
    Items items = FillUsedBy(w.ws, KindImages, 561);
    // Every sprite from 130 up is expected except sprite 200, whose circle is 3; with S516 as the
    // last item, the table has 517 entries.
    ASSERT_EQ(items.size(), static_cast<size_t>(sprites.OutputEntrycount() - 130 - 1));
    EXPECT_EQ(items.front(), "[S130] sprites 130");
    EXPECT_EQ(items.back(), "[S516] sprites 516");
    EXPECT_EQ(std::count(items.begin(), items.end(), "[S200] sprites 200"), 0);
}

TEST(UsedByScanRanges, AFormatWithFewerVariablesRefersToNothingBeyondThem) {
    test::LoadedWorkspace w;
    FileData units;
    units.SetKind(KindUnits);
    // A units format with one variable and three entries; the sound scan reads later variables,
    // which this format lacks.
    units.ReadFormat({"InputEntrycount=3", "OutputEntrycount=3", "Varcount=1", "0Size=1"});
    units.SetLoaded(true);
    w.Table(KindUnits) = units;
    EXPECT_EQ(FillUsedBy(w.ws, KindSfxdata, 0), Items{});
    // The three entries read 0 in their only variable, so flingy 0 lists all of them.
    EXPECT_EQ(FillUsedBy(w.ws, KindFlingy, 0), (Items{"[U0] units 0", "[U1] units 1", "[U2] units 2"}));
}

TEST(UsedList, ShownForWeaponsToPortdataAndOrders) {
    // Every kind except units and mapdata shows the used-by list.
    for (int k = 0; k < DatKindCount; ++k)
        EXPECT_EQ(ShowsUsedList(k), k != KindUnits && k != KindMapdata) << k;
}

TEST(UsedList, TagLettersBothWays) {
    const std::pair<char, int> letters[] = {{'U', 0}, {'W', 1}, {'F', 2}, {'S', 3}, {'I', 4}, {'O', 10}};
    for (auto [letter, kind] : letters) {
        EXPECT_EQ(ReferenceTag(kind), letter);
        EXPECT_EQ(KindOfReferenceTag(letter), kind);
    }
    // Unknown letters, lowercase ones included, fall back to units.
    EXPECT_EQ(KindOfReferenceTag('X'), KindUnits);
    EXPECT_EQ(KindOfReferenceTag('w'), KindUnits);
}

// ---- "Check ->" on the images page ----

TEST(ImageCheck, ListsEveryImageWithTheSameValueAscendingTheShownOneIncluded) {
    test::LoadedWorkspace w;
    FileData& images = w.Table(KindImages);
    Fill(images, ImgGrpVariable, 1);
    // Entries are set out of order, yet the result ascends; image 11's iscript value does not
    // count for the GRP variable.
    for (int e : {998, 3, 10}) images.SetValue(e, ImgGrpVariable, 77);
    images.SetValue(11, ImgIscriptVariable, 77);
    EXPECT_EQ(ImageReferences(w.ws, ImgGrpVariable, 77),
              (Items{"[I3] images 3", "[I10] images 10", "[I998] images 998"}));
    EXPECT_EQ(ImageReferences(w.ws, ImgIscriptVariable, 77), Items{"[I11] images 11"});
}

// ---- double click on an item ----

struct DoubleClickCase {
    const char* text;
    int previousKind;
    // The third field of EntryJump depends on previousKind only when the target is a unit; the
    // other targets give -1.
    std::optional<EntryJump> expected;
};

class UsedItemDoubleClick : public testing::TestWithParam<DoubleClickCase> {};

TEST_P(UsedItemDoubleClick, FindsTheTarget) {
    EXPECT_EQ(UsedItemTarget(GetParam().text, GetParam().previousKind), GetParam().expected);
}

// The letter after '[' picks the kind and the digits before ']' the id; text after ']' is ignored
// even when it holds brackets. A missing, non-numeric or negative id, or reversed brackets, gives
// no jump.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsedItemDoubleClick,
    testing::Values(DoubleClickCase{"[W12] weapons 12", KindUnits, EntryJump{KindWeapons, 12, -1}},
                    DoubleClickCase{"[U0] units 0", KindWeapons, EntryJump{KindUnits, 0, 0}},
                    DoubleClickCase{"[U7] x", KindUpgrades, EntryJump{KindUnits, 7, 0}},
                    DoubleClickCase{"[U7] x", KindSfxdata, EntryJump{KindUnits, 7, 2}},
                    DoubleClickCase{"[U7] x", KindFlingy, EntryJump{KindUnits, 7, 3}},
                    DoubleClickCase{"[U7] x", KindPortdata, EntryJump{KindUnits, 7, 3}},
                    DoubleClickCase{"[U7] x", KindOrders, EntryJump{KindUnits, 7, 5}},
                    DoubleClickCase{"[U7] x", KindImages, EntryJump{KindUnits, 7, -1}},
                    DoubleClickCase{"[I561] images 561", KindSprites, EntryJump{KindImages, 561, -1}},
                    DoubleClickCase{"[O3] a [b] c", KindTechdata, EntryJump{KindOrders, 3, -1}},
                    DoubleClickCase{"[Z3] unknown letter", KindSprites, EntryJump{KindUnits, 3, -1}},
                    DoubleClickCase{"", KindWeapons, std::nullopt},
                    DoubleClickCase{"no brackets", KindWeapons, std::nullopt},
                    DoubleClickCase{"[W] no id", KindWeapons, std::nullopt},
                    DoubleClickCase{"[Wx1] bad id", KindWeapons, std::nullopt},
                    DoubleClickCase{"[W-1] negative", KindWeapons, std::nullopt},
                    DoubleClickCase{"]W1[ reversed", KindWeapons, std::nullopt}));

// ---- jump buttons ----

TEST(JumpTags, KindAndOffset) {
    struct Case {
        int tag;
        JumpTag expected;
    };
    // The last three digits give the kind and the rest the offset: 561004 gives kind 4, offset
    // 561; -561004 gives kind 4 and keeps the sign in the offset, -561.
    for (Case c : {Case{0, {0, 0}}, Case{10, {10, 0}}, Case{999, {999, 0}}, Case{561004, {4, 561}},
                   Case{1003, {3, 1}}, Case{-561004, {4, -561}}})
        EXPECT_EQ(std::pair(DecodeJumpTag(c.tag).Kind, DecodeJumpTag(c.tag).Offset),
                  std::pair(c.expected.Kind, c.expected.Offset))
            << c.tag;
}

TEST(JumpButtons, EditBoxTargets) {
    test::LoadedWorkspace w;
    // The selection circle jump: circle 3 is image 564.
    EXPECT_EQ(JumpFromEditText(w.ws, 561004, "3"), (EntryJump{KindImages, 564, -1}));
    EXPECT_EQ(JumpFromEditText(w.ws, KindWeapons, "129"), (EntryJump{KindWeapons, 129, -1}));
    EXPECT_EQ(JumpFromEditText(w.ws, KindWeapons, "130"), std::nullopt);  // one past the last weapon
    EXPECT_EQ(JumpFromEditText(w.ws, KindWeapons, "-1"), std::nullopt);
    // 438 + 561 = 999, which is beyond the images table.
    EXPECT_EQ(JumpFromEditText(w.ws, 561004, "438"), std::nullopt);  // image 999 does not exist
    EXPECT_EQ(JumpFromEditText(w.ws, 42, "1"), std::nullopt);         // no such kind
    // The largest int parses but is no unit entry.
    EXPECT_EQ(JumpFromEditText(w.ws, KindUnits, "2147483647"), std::nullopt);
    try {
        JumpFromEditText(w.ws, KindWeapons, "12a");
        FAIL() << "no error";
    } catch (const Error& e) {
        // Text that is not a whole integer throws with this exact message, as the empty text does
        // below.
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    EXPECT_THROW(JumpFromEditText(w.ws, KindWeapons, ""), Error);
}

TEST(JumpButtons, ListTargets) {
    test::LoadedWorkspace w;
    EXPECT_EQ(JumpFromListIndex(w.ws, KindSprites, 5), (EntryJump{KindSprites, 5, -1}));
    EXPECT_EQ(JumpFromListIndex(w.ws, KindSprites, -1), std::nullopt);  // no item chosen
    EXPECT_EQ(JumpFromListIndex(w.ws, 561004, -1), std::nullopt);
    // The offset is added to the list index here too: index 0 gives image 561, and index -1 still
    // means no choice.
    EXPECT_EQ(JumpFromListIndex(w.ws, 561004, 0), (EntryJump{KindImages, 561, -1}));
    EXPECT_EQ(JumpFromListIndex(w.ws, KindOrders, 189), std::nullopt);
}

}  // namespace
}  // namespace ostrel
