#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archives/ArchiveJournal.h"
#include "archives/GameInstall.h"
#include "archives/Patch.h"
#include "dat/FileData.h"
#include "dat/Kinds.h"
#include "editor/EntryTree.h"
#include "session/Session.h"
#include "strings/CustomFile.h"
#include "util/Lines.h"
#include "tools/Links.h"
#include "tools/OptionsRules.h"
#include "workspace/Document.h"
#include "workspace/FileSearchProgress.h"
#include "workspace/PageSwitch.h"
#include "workspace/StartupActions.h"
#include "util/Ui.h"

namespace ostrel {

// Marks the tables about to be replaced as asked about, for as long as it lives.
class ReplacingScope {
public:
    explicit ReplacingScope(bool& confirmed);
    ~ReplacingScope();
    ReplacingScope(const ReplacingScope&) = delete;
    ReplacingScope& operator=(const ReplacingScope&) = delete;

private:
    bool& confirmed_;
    bool was_;
};

// Everything the editor works on: the eleven tables, the string tables, the lists, the options and
// the flags that the commands share. It runs every algorithm that is not drawing and speaks to the
// person only through its Ui.
//
// Commands of one area live in a file of their own (Workspace<Area>.cpp). The settings it keeps
// for the next run are its Session.
class Workspace : public Session {
public:
    Workspace(Ui& ui, std::string programDir);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Ui& ui() { return ui_; }

    // ---- members (initial values as after the start-up initialisation) ----
    int CurrentKind = -1;
    int CurrentUnitPage = -1;
    bool ExportIcons = false;
    bool GameFound = false;
    bool ExportAsExe = false;
    std::array<bool, DatKindCount> RebuildTree{};
    std::array<bool, DatKindCount> RefillLists{};
    // Counts the rewrites of the list files in Data/ and the changes of the custom labels shown in
    // their place; lists filled from them refill when it moves.
    unsigned ListFilesGeneration = 0;
    // How long the search through a file for its archive runs before it shows progress and Cancel.
    std::chrono::milliseconds ReadProgressAfter = FileSearchProgress::Moment;
    std::array<bool, UnitPageCount> PageCopied{};
    std::array<bool, DatKindCount> EntryCopied{};
    std::array<bool, DatKindCount> ExportDat{};
    std::array<bool, TblKindCount> ExportTbl{};
    std::string ProgramDir;
    std::string Version = "1.5d";
    std::array<Lines, DatKindCount> EntryLists;
    std::array<Lines, DatKindCount> FormatLines;
    // The tables, the string tables and icons in use, the archive imported from and the edit history.
    Document Doc;
    // The game's base archives in the slot order "Patch_rt.mpq", "BrooDat.mpq", "StarDat.mpq".
    BaseArchiveSlots BaseArchives;
    // The extra source of graphics ("GRPMPQ").
    MpqArchivePtr GrpArchive;
    Lines Hints;
    Lines Origins;
    Lines Faq;

    // The captions of the editor pages; an imported table's caption is framed by "=".
    std::array<std::string, DatKindCount> PageCaptions;

    // ---- paths ----
    // ProgramDir + relative part; the relative part may use either separator.
    std::string ProgramPath(const std::string& relative) const;
    // Like ProgramPath, but a program file (Data/, Formats/, Default/) is found without regard to case.
    std::string ProgramFile(const std::string& relative) const;
    std::string DefaultDatPath(int kind) const;

    // ---- opening DAT files ----
    // Opens a DAT file into the table of the kind its length identifies (lowest kind wins), makes
    // that kind's page active and runs the page switch. Reports failures through the Ui and
    // returns the kind, or -1 when nothing was opened.
    int OpenDatFile(const std::string& path);
    // The kind whose table has exactly this file size, or -1.
    int KindOfSize(uint64_t size) const;

    // Sets a page caption and tells the Ui; FramePageCaption adds the "=" marks once,
    // UnframePageCaption drops the first and last character of a caption that holds "=".
    void SetPageCaption(int kind, const std::string& caption);
    void FramePageCaption(int kind);
    void UnframePageCaption(int kind);

    // ---- start-up and shut-down (WorkspaceStartup.cpp) ----
    // The engine's part of the main window's creation: folder checks, configuration, the text
    // lists, each kind's entry list, format and default table. Messages go through the Ui; a start
    // that cannot go on requests the end. Returns false when the end was requested.
    bool FormCreate(StartupActions& actions);
    // Removes what saves and exports that were killed left behind in the folders of the history.
    void RemoveStaleTemporaryFiles() const;
    // The page shown at start: Options.StartEditor, or units when it names no page.
    int StartPage() const;
    // The closing question when ConfirmOnExit is on; true when the window may close.
    bool FormCloseQuery();
    // Closing: writes the configuration.
    void FormClose();

    // ---- entry trees and the page switch (WorkspacePageSwitch.cpp) ----
    // The contents of each kind's entry tree, as the window shows it.
    std::array<EntryTree, DatKindCount> EntryTrees;
    // The property each kind was last sorted by, so that a rebuild in property sort keeps the order.
    std::array<PropertySortKey, DatKindCount> PropertySortKeys;
    // The engine's steps of the page switch for the page now active; the window does the rest.
    PageSwitch ChangeTab(int activePage, int activeUnitPage);
    // Fills EntryTrees[kind] in the kind's sort mode.
    void BuildEntryTree(int kind);
    // After values of `kind` changed: when they rename its entries (a label edited while custom
    // labels are on), the tree's captions follow at once and the lists that name them are refilled
    // (ListFilesGeneration moves). True when names changed.
    bool EntryNamesEdited(int kind, const std::vector<CellChange>& cells);
    // After string table `tblKind` was replaced: the lists filled from it are refilled and the trees
    // named by it rebuilt, each when its page is shown next.
    void StringTableReplaced(int tblKind);
    // "Data Sort", "Origin Sort", "ID Sort" for the current kind; false (nothing changes) when the
    // kind does not offer the mode. Otherwise the tree is marked for rebuilding.
    bool SetSorting(int mode);
    // Property sort of the current kind's tree on a variable or one of its bits.
    void PropertySort(PropertySortKey key);

    // ---- string tables and lists (WorkspaceStrings.cpp) ----
    // Reads the game's copy of a string table (TblKind) or of the icons (CustomIconsFile) from
    // `path`, reporting a failure through the Ui; `useIt` makes it the copy in use. Returns whether
    // it was read whole (a file that does not open leaves the copy as it was).
    bool LoadCustomFile(int file, const std::string& path, bool useIt = false);
    // The copy of string table `tblKind` in use: the archive's when the import took it.
    const CustomFile& TblInUse(int tblKind) const { return Doc.TblInUse(tblKind); }
    // The display forms of a string table, "None" first on the pages that want it and always for
    // the images table (either copy). An unloaded table is reported ("Failed to load
    // {name}.") and gives nothing, so the caller keeps its list.
    // `forKind` is the kind whose page the list belongs to.
    std::optional<Lines> TblToList(const CustomFile& file, int forKind);
    // The items of a list control filled from Data/<name>.txt; a missing file is reported and
    // gives no items. The list of a kind with custom labels shows them while they are on.
    Lines FillFromListFile(const std::string& name);
    // The custom labels of `kind` (TblLabels of the stat_txt in use, "None" first where its lists
    // have it) while the option is on and the kind has them; nullopt otherwise, and when stat_txt
    // is not loaded (reported when `report`).
    std::optional<Lines> CustomLabels(int kind, bool report) const;
    // The name of every entry of `kind` as the tree shows it: its custom label while those are on
    // (its list line where the label is empty), else its line of Data/<kind>.txt. The lines after
    // the table's entries (the closing "None") stay.
    Lines EntryNames(int kind) const;
    // The items of a list control filled from the string table named `name` (letter case
    // counted) for the page of `forKind`; no items when no table has that name or it is not loaded.
    Lines FillFromTbl(const std::string& name, int forKind);

    // ---- opening and saving (WorkspaceFiles.cpp) ----
    // "Open File...": the open dialog, then OpenDialogCanClose on the chosen file.
    void OpenExecute();
    // A file chosen in the open dialog: an archive is imported, a ".dat" file opened.
    void OpenDialogCanClose(const std::string& path);
    // "Open Directory...": a folder chooser (the old-style one when the option asks), then OpenDatDirectory.
    void OpenDirExecute();
    // Opens every standard DAT file of a folder, the highest kind first, so the lowest kind's page
    // ends up active.
    void OpenDatDirectory(const std::string& folder);
    // Saves the current kind's table over its file (asking first for a default file).
    void SaveExecute();
    // The save dialog for the current kind's table, then FileSaveDialogCanClose on the chosen name.
    void SaveAsExecute();
    void FileSaveDialogCanClose(const std::string& name);
    void ReloadDefaultExecute();
    // The history item at `index` was clicked: opens its path, and removes the item when its
    // target no longer exists. Changes neither the order of the history nor LastFolder.
    void LoadHistoryItemExecute(size_t index);
    // Files and folders dropped on the window, in the order delivered.
    void OpenDroppedPaths(const std::vector<std::string>& paths);
    // The first argument of the command line; a folder or a missing file is ignored.
    void OpenCommandLinePath(const std::string& path);

    // ---- copy and paste (WorkspaceCopyPaste.cpp) ----
    // Each acts on entry `id` of the current kind and does nothing for -1 (a group node); the
    // unit-page commands act on units only, on the current unit page.
    void CopyExecute(int id);
    void PasteExecute(int id);
    void CopyTabExecute(int id);
    void PasteTabExecute(int id);
    void PasteMixedExecute(int id);
    void ReloadEntryExecute(int id);
    // The clipboard record of entry `id` of the current kind; nullopt for -1.
    std::optional<Bytes> ClipCopyRecord(int id) const;
    // Pastes the record taken from the clipboard (nullopt when it held none) onto entry `id`.
    void ClipPasteRecord(const std::optional<Bytes>& record, int id);

    // ---- the edit history and unsaved tables (WorkspaceEdits.cpp) ----
    // The one way table values are edited: runs `write`, which changes values of table
    // `place.Kind`, and records the cells it changed as one step called `name` (nothing when none
    // changed). Steps with the same non-empty `mergeKey` in a row merge. An edit made while
    // another runs belongs to that one.
    void EditTable(const std::string& name, const std::string& mergeKey, const StepPlace& place,
                   const std::function<void()>& write);
    // Undo and Redo: false when there was nothing to take back or do again. The step's page and
    // entry are shown.
    bool UndoExecute();
    bool RedoExecute();
    // The table differs from the file it was loaded from or saved to last.
    bool Modified(int kind) const { return Doc.Modified(kind); }
    // The modified tables among `kinds` (all kinds when empty), in kind order.
    std::vector<int> ModifiedKinds(const std::vector<int>& kinds = {}) const;
    // Before tables are replaced: when any of `kinds` is modified, asks once whether to save them
    // (each saved as Save does), discard them or cancel. True when the replacement may go on.
    // Headless runs cancel.
    bool ConfirmReplacing(const std::vector<int>& kinds);
    // The display name of a table's file for titles and lists: the file name of a path, the
    // description of an imported table.
    std::string TableDisplayName(int kind) const;

    // ---- placeholder defaults (WorkspaceDefaults.cpp) ----
    // Default/<kind>.dat is still the placeholder the build wrote.
    bool PlaceholderDefault(int kind) const;
    // "Extract Defaults from the Game...": the game's own files into Default/ from the game folder
    // of the settings (or one chosen), with progress and a summary; the tables, string tables and
    // icons loaded from Default/ are loaded again. True when the extraction ran.
    bool ExtractDefaultsExecute();
    // Before a reload from the default table of `kind`: when that is a placeholder, says so and
    // offers the extraction. True when the reload may go on.
    bool ConfirmPlaceholderReload(int kind);
    // Once, at a start with placeholders and a found game: offers the extraction.
    void OfferExtractDefaults();

    // ---- "Export file(s)..." (WorkspaceExportCommand.cpp) ----
    // After the export box chose `count` files: the save dialog (the executable filter when the
    // box chose a patch), the export into the chosen file, and for a patch `patchSetup` (the patch
    // setup dialog).
    void FileExportExecute(int count, const std::function<bool(const PatchPaths&)>& patchSetup);

    // ---- configuration file, history and bookmarks (WorkspaceConfig.cpp, WorkspaceHistory.cpp) ----
    // Ostrel.ini in the program folder, or in the user's configuration folder when the program
    // folder is not writable.
    std::string ConfigFilePath() const;
    // At start: history, window, last folder, sorting, game folder (then the game search).
    void ReadConfig();
    // At start, after ReadConfig: options, string tables and icons, graphics archive, external links.
    void ReadConfigOptions();
    // At start, once the tables are loaded.
    void ReadBookmarks();
    // At exit, in this order. A file that cannot be written is reported once.
    void SaveConfig();
    void SaveConfigOptions();

    // Records a path that was opened.
    void AddToHistory(const std::string& path);
    void ClearHistoryExecute();

    // The bookmark commands on an entry of the current kind, given its tree caption or id.
    void BookmarkEntryExecute(const std::string& caption);
    void BookmarkEraseExecute(int entryId);
    void ClearBookmarksExecute();
    // Asks first; returns whether the bookmarks were cleared.
    bool ClearAllBookmarksExecute();
    // Gives every node of a kind's entry tree the image its bookmark state asks for (1 bookmarked,
    // 0 not). The bookmark commands and ReadBookmarks do this for the kinds they change.
    void MarkBookmarkImages(int kind);

    // ---- the game and its archives (WorkspaceGame.cpp) ----
    // The search for the game at the end of ReadConfig: `configuredDir` (the "SC" setting) when it
    // holds the game, else the registry's folder (or a Wine prefix's) when it does. At the first
    // start (`firstStart`: no configuration file was read) the person is then asked for the folder,
    // and told in one box when none holds the game ("GRP previews will be disabled."); later starts
    // ask nothing. Then the base archives that the game folder holds are opened. Sets GameDir,
    // GameFound and BaseArchives.
    void FindGame(const std::string& configuredDir = "", bool firstStart = true);
    // (Re)opens GrpArchiveName as the graphics archive; a path that is empty, missing or no archive
    // leaves GrpArchive none, without a message.
    void OpenGrpArchive();
    // Every open archive, searched by priority: the import's, GrpArchive, then the base archives.
    ArchiveSet OpenArchives() const;
    // A file of the game by its internal name, from the open archive of highest priority that
    // holds it; nullopt when none holds it or it cannot be read.
    std::optional<Bytes> ReadGameFile(const std::string& internalName) const;

    // ---- the options dialog and external links (WorkspaceOptions.cpp) ----
    // Custom file `file` is a string table (TblKind) or the icons (CustomIconsFile, tools/OptionsRules.h):
    // the game's copy.
    const CustomFile& CustomFileOf(int file) const { return Doc.GameFile(file); }
    // Its path as the program starts with it: Default/ and its file name.
    std::string DefaultCustomFilePath(int file) const;
    // A browse button: the open dialog until a file is taken or the person cancels; true when taken.
    bool OptionsCustomFileLoad(int file);
    // The dialog's check of a chosen file: false (after saying why) keeps the dialog open.
    bool CustomFileChosen(int file, const std::string& path);
    // "Default": the default path, unless `boxText` shows it already. Returns the path now shown
    // when the file was reloaded.
    std::optional<std::string> OptionsDefaultClick(int file, const std::string& boxText);
    // Typing in a path box: a text naming an existing file loads it, whatever its name.
    bool OptionsPathChange(int file, const std::string& text);
    void SetUseCustomLabels(bool on);
    // The graphics archive's "...": the open dialog until an archive opens or the person cancels.
    bool ExtGRPSourceLoadClick();
    bool GrpSourceChosen(const std::string& path);
    // The links list; every change is followed by the window's rebuild of the Links menu.
    bool AddExternalProgExecute();
    bool ExternalProgChosen(const std::string& path);
    bool RemoveExternalProgram(int index);
    // Asks first; true when the list was cleared.
    bool RemoveAllExternalPrograms();
    // Starts link `index` of the Links menu; a missing file is reported and stays in the list.
    void LoadExternalProgramExecute(size_t index, LinkStarter& starter);
    // "Associate DATs": asks, writes the association for `executable` and says how it went.
    bool AssociateDatExecute(const std::string& executable);

    // ---- import and export (WorkspaceImport.cpp, WorkspaceExport.cpp) ----
    // Takes the DAT files, string tables and command icons of an archive into the workspace.
    // Returns false only when the archive does not open (or the person cancelled its long reading).
    bool ImportFromArchive(const std::string& path);
    // The export box's OK: the names in its export list choose what is exported. Without a DAT
    // file it says so and returns 0; otherwise stores the choice and returns the number of files.
    int ExportOKClick(const Lines& exportList);
    // The number of files the export selection holds.
    int ExportCount() const;
    // The writing behind the export save dialog: `fileName` is the file chosen. Returns the file
    // written (its extension may have been changed), or "" when nothing was written. A file that
    // could not be exported is reported and leaves the target as it was; success is then not reported.
    std::string ExportSaveDialogCanClose(const std::string& fileName);
    // After a successful export into `archive`: the exported tables that were imported from it
    // count as saved.
    void MarkExportedTablesSaved(const std::string& archive);
    // The end of an executable export, after ExportSaveDialogCanClose(fileName): when the temporary
    // archive exists, `patchSetup` (the patch setup dialog) turns it into the executable and returns
    // whether it was written; then the temporary archive is removed and success reported.
    void FinishExeExport(const std::string& fileName, const std::function<bool(const PatchPaths&)>& patchSetup);

private:
    // ExportSaveDialogCanClose with the kept archive closed.
    std::string ExportInto(const std::string& chosen);

    // What a tree of `kind` is built from; `customNames` must outlive it.
    EntryTreeSource TreeSource(int kind, const std::optional<Lines>& customNames) const;
    // Opening and saving (WorkspaceFiles.cpp).
    // Opens a history item's path; true when its target no longer exists (after saying so).
    bool OpenHistoryPath(const std::string& path);
    // Adds an opened path to the history and keeps its folder as LastFolder.
    void RememberOpened(const std::string& path);
    // A dropped file or the command line's: an archive is imported, a ".dat" file opened, each
    // remembered. False, with nothing done, for any other file.
    bool OpenArchiveOrDatFile(const std::string& path);
    // Writes table `kind` and says so; false (after the message) when it failed.
    bool WriteTable(int kind, const std::string& path);
    // Save, Save As and the save dialog's check for table `kind`; true when the table was written.
    bool SaveKind(int kind);
    bool SaveKindAs(int kind);
    bool SaveKindTo(int kind, const std::string& name);

    // The edit history (WorkspaceEdits.cpp).
    // Opens a DAT file; `record` makes the replacement a step of the history (after asking about
    // unsaved changes); otherwise the table simply counts as saved afterwards.
    int OpenDatFileAs(const std::string& path, bool record);
    // Replaces table `kind` through `load` as one step called `name` (or silently, when the table
    // was not loaded yet or `record` is off). The table then counts as saved.
    void ReplaceTable(int kind, const std::string& name, bool record, const std::function<void(FileData&)>& load);
    // The string tables and icons in use changed from `was` (an undo or redo): what shows them follows.
    void ContentsReplaced(const ArchiveContents& was);
    // Custom file `file` was replaced: a string table as StringTableReplaced says; the icons mark
    // the pages that show them.
    void CustomFileReplaced(int file);
    // The trees of the kinds that may take their entry names from stat_txt are rebuilt when their
    // page is shown next.
    void RebuildTreesNamedFromStatTxt();

    // Shows the page and entry of an undone or redone step.
    void ShowStep(const EditStep& step, bool undone);
    // Asks Save / Discard / Cancel about `modified` tables; `safeDefault` is the headless answer.
    // True when the caller may go on.
    bool AskAboutUnsaved(const std::vector<int>& modified, const std::string& question, Button safeDefault);

    // Set while a question about unsaved tables has been answered for the tables being replaced.
    bool replaceConfirmed_ = false;

    bool configWriteReported_ = false;
    Ui& ui_;
    // An archive put back as it was before an export that did not finish is told through the Ui.
    ArchiveRestoredNotice restoredNotice_{[this](const std::string& message) { ui_.Information(message); }};
};

}  // namespace ostrel
