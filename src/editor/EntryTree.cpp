/*
 * Builds a kind's entry tree as a flat list of nodes in display order, from an EntryTreeSource, in
 * one of four sort modes. BuildEntryTree first maps the requested mode through EffectiveSortMode.
 * ID order goes to IdSortTree, data and origin sort go to GroupedTree, which asks PlaceOf where
 * each entry belongs, and property sort goes to PropertySortTree, which reorders the IDs and
 * reuses IdSortTree. Captions come only from EntryCaption and EntryName, so RenameEntryNodes can
 * refresh them without a rebuild. Group nodes carry entry ID -1, and each node stores its parent's
 * position, which holds because a parent is always appended before its children.
 */
#include "editor/EntryTree.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "dat/FormatFiles.h"
#include "dat/GameFacts.h"
#include "dat/Kinds.h"

namespace ostrel {

namespace {

// Race groups 0 to 3. OtherRace is the last and takes every value outside that range.
constexpr int RaceGroupCount = 4;
constexpr int UnitSubgroupCount = 12;
constexpr int OtherRace = 3;
// The subgroup used for units that no rule places and for units without an Origins digit.
constexpr int SpecialSubgroup = 6;

// Variables the grouping rules read.
constexpr int UnitSpecialFlags = 22;
constexpr int UnitAvailabilityFlags = 58;
// Upgrades and techdata keep their race in different variables; PlaceOf chooses by kind.
constexpr int UpgradeRace = 9;
constexpr int TechRace = 7;

// The variable whose value names an entry's stat_txt label, per kind with custom labels.
int LabelVariable(int kind) {
    // Units have no label variable because EntryName indexes their custom names by the entry ID.
    // The -1 also keeps VariableNamesEntries and the label case of TreeShowsTableValues false.
    switch (kind) {
    case KindWeapons: return 0;
    case KindUpgrades: return 8;
    case KindTechdata: return 6;
    default: return -1;
    }
}

std::string LineOf(const Lines* lines, int index) {
    // A missing list or an index outside it gives "", which then counts as an empty name.
    if (!lines || index < 0 || static_cast<size_t>(index) >= lines->size()) return "";
    return (*lines)[static_cast<size_t>(index)];
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Hidden in every mode: a "None" in the entry-list line, unless the custom labels option is on.
bool HiddenByList(const EntryTreeSource& source, int id) {
    return !source.UseCustomLabels && Contains(LineOf(source.EntryList, id), "None");
}

std::string CaptionOf(const EntryTreeSource& source, int id) {
    // Entries at or past the input count get an "Extra entry" caption whatever their name.
    return EntryCaption(id, EntryName(source, id), source.Table->InputEntrycount());
}

int ImageOf(const EntryTreeSource& source, int id) {
    // An empty IsBookmarked function counts as no bookmarks.
    return source.IsBookmarked && source.IsBookmarked(id) ? 1 : 0;
}

// Values outside 0 to 3, negative ones included, go to Other: 7 gives 3.
int RaceGroupOf(int value) { return value >= 0 && value < RaceGroupCount ? value : OtherRace; }

std::string RaceGroupCaption(int race, int kind) {
    static const std::array<const char*, RaceGroupCount> races = {"Zerg ", "Terran ", "Protoss ", "Other "};
    // race must be 0 to 3; callers pass loop indexes. For race 1 the caption is "Terran " followed
    // by the kind's editor name.
    return races[static_cast<size_t>(race)] + EditorName(kind);
}

// Lists entries flat in the given order. With withImages false every image is 0, so property sort
// shows no bookmark marks.
EntryTree IdSortTree(const EntryTreeSource& source, const std::vector<int>& order, bool withImages) {
    EntryTree tree;
    for (int id : order) {
        if (HiddenByList(source, id)) continue;
        tree.Nodes.push_back({CaptionOf(source, id), id, withImages ? ImageOf(source, id) : 0, -1});
    }
    return tree;
}

std::vector<int> IdOrder(const EntryTreeSource& source) {
    // The order covers every entry the table holds, extra entries included. A negative count gives
    // an empty order.
    std::vector<int> order(static_cast<size_t>(std::max(0, source.Table->OutputEntrycount())));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Where an entry goes in a grouped mode: a race group and, for units, a subgroup.
struct GroupPlace {
    // An entry no rule places ends up in Other and, for units, in Special.
    int Race = OtherRace;
    int Sub = SpecialSubgroup;
};

GroupPlace PlaceOf(const EntryTreeSource& source, int mode, int id) {
    const FileData& table = *source.Table;
    const int kind = source.Kind;
    GroupPlace place;
    // Data sort reads the table. Units are placed by their group, special and availability flags;
    // upgrades and techdata by their race variable.
    if (mode == SortByData) {
        if (kind == KindUnits) {
            int32_t group = table.Value(id, UnitGroupFlagsVar);
            place.Race = UnitRaceGroup(group);
            place.Sub = UnitSubgroup(group, table.Value(id, UnitSpecialFlags), table.Value(id, UnitAvailabilityFlags));
        } else {
            place.Race = RaceGroupOf(table.Value(id, kind == KindUpgrades ? UpgradeRace : TechRace));
        }
        return place;
    }
    // Without an Origins list, every lookup reads an empty one, gets -1, and the entry falls to
    // Other and Special.
    const Lines empty;
    const Lines& origins = source.Origins ? *source.Origins : empty;
    // The race digit is read under the key DatFileName gives for the kind.
    place.Race = RaceGroupOf(OriginDigit(origins, DatFileName(kind), id));
    if (kind == KindUnits) {
        int sub = OriginDigit(origins, "unitsSub", id);
        // A subgroup digit 0 to 9 is used as it is; a missing one falls to Special.
        place.Sub = sub >= 0 ? sub : SpecialSubgroup;
    }
    return place;
}

EntryTree GroupedTree(const EntryTreeSource& source, int mode) {
    const int kind = source.Kind;
    const bool units = kind == KindUnits;
    // members[race][sub] in ID order; other kinds use sub 0 only.
    std::array<std::array<std::vector<TreeNode>, UnitSubgroupCount>, RaceGroupCount> members;
    // Members are collected first so that empty groups can be skipped before any node is added.
    for (int id : IdOrder(source)) {
        if (HiddenByList(source, id)) continue;
        std::string caption = CaptionOf(source, id);
        // Captions containing "None" are skipped here even with custom labels on, which
        // HiddenByList lets through.
        if (Contains(caption, "None")) continue;
        GroupPlace place = PlaceOf(source, mode, id);
        // Other kinds put every entry in sub 0, so the remaining slots stay empty.
        members[static_cast<size_t>(place.Race)][static_cast<size_t>(units ? place.Sub : 0)].push_back(
            {std::move(caption), id, ImageOf(source, id), -1});
    }

    // Empty groups go in data sort, and always for units; origin sort keeps the other kinds' four.
    const bool keepEmptyRaces = !units && mode == SortByOrigin;
    EntryTree tree;
    tree.Grouped = true;
    // Returns the new node's position, which later nodes take as their parent. This holds because
    // each group node is pushed before its children.
    auto add = [&tree](TreeNode node, int parent) {
        node.Parent = parent;
        tree.Nodes.push_back(std::move(node));
        return tree.Count() - 1;
    };
    for (int race = 0; race < RaceGroupCount; ++race) {
        auto& subs = members[static_cast<size_t>(race)];
        bool empty = std::all_of(subs.begin(), subs.end(), [](const auto& m) { return m.empty(); });
        // So in origin sort, weapons always show four race nodes, while units and data sort show
        // only races that have members.
        if (empty && !keepEmptyRaces) continue;
        int raceNode = add({RaceGroupCaption(race, kind), -1, 0, -1}, -1);
        if (!units) {
            for (auto& node : subs[0]) add(std::move(node), raceNode);
            continue;
        }
        for (int sub = 0; sub < UnitSubgroupCount; ++sub) {
            auto& nodes = subs[static_cast<size_t>(sub)];
            if (nodes.empty()) continue;
            // A subgroup node appears only when it has members, and it is placed under its race
            // node.
            int subNode = add({UnitSubgroupCaption(sub), -1, 0, -1}, raceNode);
            for (auto& node : nodes) add(std::move(node), subNode);
        }
    }
    return tree;
}

EntryTree PropertySortTree(const EntryTreeSource& source, PropertySortKey key) {
    const FileData& table = *source.Table;
    // A whole variable sorts by its value. A bit gives -2 when set and -1 when clear, so entries
    // with the bit set come first.
    auto keyOf = [&](int id) -> int64_t {
        int32_t value = table.Value(id, key.Variable);
        if (key.Bit < 0) return value;
        return (static_cast<uint32_t>(value) >> key.Bit) & 1u ? -2 : -1;
    };
    std::vector<int> order = IdOrder(source);
    std::vector<int64_t> keys(order.size());
    // keys is indexed by ID, which works because order still holds 0 to n-1 at this point.
    for (int id : order) keys[static_cast<size_t>(id)] = keyOf(id);
    // stable_sort keeps ID order among equal keys: values 5, 2, 5 for IDs 0, 1, 2 give the order
    // 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    return IdSortTree(source, order, false);
}

}  // namespace

std::string EntryCaption(int id, const std::string& name, int inputEntrycount) {
    std::string prefix = "[" + std::to_string(id) + "] ";
    // With id 230 and input count 228 the caption is "[230] Extra entry2".
    if (id >= inputEntrycount) return prefix + "Extra entry" + std::to_string(id - inputEntrycount);
    return prefix + name;
}

bool HasCustomLabels(int kind) {
    return kind == KindUnits || kind == KindWeapons || kind == KindUpgrades || kind == KindTechdata;
}

std::string EntryName(const EntryTreeSource& source, int id) {
    // Without custom labels, or for a kind that has none, the name is the entry-list line.
    if (!source.UseCustomLabels || !HasCustomLabels(source.Kind)) return LineOf(source.EntryList, id);
    int index = source.Kind == KindUnits ? id : source.Table->Value(id, LabelVariable(source.Kind));
    return LineOf(source.CustomNames, index);
}

bool TreeShowsTableValues(int kind, int mode, bool useCustomLabels) {
    mode = EffectiveSortMode(kind, mode);
    // Custom labels for units read no table value, since their label variable is -1.
    return mode == SortByData || mode == SortByProperty || (useCustomLabels && LabelVariable(kind) >= 0);
}

bool TreeShowsStatTxt(int kind, bool useCustomLabels) { return useCustomLabels && HasCustomLabels(kind); }

bool VariableNamesEntries(int kind, int v, bool useCustomLabels) {
    // The v >= 0 test keeps -1 from matching the -1 of kinds without a label variable.
    return useCustomLabels && v >= 0 && v == LabelVariable(kind);
}

void RenameEntryNodes(EntryTree& tree, const EntryTreeSource& source) {
    // Group nodes keep their captions; only entry nodes are renamed.
    for (TreeNode& node : tree.Nodes)
        if (node.EntryId >= 0) node.Caption = CaptionOf(source, node.EntryId);
}

bool SortModeAvailable(int kind, int mode) {
    switch (mode) {
    case SortById:
    case SortByProperty: return true;
    case SortByData: return kind == KindUnits || kind == KindUpgrades || kind == KindTechdata;
    case SortByOrigin: return HasCustomLabels(kind);
    default: return false;
    }
}

int EffectiveSortMode(int kind, int mode) { return SortModeAvailable(kind, mode) ? mode : SortById; }

EntryTree BuildEntryTree(const EntryTreeSource& source, int mode, PropertySortKey key) {
    mode = EffectiveSortMode(source.Kind, mode);
    // A key naming no variable of the table, or a bit of 32 or more, falls through. Property sort
    // then reaches the last line and lists entries in ID order with images.
    if (mode == SortByProperty && key.Valid() && key.Variable < source.Table->Varcount() && key.Bit < 32)
        return PropertySortTree(source, key);
    if (mode == SortByData || mode == SortByOrigin) return GroupedTree(source, mode);
    return IdSortTree(source, IdOrder(source), true);
}

// The first of 0x01, 0x02, 0x04 that is set wins: flags 0x06 give 1.
int UnitRaceGroup(int32_t groupFlags) {
    if (groupFlags & 0x01) return 0;
    if (groupFlags & 0x02) return 1;
    if (groupFlags & 0x04) return 2;
    return OtherRace;
}

// Within each branch, later tests overwrite earlier ones, so the last match wins. A neutral unit
// whose group flags hold both 0x10 and 0x08 gets 7, not 5. Special flags equal to exactly 1 also
// count as a building. A unit that enters no branch stays in 6.
int UnitSubgroup(int32_t g, int32_t s, int32_t a) {
    int sub = SpecialSubgroup;
    if (g & 0x80) {  // neutral
        if (g & 0x10) sub = 5;
        if (s & 0x800000 || s & 0x800) sub = 8;
        if (s & 0x2000) sub = 9;
        if (g & 0x08) sub = 7;
    } else if (g & 0x08) {  // men
        sub = 0;
        if (s & 0x04) sub = 1;
        if (s & 0x40) sub = 2;
    } else if (s == 1 || s & 0x20 || g & 0x10 || g & 0x20) {  // buildings
        sub = 5;
        if (a & 0x08) sub = 3;
        if (s & 0x02) sub = 4;
    }
    return sub;
}

std::string UnitSubgroupCaption(int subgroup) {
    static const std::array<const char*, UnitSubgroupCount> captions = {
        "Ground Units", "Air Units", "Heroes",    "Buildings", "Addons",  "Special Buildings",
        "Special",      "Critters",  "Powerups",  "Resources", "Special", "Special Buildings"};
    // A subgroup outside 0 to 11 gives "".
    return subgroup >= 0 && subgroup < UnitSubgroupCount ? captions[static_cast<size_t>(subgroup)] : "";
}

int OriginDigit(const Lines& origins, const std::string& key, int id) {
    auto value = ValueOf(origins, key);
    // Each entry owns two characters of the value, its digit first: id 3 reads position 6.
    size_t at = static_cast<size_t>(id) * 2;
    if (!value || id < 0 || at >= value->size()) return -1;
    char c = (*value)[at];
    // A character that is not a digit gives -1, as a missing one does.
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

int FindEntryNode(const EntryTree& tree, int id) {
    for (int position = 0; position < tree.Count(); ++position)
        if (tree.Nodes[static_cast<size_t>(position)].EntryId == id) return position;
    // When no node shows the entry, the result is 0, the first node's position.
    return 0;
}

std::vector<PropertyMenuItem> PropertyMenuItems(const Lines& formatLines, int varcount) {
    std::vector<PropertyMenuItem> items;
    // Items are built for every variable index, in order, from the format lines.
    for (int v = 0; v < varcount; ++v) items.push_back(VariableOf(formatLines, v));
    return items;
}

}  // namespace ostrel
