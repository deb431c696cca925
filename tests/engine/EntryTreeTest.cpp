/*
 * Tests building the entry tree from a table, a name list, origin lines and custom labels.
 * MakeTable builds a zeroed table from generated format lines, and Tree bundles it with its text
 * inputs into an EntryTreeSource. Each test builds one sort mode and compares captions, entry ids
 * or parents. The cases cover extra-entry captions, hiding names containing "None", custom labels,
 * grouping by race, subgroup and origin, property sort, the modes each kind offers, and the
 * property menu read from format lines.
 */
#include "editor/EntryTree.h"

#include <gtest/gtest.h>

#include "dat/Kinds.h"

namespace ostrel {
namespace {

// A table of `output` entries (the first `input` of them in a DAT file) and `varcount` 4-byte
// variables, every value 0.
FileData MakeTable(int kind, int input, int output, int varcount) {
    Lines format = {"InputEntrycount=" + std::to_string(input), "OutputEntrycount=" + std::to_string(output),
                    "Varcount=" + std::to_string(varcount)};
    for (int v = 0; v < varcount; ++v) format.push_back(std::to_string(v) + "Size=4");
    FileData table;
    table.SetKind(kind);
    table.ReadFormat(format);
    return table;
}

Lines Names(int count, const std::string& prefix = "Name ") {
    Lines names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

struct Tree {
    FileData table;
    Lines list = {};
    Lines origins = {};
    Lines custom = {};
    bool useCustom = false;

    // The source points into this Tree's members, so it is only valid while the Tree exists.
    EntryTreeSource Source(int kind) const {
        EntryTreeSource source;
        source.Kind = kind;
        source.Table = &table;
        source.EntryList = &list;
        source.Origins = &origins;
        source.UseCustomLabels = useCustom;
        source.CustomNames = &custom;
        return source;
    }
    EntryTree Build(int kind, int mode, PropertySortKey key = {}) const {
        return BuildEntryTree(Source(kind), mode, key);
    }
};

std::vector<std::string> Captions(const EntryTree& tree) {
    std::vector<std::string> captions;
    for (const auto& node : tree.Nodes) captions.push_back(node.Caption);
    return captions;
}

std::vector<int> Ids(const EntryTree& tree) {
    std::vector<int> ids;
    for (const auto& node : tree.Nodes) ids.push_back(node.EntryId);
    return ids;
}

// ---- captions and hidden entries ----

TEST(EntryCaption, ExtraEntriesCountFromInputEntrycountWithoutABlank) {
    // Ids from InputEntrycount on are extras numbered from 0, with the given name ignored: id 12
    // with an input count of 10 gives "Extra entry2".
    EXPECT_EQ(EntryCaption(5, "Marine", 10), "[5] Marine");
    EXPECT_EQ(EntryCaption(10, "ignored", 10), "[10] Extra entry0");
    EXPECT_EQ(EntryCaption(12, "", 10), "[12] Extra entry2");
}

TEST(BuildEntryTree, ExtraEntriesInEverySortMode) {
    // Input 2 and output 4 make ids 2 and 3 extras, and id 3 must appear as "Extra entry1" in all
    // four modes.
    Tree t{MakeTable(KindTechdata, 2, 4, 8), Names(4), {"techdata=0,1,2,3"}};
    for (int mode : {SortById, SortByData, SortByOrigin, SortByProperty}) {
        auto captions = Captions(t.Build(KindTechdata, mode, {0, -1}));
        EXPECT_NE(std::find(captions.begin(), captions.end(), "[3] Extra entry1"), captions.end()) << "mode " << mode;
    }
}

// Any name containing "None", even "xNonex", is left out, so the later nodes move up.
// FindEntryNode gives id 4 position 2, and a hidden id gives 0.
TEST(BuildEntryTree, IdSortLeavesOutNoneEntriesSoPositionsShift) {
    Tree t{MakeTable(KindFlingy, 5, 5, 1), {"Zero", "None here", "Two", "xNonex", "Four"}};
    EntryTree tree = t.Build(KindFlingy, SortById);
    EXPECT_FALSE(tree.Grouped);
    EXPECT_EQ(Ids(tree), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"[0] Zero", "[2] Two", "[4] Four"}));
    EXPECT_EQ(FindEntryNode(tree, 4), 2);
    EXPECT_EQ(FindEntryNode(tree, 1), 0) << "a hidden entry has no node: position 0";
}

// Only the exact case "None" hides an entry. Entry 2 is an extra, since the input count is 2, yet
// its list name still hides it.
TEST(BuildEntryTree, NoneTestIsCaseSensitiveAndReadsExtraEntriesToo) {
    Tree t{MakeTable(KindFlingy, 2, 3, 1), {"none", "NONE", "None"}};
    EXPECT_EQ(Ids(t.Build(KindFlingy, SortById)), (std::vector<int>{0, 1}));
}

TEST(BuildEntryTree, AShortEntryListGivesEmptyNames) {
    Tree t{MakeTable(KindFlingy, 3, 3, 1), {"Zero"}};
    EXPECT_EQ(Captions(t.Build(KindFlingy, SortById)), (std::vector<std::string>{"[0] Zero", "[1] ", "[2] "}));
}

// For weapons, variable 0 indexes the custom names: 2 gives "Label two", and 99 is out of range
// and gives an empty name. The list line "None b" no longer hides. Units index the names by entry
// id.
TEST(BuildEntryTree, CustomLabelsNameUnitsByIndexAndOthersByTheirLabelVariable) {
    Tree t{MakeTable(KindWeapons, 3, 3, 2), {"a", "None b", "c"}, {}, {"None", "Label one", "Label two"}, true};
    t.table.SetValue(0, 0, 2);
    t.table.SetValue(1, 0, 1);
    t.table.SetValue(2, 0, 99);  // no such string
    EXPECT_EQ(Captions(t.Build(KindWeapons, SortById)),
              (std::vector<std::string>{"[0] Label two", "[1] Label one", "[2] "}))
        << "with custom labels the list line does not hide";

    Tree u{MakeTable(KindUnits, 2, 2, 59), {"x", "y"}, {}, {"Marine", "Ghost"}, true};
    EXPECT_EQ(Captions(u.Build(KindUnits, SortById)), (std::vector<std::string>{"[0] Marine", "[1] Ghost"}));

    Tree f{MakeTable(KindFlingy, 1, 1, 1), {"Scourge"}, {}, {"other"}, true};
    EXPECT_EQ(Captions(f.Build(KindFlingy, SortById)), (std::vector<std::string>{"[0] Scourge"}))
        << "kinds without custom labels keep their list names";
}

// The labels "None" and "Nonesuch" do not hide anything in id sort, but the grouped mode leaves
// out both entries.
TEST(BuildEntryTree, GroupedModesAlsoHideCaptionsWithNone) {
    Tree t{MakeTable(KindWeapons, 2, 2, 2), {"a", "b"}, {"weapons=0,0"}, {"None", "Nonesuch"}, true};
    t.table.SetValue(0, 0, 0);
    t.table.SetValue(1, 0, 1);
    EXPECT_EQ(Ids(t.Build(KindWeapons, SortById)), (std::vector<int>{0, 1}));
    auto grouped = t.Build(KindWeapons, SortByOrigin);
    EXPECT_EQ(std::count_if(grouped.Nodes.begin(), grouped.Nodes.end(), [](auto& n) { return n.EntryId >= 0; }), 0);
}

// ---- grouped modes ----

TEST(BuildEntryTree, DataSortGroupsUpgradesByRaceAndDropsEmptyGroups) {
    // Variable 9 picks the group: 0 is Zerg, 2 is Protoss and 7 falls into Other. The Terran group
    // has no entries and is dropped.
    Tree t{MakeTable(KindUpgrades, 4, 4, 10), Names(4)};
    t.table.SetValue(0, 9, 2);
    t.table.SetValue(1, 9, 0);
    t.table.SetValue(2, 9, 2);
    t.table.SetValue(3, 9, 7);  // no race: "Other"
    EntryTree tree = t.Build(KindUpgrades, SortByData);
    EXPECT_TRUE(tree.Grouped);
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"Zerg Upgrades", "[1] Name 1", "Protoss Upgrades", "[0] Name 0",
                                                        "[2] Name 2", "Other Upgrades", "[3] Name 3"}));
    EXPECT_EQ(tree.Nodes[1].Parent, 0);
    EXPECT_EQ(tree.Nodes[4].Parent, 2);
    EXPECT_EQ(tree.Nodes[2].EntryId, -1);
}

// "weapons=1,1,3" gives one digit per entry; all four groups are kept here, even the empty Zerg
// and Protoss ones.
TEST(BuildEntryTree, OriginSortKeepsAllFourGroupsOfWeapons) {
    Tree t{MakeTable(KindWeapons, 3, 3, 2), Names(3), {"weapons=1,1,3"}};
    EntryTree tree = t.Build(KindWeapons, SortByOrigin);
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"Zerg Weapons", "Terran Weapons", "[0] Name 0", "[1] Name 1",
                                                        "Protoss Weapons", "Other Weapons", "[2] Name 2"}));
}

// Entry 1's character "x" is not a digit, and entry 2 has no digit at all, so both go to Other.
// OriginDigit returns the digit at the index, or -1 when the key or the position is missing.
TEST(BuildEntryTree, OriginsWithoutTheKeyOrTheDigitPutEntriesIntoOther) {
    Tree t{MakeTable(KindTechdata, 3, 3, 8), Names(3), {"techdata=0,x"}};
    EntryTree tree = t.Build(KindTechdata, SortByOrigin);
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"Zerg Technologies", "[0] Name 0", "Terran Technologies",
                                                        "Protoss Technologies", "Other Technologies", "[1] Name 1",
                                                        "[2] Name 2"}));
    EXPECT_EQ(OriginDigit({"units=0,1,2"}, "UNITS", 2), 2) << "keys are found without regard to case";
    EXPECT_EQ(OriginDigit({"units=0,1,2"}, "units", 3), -1);
    EXPECT_EQ(OriginDigit({}, "units", 0), -1);
}

TEST(BuildEntryTree, UnitsInDataSortShowOnlyRacesAndSubgroupsThatHoldUnits) {
    Tree t{MakeTable(KindUnits, 3, 3, 59), Names(3)};
    // A Terran ground unit, a Terran flyer, a Protoss building in the player settings.
    t.table.SetValue(0, 49, 0x02 | 0x08);
    // Entry 1 has entry 0's value in variable 49 but also sets variable 22, which moves it from
    // the ground subgroup to the air one under the same race.
    t.table.SetValue(1, 49, 0x02 | 0x08);
    t.table.SetValue(1, 22, 0x04);
    t.table.SetValue(2, 49, 0x04 | 0x10);
    t.table.SetValue(2, 58, 0x08);
    EntryTree tree = t.Build(KindUnits, SortByData);
    EXPECT_EQ(Captions(tree), (std::vector<std::string>{"Terran Units", "Ground Units", "[0] Name 0", "Air Units",
                                                        "[1] Name 1", "Protoss Units", "Buildings", "[2] Name 2"}));
    EXPECT_EQ(tree.Nodes[1].Parent, 0);
    EXPECT_EQ(tree.Nodes[2].Parent, 1);
    EXPECT_EQ(tree.Nodes[6].Parent, 5);
    EXPECT_EQ(tree.Nodes[1].EntryId, -1);
}

// "units" gives the race and "unitsSub" the subgroup: entry 1 (0, 1) lands in Zerg/Air Units, and
// entry 0 (3, 9) in Other/Resources.
TEST(BuildEntryTree, UnitsInOriginSortUseBothOriginKeys) {
    Tree t{MakeTable(KindUnits, 2, 2, 59), Names(2), {"unitsSub=9,1", "units=3,0"}};
    EXPECT_EQ(Captions(t.Build(KindUnits, SortByOrigin)),
              (std::vector<std::string>{"Zerg Units", "Air Units", "[1] Name 1", "Other Units", "Resources",
                                        "[0] Name 0"}));
}

TEST(BuildEntryTree, GroupedModesAKindHasNoRuleForFallBackToIdSort) {
    Tree weapons{MakeTable(KindWeapons, 2, 2, 2), Names(2)};
    EXPECT_FALSE(weapons.Build(KindWeapons, SortByData).Grouped);
    Tree flingy{MakeTable(KindFlingy, 2, 2, 1), Names(2)};
    EXPECT_FALSE(flingy.Build(KindFlingy, SortByOrigin).Grouped);
    EXPECT_EQ(Ids(flingy.Build(KindFlingy, SortByOrigin)), (std::vector<int>{0, 1}));
}

struct SubgroupCase {
    int32_t group, special, availability;
    int expected;
};

// Each case names the subgroup picked when later tests override earlier ones; the hex values in a
// failure message identify the case.
TEST(UnitSubgroup, LaterTestsOfARuleWin) {
    const SubgroupCase cases[] = {
        {0x80, 0, 0, 6},                   // neutral
        {0x80 | 0x10, 0, 0, 5},            // neutral building
        {0x80 | 0x10, 0x800, 0, 8},        // single entity: powerup
        {0x80, 0x800000 | 0x2000, 0, 9},   // pickup and resource container: resource
        {0x80 | 0x08, 0x2000, 0, 7},       // men wins last: critter
        {0x08, 0, 0, 0},                   // ground
        {0x08, 0x04, 0, 1},                // air
        {0x08, 0x04 | 0x40, 0, 2},         // hero
        {0, 1, 0, 5},                      // the building ability alone
        {0, 1 | 0x100, 0, 6},              // building with another ability: not a building by s
        {0, 0x20, 0x08, 3},                // flying building in the player settings
        {0x10, 0x02, 0x08, 4},             // addon
        {0x20, 0, 0, 5},                   // factory
        {0, 0, 0x08, 6},                   // nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitSubgroup(c.group, c.special, c.availability), c.expected)
            << std::hex << c.group << " " << c.special << " " << c.availability;
    EXPECT_EQ(UnitSubgroupCaption(10), "Special");
    EXPECT_EQ(UnitSubgroupCaption(11), "Special Buildings");
}

// The lowest of the three low bits picks the group (0x07 gives 0, 0x06 gives 1, 0x04 gives 2);
// without any of them the result is 3.
TEST(UnitRaceGroup, FirstRaceBitWins) {
    EXPECT_EQ(UnitRaceGroup(0x07), 0);
    EXPECT_EQ(UnitRaceGroup(0x06), 1);
    EXPECT_EQ(UnitRaceGroup(0x04), 2);
    EXPECT_EQ(UnitRaceGroup(0xF8), 3);
}

// ---- property sort ----

TEST(BuildEntryTree, PropertySortOnAFlagListsTheEntriesWithItFirst) {
    // The key {1, 2} tests flag 2 of variable 1: ids 1, 3 and 4 hold 0x04 and come first. Id 0's
    // 0x03 lacks that bit, so it follows in id order with id 2.
    Tree t{MakeTable(KindFlingy, 5, 5, 2), Names(5)};
    for (int id : {1, 3, 4}) t.table.SetValue(id, 1, 0x04);
    t.table.SetValue(0, 1, 0x03);
    EntryTree tree = t.Build(KindFlingy, SortByProperty, {1, 2});
    EXPECT_FALSE(tree.Grouped);
    EXPECT_EQ(Ids(tree), (std::vector<int>{1, 3, 4, 0, 2}));
}

// With flag -1 the sort uses the value: -7 (id 3), -1, 0, then the two 5s in id order, 0 before 4.
TEST(BuildEntryTree, PropertySortOnAVariableListsNegativesFirstAndTiesByID) {
    Tree t{MakeTable(KindFlingy, 5, 5, 1), Names(5)};
    const int32_t values[] = {5, -1, 0, -7, 5};
    for (int id = 0; id < 5; ++id) t.table.SetValue(id, 0, values[id]);
    EXPECT_EQ(Ids(t.Build(KindFlingy, SortByProperty, {0, -1})), (std::vector<int>{3, 1, 2, 0, 4}));
}

// Property sort hides "None" entries like id sort, but it gives no node the bookmark image that id
// sort gives.
TEST(BuildEntryTree, PropertySortHidesByTheListAndSetsNoBookmarkImages) {
    Tree t{MakeTable(KindFlingy, 3, 3, 1), {"a", "None", "c"}};
    EntryTreeSource source = t.Source(KindFlingy);
    source.IsBookmarked = [](int) { return true; };
    EntryTree sorted = BuildEntryTree(source, SortByProperty, {0, -1});
    EXPECT_EQ(Ids(sorted), (std::vector<int>{0, 2}));
    for (const auto& node : sorted.Nodes) EXPECT_EQ(node.Image, 0);
    for (const auto& node : BuildEntryTree(source, SortById).Nodes) EXPECT_EQ(node.Image, 1);
}

// A default key, or a variable outside the table, leaves the entries in id order.
TEST(BuildEntryTree, PropertySortWithoutAKeyListsByID) {
    Tree t{MakeTable(KindFlingy, 3, 3, 1), Names(3)};
    t.table.SetValue(0, 0, 9);
    EXPECT_EQ(Ids(t.Build(KindFlingy, SortByProperty)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Ids(t.Build(KindFlingy, SortByProperty, {5, -1})), (std::vector<int>{0, 1, 2}))
        << "a variable the table does not have";
}

TEST(SortModeAvailable, FollowsTheViewMenu) {
    EXPECT_TRUE(SortModeAvailable(KindUnits, SortByData));
    EXPECT_FALSE(SortModeAvailable(KindWeapons, SortByData));
    EXPECT_TRUE(SortModeAvailable(KindWeapons, SortByOrigin));
    EXPECT_TRUE(SortModeAvailable(KindTechdata, SortByOrigin));
    for (int kind : {KindFlingy, KindSprites, KindImages, KindSfxdata, KindPortdata, KindMapdata, KindOrders}) {
        EXPECT_FALSE(SortModeAvailable(kind, SortByData));
        EXPECT_FALSE(SortModeAvailable(kind, SortByOrigin));
        EXPECT_TRUE(SortModeAvailable(kind, SortById));
        EXPECT_TRUE(SortModeAvailable(kind, SortByProperty));
    }
    EXPECT_FALSE(SortModeAvailable(KindUnits, 3));
}

// Each "<v>Name=" line names variable v. Text after a colon makes a flag submenu, split at commas
// with the quotes removed. Variable 2 has no line and gets an empty caption, and "Odd:" gives an
// empty flag list.
TEST(PropertyMenuItems, VariablesWithAColonAreFlagSubmenus) {
    Lines format = {"0Name=Label (stat_txt)", "1Name=Target flags:Air,Ground,\"Org. or Mech.\",Own", "3Name=Odd:"};
    auto items = PropertyMenuItems(format, 4);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Caption, "Label (stat_txt)");
    EXPECT_FALSE(items[0].IsFlags);
    EXPECT_EQ(items[1].Caption, "Target flags");
    EXPECT_TRUE(items[1].IsFlags);
    EXPECT_EQ(items[1].Flags, (Lines{"Air", "Ground", "Org. or Mech.", "Own"}));
    EXPECT_EQ(items[2].Caption, "");
    EXPECT_TRUE(items[3].IsFlags);
    EXPECT_TRUE(items[3].Flags.empty());
}

}  // namespace
}  // namespace ostrel
