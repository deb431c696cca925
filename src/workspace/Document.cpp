/*
 * Holds the workspace's tables, string tables, icons and imported archive, and sends every
 * recorded change through EditHistory. EditTable snapshots a table's values, runs the caller's
 * write and records the cells that differ. ReplaceTable records the whole table state before and
 * after a load, and SetContents records the archive contents before and after. Undo and Redo let
 * the history restore the tables first, then apply the step's archive contents, opening the kept
 * archive again by name when needed. An edit-depth counter makes an edit started inside a running
 * EditTable part of the outer one.
 */
#include "workspace/Document.h"

#include <utility>

#include "tools/OptionsRules.h"

namespace ostrel {

namespace {

// Counts the edits under way however they end.
class DepthScope {
public:
    // Raised on construction and lowered in the destructor, so the depth also drops when `write`
    // throws.
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

}  // namespace

// ---- reading ----

const CustomFile& Document::TblInUse(int tblKind) const {
    return TblFromArchive(tblKind) ? ArchiveTbl(tblKind) : GameTbl(tblKind);
}

const CustomFile& Document::IconsInUse() const { return archive_.IconsInUse ? archive_.Icons : gameIcons_; }

const CustomFile& Document::GameFile(int file) const {
    return file == CustomIconsFile ? gameIcons_ : GameTbl(file);
}

// ---- changes recorded in the history ----

bool Document::EditTable(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                         const std::function<void()>& write, std::vector<CellChange>* changed) {
    // For a nested call or a kind outside the tables, `write` runs unrecorded and false is
    // returned even if cells changed. The outer EditTable's snapshot still catches those changes.
    if (editDepth_ > 0 || place.Kind < 0 || place.Kind >= DatKindCount) {
        write();
        return false;
    }
    const FileData& table = tables_[static_cast<size_t>(place.Kind)];
    // Only output entries times variables are snapshotted, the same span that ChangedCells
    // compares.
    const size_t count = static_cast<size_t>(table.OutputEntrycount()) * static_cast<size_t>(table.Varcount());
    const std::vector<int32_t> before(table.Values(), table.Values() + count);
    bool recorded = false;
    // Compares against the snapshot once `write` is done. `changed` gets a copy before the cells
    // move into the history. PushCells ignores an empty list, so nothing is recorded when nothing
    // changed.
    auto record = [&] {
        std::vector<CellChange> cells = ChangedCells(before, table);
        recorded = !cells.empty();
        if (changed) *changed = cells;
        history_.PushCells(name, mergeKey, place, std::move(cells));
    };
    // The depth is raised only after the snapshot, so only calls made from inside `write` see it.
    DepthScope depth(editDepth_);
    try {
        write();
    } catch (...) {
        // Partial writes are recorded before rethrowing, so an undo can still take them back.
        record();
        throw;
    }
    record();
    return recorded;
}

void Document::ReplaceTable(int kind, const std::string& name, bool record,
                            const std::function<void(FileData&)>& load, const std::function<std::string()>& caption) {
    FileData& table = tables_.at(static_cast<size_t>(kind));
    // Loading a table that held nothing yet (at start, or when its page is first shown) is no
    // step anybody would want to take back.
    if (!record || !table.Loaded()) {
        // Followed by MarkSaved, so the freshly loaded table does not count as modified.
        load(table);
        history_.MarkSaved(kind);
        return;
    }
    // The caption is asked for before and after the load, so each state carries the caption it was
    // shown with.
    TableState before = TableState::Of(table, caption());
    load(table);
    history_.PushReplacement(name, {kind, -1, -1}, kind, std::move(before), TableState::Of(table, caption()));
}

void Document::SetContents(const std::string& name, const StepPlace& place, ArchiveContents contents,
                           MpqArchivePtr opened) {
    // A copy of the contents in use, taken before they change, becomes the step's undo state.
    ArchiveContents before = archive_;
    ApplyContents(contents, std::move(opened));
    history_.PushContents(name, place, std::move(before), std::move(contents));
}

void Document::ApplyContents(const ArchiveContents& contents, MpqArchivePtr opened) {
    archive_ = contents;
    // If the archive is not kept, it is closed. An archive passed in is taken over. Otherwise the
    // open one stays if its path matches, and is opened again by name if not. Undo and Redo pass
    // nullptr, so they always take that last path.
    if (!contents.Kept) {
        importArchive_.reset();
    } else if (opened) {
        importArchive_ = std::move(opened);
    } else if (!importArchive_ || importArchive_->Path() != contents.ArchiveName) {
        // An archive that no longer opens leaves previews to the other archives.
        importArchive_ = MpqArchive::Open(contents.ArchiveName, PriorityImport);
    }
}

const EditStep* Document::Undo() {
    const EditStep* step = history_.Undo(tables_);
    // The history has already restored the tables; only steps that changed the archive contents
    // carry them.
    if (step && step->ContentsBefore) ApplyContents(*step->ContentsBefore, nullptr);
    return step;
}

const EditStep* Document::Redo() {
    const EditStep* step = history_.Redo(tables_);
    if (step && step->ContentsAfter) ApplyContents(*step->ContentsAfter, nullptr);
    return step;
}

// ---- changes outside the history ----

void Document::SetGameFile(int file, CustomFile loaded, bool useIt) {
    // `at` throws for an index out of range, before `useIt` is looked at.
    if (file == CustomIconsFile)
        gameIcons_ = std::move(loaded);
    else
        gameTbls_.at(static_cast<size_t>(file)) = std::move(loaded);
    if (useIt) UseGameFile(file);
}

void Document::UseGameFile(int file) {
    if (file == CustomIconsFile)
        archive_.IconsInUse = false;
    else
        archive_.TblInUse.at(static_cast<size_t>(file)) = false;
}

void Document::CloseImportArchive() {
    importArchive_.reset();
    archive_.ArchiveName.clear();
    archive_.Kept = false;
}

void Document::WhileArchiveClosed(const std::string& path, const std::function<void()>& write) {
    // The archive is closed only when the kept one is this very path. It is opened again both
    // after `write` succeeds and before an exception is rethrown.
    const bool reopen = importArchive_ && importArchive_->Path() == path;
    if (reopen) importArchive_.reset();
    try {
        write();
    } catch (...) {
        if (reopen) importArchive_ = MpqArchive::Open(path, PriorityImport);
        throw;
    }
    if (reopen) importArchive_ = MpqArchive::Open(path, PriorityImport);
}

}  // namespace ostrel
