// The edit history of the tables, and the question about unsaved tables.
#include <algorithm>

#include "util/Paths.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < DatKindCount; }

// Closes the depth counter however the edit ends.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// ---- recording ----

void Workspace::EditTable(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                          const std::function<void()>& write) {
    if (editDepth_ > 0 || !ValidKind(place.Kind)) {
        write();
        return;
    }
    const FileData& table = Tables[static_cast<size_t>(place.Kind)];
    const size_t count = static_cast<size_t>(table.OutputEntrycount()) * static_cast<size_t>(table.Varcount());
    const std::vector<int32_t> before(table.Values(), table.Values() + count);
    auto record = [&] {
        std::vector<CellChange> cells = ChangedCells(before, table);
        if (cells.empty()) return;
        Edits.PushCells(name, mergeKey, place, std::move(cells));
        ui_.EditsChanged();
    };
    DepthScope depth(editDepth_);
    try {
        write();
    } catch (...) {
        // What was written before the failure stays, and can be undone like any edit.
        record();
        throw;
    }
    record();
}

void Workspace::ReplaceTable(int kind, const std::string& name, bool record,
                             const std::function<void(FileData&)>& load) {
    FileData& table = Tables[static_cast<size_t>(kind)];
    // A tree drawn from the old values shows them until it is built again.
    if (TreeShowsTableValues(kind, SortMode[static_cast<size_t>(kind)], Options.UseCustomLabels))
        RebuildTree[static_cast<size_t>(kind)] = true;
    // Loading a table that held nothing yet (at start, or when its page is first shown) is no
    // step anybody would want to take back.
    if (!record || !table.Loaded()) {
        load(table);
        Edits.MarkSaved(kind);
        ui_.EditsChanged();
        return;
    }
    TableState before = TableState::Of(table, PageCaptions[static_cast<size_t>(kind)]);
    load(table);
    // The caption after the load is set by the caller; the state keeps the one it will show.
    std::string caption = PageCaptions[static_cast<size_t>(kind)];
    Edits.PushReplacement(name, {kind, -1, -1}, kind, std::move(before), TableState::Of(table, caption));
    ui_.EditsChanged();
}

// ---- undo and redo ----

bool Workspace::UndoExecute() {
    const EditStep* step = Edits.Undo(Tables);
    if (!step) return false;
    ShowStep(*step, true);
    return true;
}

bool Workspace::RedoExecute() {
    const EditStep* step = Edits.Redo(Tables);
    if (!step) return false;
    ShowStep(*step, false);
    return true;
}

void Workspace::ShowStep(const EditStep& step, bool undone) {
    for (const TableChange& change : step.Changes) {
        if (!change.IsReplacement()) continue;
        const TableState& state = undone ? *change.Before : *change.After;
        if (PageCaptions[static_cast<size_t>(change.Kind)] != state.Caption) SetPageCaption(change.Kind, state.Caption);
        // Names and property order in the tree may come from the values just restored.
        RebuildTree[static_cast<size_t>(change.Kind)] = true;
    }
    ui_.EditsChanged();
    if (ValidKind(step.Place.Kind)) ui_.ShowEditPlace(step.Place.Kind, step.Place.Entry, step.Place.UnitPage);
}

// ---- modified tables ----

std::vector<int> Workspace::ModifiedKinds(const std::vector<int>& kinds) const {
    std::vector<int> modified;
    for (int k = 0; k < DatKindCount; ++k) {
        bool asked = kinds.empty() || std::find(kinds.begin(), kinds.end(), k) != kinds.end();
        if (asked && Modified(k)) modified.push_back(k);
    }
    return modified;
}

std::string Workspace::TableDisplayName(int kind) const {
    if (!ValidKind(kind)) return "";
    const std::string& fileName = Tables[static_cast<size_t>(kind)].FileName();
    return IsImportDescription(fileName) ? ShownTableName(fileName) : FileNameOf(fileName);
}

bool Workspace::ConfirmReplacing(const std::vector<int>& kinds) {
    if (replaceConfirmed_) return true;
    return AskAboutUnsaved(ModifiedKinds(kinds), "Save the changes before they are replaced?", ButtonCancel);
}

bool Workspace::AskAboutUnsaved(const std::vector<int>& modified, const std::string& question, Button safeDefault) {
    if (modified.empty()) return true;
    std::string list;
    for (int k : modified) list += "\n" + PageCaption(k) + ": " + ShownTableName(Tables[static_cast<size_t>(k)].FileName());
    Button answer = ui_.Message(MessageType::Confirmation,
                                "These tables have unsaved changes:" + list + "\n\n" + question,
                                ButtonSave | ButtonDiscard | ButtonCancel, safeDefault);
    if (answer == ButtonDiscard) return true;
    if (answer != ButtonSave) return false;
    // The saves ask their own questions (a default file, a new name) and stop at the first refusal.
    for (int k : modified)
        if (!SaveKind(k)) return false;
    return true;
}

}  // namespace ostrel
