/*
 * Implements the undo history. A cell step keeps the old and new value of each changed index, a
 * replacement step keeps shared before and after table states, and a contents step keeps archive
 * contents. Push drops the redo tail or folds the step into an open group, and PushCells may
 * instead fold cells into the last step through Combine. Every table has a current and a saved
 * revision taken from one counter; each change stores its revisions before and after, so Undo and
 * Redo put the revision back and Modified only compares the two. Undo and Redo are refused while a
 * group is open.
 */
#include "workspace/EditHistory.h"

#include <utility>

namespace ostrel {

namespace {

size_t ValueCount(const FileData& table) {
    return static_cast<size_t>(table.OutputEntrycount()) * static_cast<size_t>(table.Varcount());
}

// Indexes past the table's current value count are skipped, which covers a table that is smaller
// now than when the step was recorded. `toNew` picks New for a redo and Old for an undo.
void SetCells(FileData& table, const std::vector<CellChange>& cells, bool toNew) {
    const size_t count = ValueCount(table);
    int32_t* values = table.Values();
    for (const CellChange& cell : cells)
        if (cell.Index < count) values[cell.Index] = toNew ? cell.New : cell.Old;
}

// `later` applied on top of `earlier`, both ascending: the old values of the first, the new ones
// of the second; cells that end as they began are left out.
std::vector<CellChange> Combine(const std::vector<CellChange>& earlier, const std::vector<CellChange>& later) {
    std::vector<CellChange> combined;
    combined.reserve(earlier.size() + later.size());
    auto keep = [&combined](const CellChange& cell) {
        if (cell.Old != cell.New) combined.push_back(cell);
    };
    // A two-pointer merge of ascending lists; at the same index it takes the earlier Old and the
    // later New. Example: earlier {5: 1→2} and later {5: 2→1, 7: 0→3} give index 5 as 1→1, which
    // is dropped, so the result is {7: 0→3}.
    size_t i = 0, j = 0;
    while (i < earlier.size() || j < later.size()) {
        if (j == later.size() || (i < earlier.size() && earlier[i].Index < later[j].Index)) {
            keep(earlier[i++]);
        } else if (i == earlier.size() || later[j].Index < earlier[i].Index) {
            keep(later[j++]);
        } else {
            keep({earlier[i].Index, earlier[i].Old, later[j].New});
            ++i;
            ++j;
        }
    }
    return combined;
}

}  // namespace

TableState TableState::Of(const FileData& table, std::string caption) {
    TableState state;
    // All values are copied, the output entries times the variables.
    state.Values.assign(table.Values(), table.Values() + ValueCount(table));
    state.FileName = table.FileName();
    state.Loaded = table.Loaded();
    state.FromDefault = table.FromDefault();
    state.FromArchive = table.FromArchive();
    state.Caption = std::move(caption);
    return state;
}

void TableState::ApplyTo(FileData& table) const {
    // Only as many values as both sides hold are copied: a state of 100 values on a table of 80
    // writes the first 80.
    const size_t count = std::min(Values.size(), ValueCount(table));
    std::copy(Values.begin(), Values.begin() + static_cast<std::ptrdiff_t>(count), table.Values());
    table.SetFileName(FileName);
    table.SetLoaded(Loaded);
    table.SetFromDefault(FromDefault);
    table.SetFromArchive(FromArchive);
}

std::vector<CellChange> ChangedCells(const std::vector<int32_t>& before, const FileData& table) {
    std::vector<CellChange> cells;
    // Bounded by the shorter of the two, so cells beyond the snapshot are never reported.
    const size_t count = std::min(before.size(), ValueCount(table));
    const int32_t* values = table.Values();
    for (size_t i = 0; i < count; ++i)
        if (before[i] != values[i]) cells.push_back({static_cast<uint32_t>(i), before[i], values[i]});
    return cells;
}

// ---- adding steps ----

void EditHistory::PushCells(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                            std::vector<CellChange> cells) {
    const int kind = place.Kind;
    // An empty list or a kind outside the tables is dropped silently.
    if (cells.empty() || kind < 0 || kind >= DatKindCount) return;
    if (MergeIntoLast(mergeKey, kind, cells)) return;

    TableChange change;
    change.Kind = kind;
    change.Cells = std::move(cells);
    change.RevisionBefore = revision_[static_cast<size_t>(kind)];
    change.RevisionAfter = revision_[static_cast<size_t>(kind)] = NewRevision();
    EditStep step{name, mergeKey, place, {}};
    step.Changes.push_back(std::move(change));
    Push(std::move(step));
    // Merging opens only for a keyed step pushed outside a group. Inside a group, Push moves the
    // cells into the group's step, so they are never merged later.
    mergeOpen_ = !mergeKey.empty() && !group_;
}

bool EditHistory::MergeIntoLast(const std::string& mergeKey, int kind, std::vector<CellChange>& cells) {
    // The last step must be the last one done (no redo steps after it), which is why steps_.back()
    // is safe to use below.
    if (!mergeOpen_ || group_ || mergeKey.empty() || !CanUndo() || CanRedo()) return false;
    EditStep& last = steps_.back();
    // Only a single cell change on the same kind is extended; a whole-table replacement never is.
    if (last.MergeKey != mergeKey || last.Changes.size() != 1) return false;
    TableChange& change = last.Changes.front();
    if (change.Kind != kind || change.IsReplacement()) return false;

    change.Cells = Combine(change.Cells, cells);
    if (change.Cells.empty()) {
        // Typed back to where it began: the step goes, and so does the table's change.
        revision_[static_cast<size_t>(kind)] = change.RevisionBefore;
        steps_.pop_back();
        --next_;
        mergeOpen_ = false;
        return true;
    }
    change.RevisionAfter = revision_[static_cast<size_t>(kind)] = NewRevision();
    return true;
}

void EditHistory::PushReplacement(const std::string& name, const StepPlace& place, int kind, TableState before,
                                  TableState after) {
    if (kind < 0 || kind >= DatKindCount) return;
    const auto k = static_cast<size_t>(kind);
    TableChange change;
    change.Kind = kind;
    change.Before = std::make_shared<const TableState>(std::move(before));
    change.After = std::make_shared<const TableState>(std::move(after));
    change.RevisionBefore = revision_[k];
    // A replacement also moves the saved revision, since the new table matches its file. Example:
    // revision 4 and saved 2 both become 7; an undo then restores 4 and 2, so the table shows as
    // modified again.
    change.CleanBefore = saved_[k];
    change.RevisionAfter = change.CleanAfter = revision_[k] = saved_[k] = NewRevision();
    EditStep step{name, "", place, {}};
    step.Changes.push_back(std::move(change));
    Push(std::move(step));
}

void EditHistory::PushContents(const std::string& name, const StepPlace& place, ArchiveContents before,
                               ArchiveContents after) {
    EditStep step{name, "", place, {}};
    step.ContentsBefore = std::make_shared<const ArchiveContents>(std::move(before));
    step.ContentsAfter = std::make_shared<const ArchiveContents>(std::move(after));
    Push(std::move(step));
}

void EditHistory::Push(EditStep step) {
    // Every push closes merging; PushCells reopens it afterwards when its step qualifies.
    mergeOpen_ = false;
    if (group_) {
        // Inside a group the changes are appended. The first ContentsBefore and the last
        // ContentsAfter are kept, so the group's step spans from the first contents to the last.
        for (TableChange& change : step.Changes) group_->Changes.push_back(std::move(change));
        if (step.ContentsBefore) {
            if (!group_->ContentsBefore) group_->ContentsBefore = std::move(step.ContentsBefore);
            group_->ContentsAfter = std::move(step.ContentsAfter);
        }
        return;
    }
    // Adding a step discards the steps that could have been redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end());
    steps_.push_back(std::move(step));
    next_ = steps_.size();
}

void EditHistory::BeginGroup(const std::string& name, const StepPlace& place) {
    // A BeginGroup while a group is open keeps the first group's name and place.
    if (!group_) group_ = EditStep{name, "", place, {}};
}

void EditHistory::EndGroup() {
    if (!group_) return;
    EditStep step = std::move(*group_);
    group_.reset();
    // A group that recorded nothing leaves no step.
    if (!step.Empty()) Push(std::move(step));
}

// ---- undo and redo ----

const EditStep* EditHistory::Undo(Tables& tables) {
    // While a group is open its step is not in steps_ yet, so undo is refused.
    if (!CanUndo() || group_) return nullptr;
    mergeOpen_ = false;
    EditStep& step = steps_[--next_];
    // Changes are undone in reverse order. When several of them touch one table, the revision left
    // at the end is the first change's RevisionBefore.
    for (auto change = step.Changes.rbegin(); change != step.Changes.rend(); ++change) {
        const auto k = static_cast<size_t>(change->Kind);
        if (change->IsReplacement()) {
            change->Before->ApplyTo(tables[k]);
            // Stores the saved revision as it is at undo time, so a redo restores it, even if the
            // table was saved after the replacement.
            change->CleanAfter = saved_[k];
            saved_[k] = change->CleanBefore;
        } else {
            SetCells(tables[k], change->Cells, false);
        }
        revision_[k] = change->RevisionBefore;
    }
    return &step;
}

const EditStep* EditHistory::Redo(Tables& tables) {
    if (!CanRedo() || group_) return nullptr;
    mergeOpen_ = false;
    EditStep& step = steps_[next_++];
    for (TableChange& change : step.Changes) {
        const auto k = static_cast<size_t>(change.Kind);
        if (change.IsReplacement()) {
            change.After->ApplyTo(tables[k]);
            saved_[k] = change.CleanAfter;
        } else {
            SetCells(tables[k], change.Cells, true);
        }
        revision_[k] = change.RevisionAfter;
    }
    return &step;
}

// ---- saved state ----

void EditHistory::MarkSaved(int kind) {
    if (kind < 0 || kind >= DatKindCount) return;
    // Also closes merging, so the next keystroke opens a new step whose RevisionBefore is the
    // saved revision.
    saved_[static_cast<size_t>(kind)] = revision_[static_cast<size_t>(kind)];
    mergeOpen_ = false;
}

bool EditHistory::Modified(int kind) const {
    if (kind < 0 || kind >= DatKindCount) return false;
    return revision_[static_cast<size_t>(kind)] != saved_[static_cast<size_t>(kind)];
}

void EditHistory::Clear() {
    // Revisions and saved revisions are left alone, so Modified answers as before.
    steps_.clear();
    next_ = 0;
    mergeOpen_ = false;
    group_.reset();
}

}  // namespace ostrel
