#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "strings/CustomFile.h"

namespace ostrel {

// The undo history of the workspace's tables: every change of table values is one named step
// that records what it changed, so it can be taken back and done again.
//
// A step of value edits keeps only the cells it changed (old and new value); a step that replaced
// a whole table (an open or an import) keeps the table before and after, with its file state.
// Consecutive steps with the same merge key (keystrokes in one box for one set of entries) become
// one step until the merge is closed.
//
// The history also knows which tables differ from their file: each table has a revision that
// every step moves, and the revision it had when it was last loaded or saved.

// One changed value: element `Index` of the table's values (entry * Varcount + variable).
struct CellChange {
    uint32_t Index = 0;
    int32_t Old = 0;
    int32_t New = 0;
};

// A whole table as a load leaves it.
struct TableState {
    std::vector<int32_t> Values;
    std::string FileName;
    bool Loaded = false;
    bool FromDefault = false;
    bool FromArchive = false;
    std::string Caption;  // the page caption ("=" marks an imported table)

    static TableState Of(const FileData& table, std::string caption);
    void ApplyTo(FileData& table) const;
};

// What one step did to one table.
struct TableChange {
    int Kind = 0;
    std::vector<CellChange> Cells;
    // Set for a whole-table replacement.
    std::shared_ptr<const TableState> Before;
    std::shared_ptr<const TableState> After;
    uint64_t RevisionBefore = 0;
    uint64_t RevisionAfter = 0;
    // A replacement moves the saved revision too: the table it brings back matched its file.
    uint64_t CleanBefore = 0;
    uint64_t CleanAfter = 0;

    bool IsReplacement() const { return Before != nullptr; }
};

// What an import brings besides tables: the archive's string tables and command icons, whether
// each is the copy in use, and the archive imported from (kept open for previews when `Kept`).
struct ArchiveContents {
    std::array<CustomFile, TblKindCount> Tbls;
    std::array<bool, TblKindCount> TblInUse{};
    CustomFile Icons;
    bool IconsInUse = false;
    std::string ArchiveName;
    bool Kept = false;
};

// Where a step happened, so that undoing it can show it.
struct StepPlace {
    int Kind = -1;
    int Entry = -1;     // -1 for a step on whole tables
    int UnitPage = -1;  // the units page the edit was made on, -1 for any
};

struct EditStep {
    std::string Name;      // "Armor", "Paste Entry", "Open units.dat"
    std::string MergeKey;  // empty: never merged
    StepPlace Place;
    std::vector<TableChange> Changes;
    // Set when the step changed what ArchiveContents holds.
    std::shared_ptr<const ArchiveContents> ContentsBefore;
    std::shared_ptr<const ArchiveContents> ContentsAfter;

    bool Empty() const { return Changes.empty() && !ContentsBefore; }
};

// The cells of `table` that differ from `before` (the table's values as they were), ascending.
std::vector<CellChange> ChangedCells(const std::vector<int32_t>& before, const FileData& table);

class EditHistory {
public:
    using Tables = std::array<FileData, DatKindCount>;

    // Adds a step of value edits on table `place.Kind` (nothing when `cells` is empty). It is
    // merged into the last step when both carry the same merge key and merging is open; cells
    // that end where they began are dropped, and a merged step that changes nothing goes.
    void PushCells(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                   std::vector<CellChange> cells);
    // Adds the replacement of a whole table. The table as it is now counts as its file's.
    void PushReplacement(const std::string& name, const StepPlace& place, int kind, TableState before,
                         TableState after);

    // Adds a change of the archive's contents in use (within a group, it joins the group's step).
    void PushContents(const std::string& name, const StepPlace& place, ArchiveContents before, ArchiveContents after);

    // Steps pushed between these two calls become one step, shown at `place`.
    void BeginGroup(const std::string& name, const StepPlace& place);
    void EndGroup();
    // A group for as long as it lives, however its scope is left.
    class GroupScope {
    public:
        GroupScope(EditHistory& history, const std::string& name, const StepPlace& place) : history_(history) {
            history_.BeginGroup(name, place);
        }
        ~GroupScope() { history_.EndGroup(); }
        GroupScope(const GroupScope&) = delete;
        GroupScope& operator=(const GroupScope&) = delete;

    private:
        EditHistory& history_;
    };

    // Ends merging: the next keystroke starts a new step.
    void CloseMerge() { mergeOpen_ = false; }

    bool CanUndo() const { return next_ > 0; }
    bool CanRedo() const { return next_ < steps_.size(); }
    // The names of the steps an undo or a redo would take; "" when there is none.
    std::string UndoName() const { return CanUndo() ? steps_[next_ - 1].Name : ""; }
    std::string RedoName() const { return CanRedo() ? steps_[next_].Name : ""; }
    // The step an undo would take; nullptr when there is none.
    const EditStep* UndoStep() const { return CanUndo() ? &steps_[next_ - 1] : nullptr; }

    // Takes the last step back (or does the next one again) on `tables` and returns it; nullptr
    // when there is none. Replaced tables get their values and file state, not their caption:
    // the caller shows TableState::Caption, and puts back the step's ArchiveContents.
    const EditStep* Undo(Tables& tables);
    const EditStep* Redo(Tables& tables);

    // The table's values as loaded or saved last: its current revision is the saved one.
    void MarkSaved(int kind);
    bool Modified(int kind) const;

    size_t Size() const { return steps_.size(); }
    // Forgets every step (the tables keep their values and their modified marks).
    void Clear();

private:
    uint64_t NewRevision() { return ++lastRevision_; }
    void Push(EditStep step);
    bool MergeIntoLast(const std::string& mergeKey, int kind, std::vector<CellChange>& cells);

    std::vector<EditStep> steps_;
    size_t next_ = 0;  // steps_[0..next_) are done
    bool mergeOpen_ = false;
    std::optional<EditStep> group_;
    uint64_t lastRevision_ = 0;
    std::array<uint64_t, DatKindCount> revision_{};
    std::array<uint64_t, DatKindCount> saved_{};
};

}  // namespace ostrel
