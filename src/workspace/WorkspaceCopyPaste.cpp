// The Edit menu's copy, paste and reload commands and the clipboard record.
#include "editor/Clipboard.h"
#include "util/Error.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {
bool ValidKind(int kind) { return kind >= 0 && kind < DatKindCount; }
bool ValidUnitPage(int page) { return page >= 0 && page < UnitPageCount; }
}  // namespace

void Workspace::CopyExecute(int id) {
    if (id < 0 || !ValidKind(CurrentKind)) return;
    Doc.EditableTable(CurrentKind).CopyEntry(id);
    EntryCopied[static_cast<size_t>(CurrentKind)] = true;
}

// The paste commands check their buffer themselves: a shortcut can reach them while the menu item
// is disabled, and an empty buffer would overwrite the entry with zeros.
void Workspace::PasteExecute(int id) {
    if (id < 0 || !ValidKind(CurrentKind) || !EntryCopied[static_cast<size_t>(CurrentKind)]) return;
    EditTable("Paste Entry", "", {CurrentKind, id, CurrentUnitPage},
              [&] { Doc.EditableTable(CurrentKind).PasteEntry(id); });
    ui_.RunPageSwitch();
}

void Workspace::CopyTabExecute(int id) {
    if (id < 0 || CurrentKind != KindUnits || !ValidUnitPage(CurrentUnitPage)) return;
    Doc.EditableTable(KindUnits).CopyPage(id, CurrentUnitPage);
    PageCopied[static_cast<size_t>(CurrentUnitPage)] = true;
}

void Workspace::PasteTabExecute(int id) {
    if (id < 0 || CurrentKind != KindUnits || !ValidUnitPage(CurrentUnitPage)) return;
    if (!PageCopied[static_cast<size_t>(CurrentUnitPage)]) return;
    EditTable("Paste Tab", "", {KindUnits, id, CurrentUnitPage},
              [&] { Doc.EditableTable(KindUnits).PastePage(id, CurrentUnitPage); });
    ui_.RunPageSwitch();
}

void Workspace::PasteMixedExecute(int id) {
    if (id < 0 || CurrentKind != KindUnits || !EntryCopied[KindUnits]) return;
    EditTable("Paste Mixed", "", {KindUnits, id, CurrentUnitPage}, [&] { Doc.EditableTable(KindUnits).PasteMixed(id); });
    ui_.RunPageSwitch();
}

void Workspace::ReloadEntryExecute(int id) {
    if (id < 0 || !ValidKind(CurrentKind)) return;
    if (!ConfirmPlaceholderReload(CurrentKind)) return;
    try {
        EditTable("Reload Entry", "", {CurrentKind, id, CurrentUnitPage},
                  [&] { Doc.EditableTable(CurrentKind).ReloadEntryFromDefault(id, ProgramDir); });
    } catch (const Error& e) {
        ui_.Error(e.what());
        return;
    }
    ui_.RunPageSwitch();
}

std::optional<Bytes> Workspace::ClipCopyRecord(int id) const {
    if (id < 0 || !ValidKind(CurrentKind)) return std::nullopt;
    return MakeClipRecord(Doc.Table(CurrentKind), CurrentKind, id);
}

void Workspace::ClipPasteRecord(const std::optional<Bytes>& record, int id) {
    // A record from another program, or one too short for the table, is no entry of ours.
    auto kind = record ? ClipRecordKind(*record) : std::nullopt;
    if (!kind || !ValidKind(*kind)) {
        ui_.Error(ClipPasteNothingMessage);
        return;
    }
    if (id < 0 || *kind != CurrentKind) return;
    FileData& table = Doc.EditableTable(CurrentKind);
    if (!ClipRecordFits(*record, table)) {
        ui_.Error(ClipPasteNothingMessage);
        return;
    }
    EditTable("Paste from Clipboard", "", {CurrentKind, id, CurrentUnitPage},
              [&] { PasteClipRecord(*record, table, id); });
    ui_.RunPageSwitch();
}

}  // namespace ostrel
