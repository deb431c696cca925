// The engine's part of the page switch, and the entry trees' contents.
#include <algorithm>

#include "archives/Import.h"
#include "editor/References.h"
#include "util/FileIo.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

PageSwitch Workspace::ChangeTab(int activePage, int activeUnitPage) {
    PageSwitch result;
    // An out-of-range page returns an empty result and leaves CurrentKind and CurrentUnitPage as
    // they were.
    if (activePage < 0 || activePage >= DatKindCount) return result;
    const int k = activePage;
    const auto index = static_cast<size_t>(k);
    CurrentKind = k;
    CurrentUnitPage = k == KindUnits ? activeUnitPage : -1;

    // A table without a format (a start-up that failed) has nothing to load into.
    if (!Doc.Table(k).Loaded() && Doc.Table(k).FormatLoaded()) {
        // The default DAT is loaded the first time its page is shown. If that fails (-1), the
        // switch goes on and builds the tree for the unloaded table.
        int opened = OpenDatFile(DefaultDatPath(k));
        if (opened >= 0) {
            // OpenDatFile made the page of the table it loaded active and ran the page switch for
            // it; going on here would redo that work, or show this kind's tree on another page.
            result.Kind = opened;
            result.HandedOver = true;
            return result;
        }
    }

    result.Kind = k;
    // Several entries can be selected only when the effective sort is by ID.
    result.MultiSelect = EffectiveSortMode(k, SortMode[index]) == SortById;
    // The tree is built lazily: only when a change marked it, or on the first visit, when it is
    // still empty.
    if (RebuildTree[index] || EntryTrees[index].Empty()) {
        BuildEntryTree(k);
        RebuildTree[index] = false;
        result.TreeRebuilt = true;
    }
    result.ShowUsedBy = ShowsUsedList(k);
    result.StatusText = ShownTableName(Doc.Table(index).FileName());
    return result;
}

// The source holds pointers into Doc, EntryLists, Origins and `customNames`, so `customNames` must
// outlive every use of the source. BuildEntryTree and EntryNamesEdited keep it as a local for the
// whole call.
EntryTreeSource Workspace::TreeSource(int kind, const std::optional<Lines>& customNames) const {
    const auto index = static_cast<size_t>(kind);
    EntryTreeSource source;
    source.Kind = kind;
    source.Table = &Doc.Table(index);
    source.EntryList = &EntryLists[index];
    source.Origins = &Origins;
    source.UseCustomLabels = Options.UseCustomLabels;
    if (customNames) source.CustomNames = &*customNames;
    source.IsBookmarked = [this, kind](int id) { return EntryBookmarks.IsBookmarked(kind, id); };
    return source;
}

void Workspace::BuildEntryTree(int kind) {
    const auto index = static_cast<size_t>(kind);
    // Passing true shows a string table error here, since a build happens once per switch. Renames
    // and name lists pass false.
    const std::optional<Lines> customNames = CustomLabels(kind, true);
    EntryTrees[index] = ::ostrel::BuildEntryTree(TreeSource(kind, customNames), SortMode[index], PropertySortKeys[index]);
}

bool Workspace::EntryNamesEdited(int kind, const std::vector<CellChange>& cells) {
    const FileData& table = Doc.Table(kind);
    // A table without variables has no names to edit, and the check also keeps the modulo below
    // from dividing by zero.
    if (table.Varcount() <= 0) return false;
    const bool renamed = std::any_of(cells.begin(), cells.end(), [&](const CellChange& cell) {
        // A cell index modulo the variable count gives the variable. For example, with 10
        // variables, cell 23 is variable 3.
        return VariableNamesEntries(kind, static_cast<int>(cell.Index % static_cast<uint32_t>(table.Varcount())),
                                    Options.UseCustomLabels);
    });
    if (!renamed) return false;
    const std::optional<Lines> customNames = CustomLabels(kind, false);
    // Nodes are renamed in place, not rebuilt, so the tree keeps its order and selection while
    // names are typed.
    RenameEntryNodes(EntryTrees[static_cast<size_t>(kind)], TreeSource(kind, customNames));
    ++ListFilesGeneration;
    return true;
}

void Workspace::StringTableReplaced(int tblKind) {
    for (int page : PagesUsingTbl(tblKind)) RefillLists[static_cast<size_t>(page)] = true;
    // Only stat_txt can name entries, so only it changes the trees and the lists of names.
    if (tblKind != TblStatTxt) return;
    if (Options.UseCustomLabels) ++ListFilesGeneration;  // the lists of units, weapons, ... show its labels
    for (int k = 0; k < DatKindCount; ++k)
        if (TreeShowsStatTxt(k, Options.UseCustomLabels)) RebuildTree[static_cast<size_t>(k)] = true;
}

bool Workspace::SetSorting(int mode) {
    // Sorting by property needs a key, so it is set only through PropertySort. This method marks
    // the tree, and ChangeTab rebuilds it later.
    if (CurrentKind < 0 || mode == SortByProperty || !SortModeAvailable(CurrentKind, mode)) return false;
    const auto index = static_cast<size_t>(CurrentKind);
    SortMode[index] = mode;
    RebuildTree[index] = true;
    return true;
}

void Workspace::PropertySort(PropertySortKey key) {
    if (CurrentKind < 0 || !key.Valid()) return;
    const auto index = static_cast<size_t>(CurrentKind);
    SortMode[index] = SortByProperty;
    PropertySortKeys[index] = key;
    // Unlike SetSorting, the tree is built at once, because the current page is the one being
    // sorted.
    BuildEntryTree(CurrentKind);
}

}  // namespace ostrel
