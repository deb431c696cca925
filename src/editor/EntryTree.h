#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "util/Lines.h"

namespace ostrel {

// The contents of one kind's entry tree as plain data; the window only draws it.

// Sort modes; each equals the position of its item in the View menu.
enum SortModes : int { SortByData = 0, SortByOrigin = 1, SortById = 2, SortByProperty = 4 };

// One node in display order (a depth-first walk, group nodes included, whether expanded or not).
struct TreeNode {
    std::string Caption;
    int EntryId = -1;  // -1 for a group node
    int Image = 0;     // 1 when the entry is bookmarked
    int Parent = -1;   // position of the parent node, -1 at root level
};

struct EntryTree {
    std::vector<TreeNode> Nodes;
    bool Grouped = false;  // shows lines, expand buttons and root lines

    bool Empty() const { return Nodes.empty(); }
    int Count() const { return static_cast<int>(Nodes.size()); }
};

// The key of a property sort: a whole variable (Bit -1) or one bit of a flag variable.
struct PropertySortKey {
    int Variable = -1;
    int Bit = -1;
    bool Valid() const { return Variable >= 0; }
};

// Everything a tree is built from.
struct EntryTreeSource {
    int Kind = 0;
    const FileData* Table = nullptr;
    const Lines* EntryList = nullptr;     // Data/<kind>.txt, read for names and for hiding
    bool UseCustomLabels = false;         // the option; it also turns off hiding by the entry list
    const Lines* CustomNames = nullptr;   // the stat_txt list in use, for kinds with custom labels
    const Lines* Origins = nullptr;       // Data/Origins.txt
    std::function<bool(int id)> IsBookmarked;  // may be empty
};

// "[" + id + "] " + name, or "[" + id + "] Extra entry" + (id - InputEntrycount) for an entry that
// a DAT file of the kind does not hold.
std::string EntryCaption(int id, const std::string& name, int inputEntrycount);

// Whether custom labels replace the entry list's names for a kind (units, weapons, upgrades, techdata).
bool HasCustomLabels(int kind);
// The name of entry `id`: the entry-list line, or with custom labels the stat_txt string that the
// kind names it by. A line or string that is not there gives "".
std::string EntryName(const EntryTreeSource& source, int id);

// Whether a kind's tree is drawn from the values of its table (names from the label variable with
// custom labels, groups of data sort, the order of property sort), so that a table loaded in place
// of it must rebuild the tree.
bool TreeShowsTableValues(int kind, int mode, bool useCustomLabels);
// Whether a kind's tree names its entries by the stat_txt strings (custom labels).
bool TreeShowsStatTxt(int kind, bool useCustomLabels);
// Whether a change of variable `v` renames entries of `kind`: its label variable, while custom
// labels are on.
bool VariableNamesEntries(int kind, int v, bool useCustomLabels);
// Gives the entry nodes of a tree built from `source` their captions anew, after names changed.
void RenameEntryNodes(EntryTree& tree, const EntryTreeSource& source);

// The sort modes a kind offers in the View menu: ID and property sort always; data sort for units,
// upgrades and techdata; origin sort for units, weapons, upgrades and techdata.
bool SortModeAvailable(int kind, int mode);
// The mode a tree is actually built in: a grouped mode the kind has no rule for falls back to ID sort.
int EffectiveSortMode(int kind, int mode);

// Builds the tree in `mode`. Property sort needs a valid key; without one it lists the entries in ID
// order.
EntryTree BuildEntryTree(const EntryTreeSource& source, int mode, PropertySortKey key = {});

// The race group of a unit in data sort (0 Zerg, 1 Terran, 2 Protoss, 3 Other), from its StarEdit
// group flags.
int UnitRaceGroup(int32_t groupFlags);
// The unit subgroup in data sort (0..9, see UnitSubgroupCaption) from the group flags, the special
// ability flags and the StarEdit availability flags.
int UnitSubgroup(int32_t groupFlags, int32_t specialFlags, int32_t availabilityFlags);
// "Ground Units", "Air Units", ..., "Special Buildings" for 0..11.
std::string UnitSubgroupCaption(int subgroup);
// The digit at position 2 x id of the Origins value of `key`; -1 when the key or the digit is missing.
int OriginDigit(const Lines& origins, const std::string& key, int id);

// Position of the first node showing entry `id`; 0 when there is none.
int FindEntryNode(const EntryTree& tree, int id);

// ---- the View menu's property sort items ----

// A flag variable's item is a submenu whose item b sorts on bit b.
using PropertyMenuItem = FormatVariable;
// One item per variable 0 .. Varcount-1, from the "<v>Name" lines of the kind's format file.
std::vector<PropertyMenuItem> PropertyMenuItems(const Lines& formatLines, int varcount);

}  // namespace ostrel
