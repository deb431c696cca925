#pragma once
#include <array>
#include <functional>
#include <string>

#include "archives/Mpq.h"
#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "strings/CustomFile.h"
#include "workspace/EditHistory.h"

namespace ostrel {

// What the person edits: the eleven tables, the string tables and command icons in use (the
// game's copies, as the settings name them, or an archive's), the archive imported from, and the
// edit history over all of it.
//
// Its state changes only through the calls below. Each call that changes what an undo can take
// back records one step holding everything it changed, so that undoing an import brings back the
// tables, the string tables and icons in use and the archive kept before it.
class Document {
public:
    using TableArray = std::array<FileData, DatKindCount>;

    // ---- reading ----
    const FileData& Table(int kind) const { return tables_.at(static_cast<size_t>(kind)); }
    const TableArray& Tables() const { return tables_; }
    // The game's copies, loaded from the files the settings name.
    const CustomFile& GameTbl(int tblKind) const { return gameTbls_.at(static_cast<size_t>(tblKind)); }
    const CustomFile& GameIcons() const { return gameIcons_; }
    // The copies the last import took from its archive.
    const CustomFile& ArchiveTbl(int tblKind) const { return archive_.Tbls.at(static_cast<size_t>(tblKind)); }
    const CustomFile& ArchiveIcons() const { return archive_.Icons; }
    bool TblFromArchive(int tblKind) const { return archive_.TblInUse.at(static_cast<size_t>(tblKind)); }
    bool IconsFromArchive() const { return archive_.IconsInUse; }
    // The copy in use: the archive's when it says so.
    const CustomFile& TblInUse(int tblKind) const;
    const CustomFile& IconsInUse() const;
    // A string table (TblKind) or the icons (CustomIconsFile): the game's copy.
    const CustomFile& GameFile(int file) const;
    // The archive of the last import ("" when none), and that archive itself while it is kept open
    // for previews.
    const std::string& ImportArchiveName() const { return archive_.ArchiveName; }
    const MpqArchive* ImportArchive() const { return importArchive_.get(); }
    const ArchiveContents& Contents() const { return archive_; }

    const EditHistory& History() const { return history_; }
    // The table differs from the file it was loaded from or saved to last.
    bool Modified(int kind) const { return history_.Modified(kind); }

    // ---- changes recorded in the history ----
    // Runs `write` on table `place.Kind` and records the cells it changed as one step called
    // `name` (nothing when none changed). Steps with the same non-empty `mergeKey` in a row merge.
    // An edit made while another runs belongs to that one. What was written before an exception
    // stays, recorded like any edit. True when this call recorded a change; `changed`, when given,
    // receives the cells it changed.
    bool EditTable(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                   const std::function<void()>& write, std::vector<CellChange>* changed = nullptr);
    // An EditTable is running.
    bool Editing() const { return editDepth_ > 0; }
    // Replaces table `kind` through `load` as one step called `name`; silently when `record` is off
    // or the table was not loaded yet. The table then counts as saved. `caption` gives the page
    // caption, asked before and after the load, so that undo and redo show it again.
    void ReplaceTable(int kind, const std::string& name, bool record, const std::function<void(FileData&)>& load,
                      const std::function<std::string()>& caption);
    // Puts `contents` in use as a step called `name` (within an open step, part of it). `opened`
    // is the archive itself when it is kept, already open; otherwise a kept archive is opened
    // again by its name.
    void SetContents(const std::string& name, const StepPlace& place, ArchiveContents contents,
                     MpqArchivePtr opened = nullptr);

    // Every change between the two is one step, shown at `place`.
    class StepScope {
    public:
        StepScope(Document& document, const std::string& name, const StepPlace& place)
            : scope_(document.history_, name, place) {}

    private:
        EditHistory::GroupScope scope_;
    };

    // Undo and Redo: the step taken back or done again, nullptr when there was none.
    const EditStep* Undo();
    const EditStep* Redo();
    // Ends merging: the next keystroke starts a new step.
    void CloseMerge() { history_.CloseMerge(); }
    void MarkSaved(int kind) { history_.MarkSaved(kind); }
    // Forgets every step; the state stays as it is.
    void ClearHistory() { history_.Clear(); }

    // ---- changes outside the history ----
    // The game's copy of a string table or of the icons, as the settings name it. `useIt` makes it
    // the copy in use (the archive's copy is then no longer used).
    void SetGameFile(int file, CustomFile loaded, bool useIt);
    // Makes the game's copy the one in use, keeping what it holds.
    void UseGameFile(int file);
    // Closes the kept archive and forgets its name (an import that takes nothing, the program's end).
    void CloseImportArchive();
    // Runs `write`; when the archive kept open is `path`, it is closed meanwhile and opened again
    // after, so that it can be written.
    void WhileArchiveClosed(const std::string& path, const std::function<void()>& write);
    // A table for writing in place: inside EditTable's `write` (the page binding and its rules write
    // through the entry they show), and for loading its format at start-up. Writes made elsewhere
    // are no step of the history.
    FileData& EditableTable(int kind) { return tables_.at(static_cast<size_t>(kind)); }

private:
    void ApplyContents(const ArchiveContents& contents, MpqArchivePtr opened);

    TableArray tables_;
    std::array<CustomFile, TblKindCount> gameTbls_;
    CustomFile gameIcons_;
    ArchiveContents archive_;
    MpqArchivePtr importArchive_;
    EditHistory history_;
    int editDepth_ = 0;
};

}  // namespace ostrel
