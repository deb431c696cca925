// The edit history of the tables, and the question about unsaved tables.
#include <algorithm>

#include "util/Paths.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < DatKindCount; }

}  // namespace

// ---- recording ----

void Workspace::EditTable(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                          const std::function<void()>& write) {
    bool recorded = false;
    std::vector<CellChange> cells;
    try {
        recorded = Doc.EditTable(name, mergeKey, place, write, &cells);
    } catch (...) {
        // What was written before the failure is a step like any edit.
        if (!Doc.Editing()) {
            EntryNamesEdited(place.Kind, cells);
            ui_.EditsChanged();
        }
        throw;
    }
    if (recorded) {
        EntryNamesEdited(place.Kind, cells);
        ui_.EditsChanged();
    }
}

void Workspace::ReplaceTable(int kind, const std::string& name, bool record,
                             const std::function<void(FileData&)>& load) {
    // A tree drawn from the old values shows them until it is built again.
    if (TreeShowsTableValues(kind, SortMode[static_cast<size_t>(kind)], Options.UseCustomLabels))
        RebuildTree[static_cast<size_t>(kind)] = true;
    // The caption after the load is set by `load`; the step keeps the one it will show.
    Doc.ReplaceTable(kind, name, record, load, [this, kind] { return PageCaptions[static_cast<size_t>(kind)]; });
    ui_.EditsChanged();
}

// ---- undo and redo ----

bool Workspace::UndoExecute() {
    const EditStep* step = Doc.Undo();
    if (!step) return false;
    ShowStep(*step, true);
    return true;
}

bool Workspace::RedoExecute() {
    const EditStep* step = Doc.Redo();
    if (!step) return false;
    ShowStep(*step, false);
    return true;
}

void Workspace::ShowStep(const EditStep& step, bool undone) {
    for (const TableChange& change : step.Changes) {
        if (!change.IsReplacement()) {
            EntryNamesEdited(change.Kind, change.Cells);
            continue;
        }
        const TableState& state = undone ? *change.Before : *change.After;
        if (PageCaptions[static_cast<size_t>(change.Kind)] != state.Caption) SetPageCaption(change.Kind, state.Caption);
        // Names and property order in the tree may come from the values just restored.
        RebuildTree[static_cast<size_t>(change.Kind)] = true;
    }
    if (step.ContentsBefore) ContentsReplaced(undone ? *step.ContentsAfter : *step.ContentsBefore);
    ui_.EditsChanged();
    if (ValidKind(step.Place.Kind)) ui_.ShowEditPlace(step.Place.Kind, step.Place.Entry, step.Place.UnitPage);
}

void Workspace::ContentsReplaced(const ArchiveContents& was) {
    const ArchiveContents& now = Doc.Contents();
    for (int k = 0; k < TblKindCount; ++k) {
        const auto index = static_cast<size_t>(k);
        if (was.TblInUse[index] || now.TblInUse[index]) StringTableReplaced(k);
    }
    if (was.IconsInUse || now.IconsInUse) CustomFileReplaced(CustomIconsFile);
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
    const std::string& fileName = Doc.Table(kind).FileName();
    return IsImportDescription(fileName) ? ShownTableName(fileName) : FileNameOf(fileName);
}

bool Workspace::ConfirmReplacing(const std::vector<int>& kinds) {
    if (replaceConfirmed_) return true;
    return AskAboutUnsaved(ModifiedKinds(kinds), "Save the changes before they are replaced?", ButtonCancel);
}

bool Workspace::AskAboutUnsaved(const std::vector<int>& modified, const std::string& question, Button safeDefault) {
    if (modified.empty()) return true;
    std::string list;
    for (int k : modified) list += "\n" + PageCaption(k) + ": " + ShownTableName(Doc.Table(k).FileName());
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
