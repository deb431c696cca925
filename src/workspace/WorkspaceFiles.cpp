// Opening files, folders and archives into the workspace, and saving the current table.
#include <filesystem>
#include <fstream>

#include "archives/Mpq.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Shared by the open paths, for a file that is neither an archive nor a DAT file, and by
// SaveKindTo, for a save name whose extension is not ".dat".
constexpr const char* UnsupportedTypeMessage = "Unsupported file type. Please choose a DAT or an MPQ file.";
constexpr const char* MissingTargetMessage = "Target file does not exist!";
constexpr const char* SavedMessage = "File saved succesfully.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The extension is lowered first, so "UNITS.DAT" passes here, unlike in SaveKindTo, where letter
// case counts.
bool HasDatExtension(const std::string& path) { return ToLower(ExtensionOf(path)) == ".dat"; }

// The length of a file that can be opened for reading; nullopt when it cannot.
std::optional<uint64_t> ReadableFileSize(const std::string& path) {
    // The stream is opened only to test that the file can be read; the size query alone does not
    // test that.
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(NativePath(path), ec);
    if (ec) return std::nullopt;
    return size;
}

// The folder of a path without its trailing separator.
std::string FolderWithoutSeparator(const std::string& path) {
    // The last character is dropped when there is one, so "C:/mods/units.dat" gives "C:/mods/" and
    // then "C:/mods".
    std::string folder = FolderOf(path);
    if (!folder.empty()) folder.pop_back();
    return folder;
}

}  // namespace

// Set while the tables about to be replaced have been asked about.
ReplacingScope::ReplacingScope(bool& confirmed) : confirmed_(confirmed), was_(confirmed) { confirmed_ = true; }
// The earlier value is restored rather than cleared, so a nested scope leaves an outer one still
// confirmed, and an exception unwinds it the same way.
ReplacingScope::~ReplacingScope() { confirmed_ = was_; }

// ---- opening ----

void Workspace::OpenExecute() {
    FileDialogOptions dialog;
    dialog.InitialDir = LastFolder;
    dialog.Filters = {{"DAT and MPQ files (*.dat, *.mpq)", "*.dat;*.mpq"}, {"All Files (*.*)", "*.*"}};
    dialog.DefaultExtension = "dat";
    if (auto path = ui_.ChooseOpenFile(dialog)) OpenDialogCanClose(*path);
}

void Workspace::OpenDialogCanClose(const std::string& path) {
    std::string damaged;
    // Nullopt means the check was cancelled; a non-empty `damaged` means the file looked like an
    // archive but could not be read as one.
    const std::optional<bool> archive = IsMpqArchiveWatched(ui_, path, damaged, ReadProgressAfter);
    if (!archive) return;  // cancelled: nothing to say
    if (*archive) {
        if (ImportFromArchive(path)) RememberOpened(path);
        return;
    }
    // A file that is neither an archive nor named ".dat" is reported as a damaged archive when the
    // check found damage, and as unsupported otherwise.
    if (!HasDatExtension(path)) {
        ui_.Error(damaged.empty() ? UnsupportedTypeMessage : DamagedArchiveMessage(path, damaged));
        return;
    }
    if (!FileExists(path)) {
        ui_.Error(MissingTargetMessage);
        return;
    }
    auto size = ReadableFileSize(path);
    if (!size) {
        ui_.Error(Quoted(path) + " cannot be opened.");
        return;
    }
    // The table kind comes from the file's length, not its name; a negative kind means no table
    // has this length.
    const int kind = KindOfSize(*size);
    if (kind < 0) {
        ui_.Error(InvalidDatMessage(path, *size, Doc.Tables()));
        return;
    }
    // Asked before the path is remembered: a cancelled open leaves no trace.
    if (!ConfirmReplacing({kind})) return;
    RememberOpened(path);
    // While this scope lives, any ConfirmReplacing reached during OpenDatFile returns true at
    // once, so the question is not asked twice.
    ReplacingScope confirmed(replaceConfirmed_);
    OpenDatFile(path);
}

void Workspace::OpenDirExecute() {
    std::optional<std::string> folder =
        Options.UseOldOpenDirectory
            ? ui_.ChooseFolderOldStyle("Select a directory with DAT files to load:", "")
            : ui_.ChooseFolder("Select a directory with DAT files to load from:", "");
    // An empty folder name from the dialog counts as a cancel.
    if (folder && !folder->empty()) OpenDatDirectory(*folder);
}

void Workspace::OpenDatDirectory(const std::string& folder) {
    if (!DirectoryExists(folder)) {
        ui_.Error("The : " + Quoted(folder) + " directory does not exist!");
        return;
    }
    std::string base = folder;
    // A separator is added unless the folder already ends in one, so the file names below join
    // onto it directly.
    if (base.back() != '/' && base.back() != '\\') base += PathSeparator();

    std::array<std::string, DatKindCount> found;
    std::string list;
    for (int k = 0; k < DatKindCount; ++k) {
        std::string name = DatFileName(k) + ".dat";
        // Folders copied from Windows often hold "UNITS.DAT" or "Units.dat".
        std::string path = ResolveNoCase(base, name);
        if (!FileExists(path)) continue;
        found[static_cast<size_t>(k)] = path;
        list += (list.empty() ? "" : ", ") + name;
    }
    if (list.empty()) {
        ui_.Error("No DAT files found in: " + Quoted(folder));
        return;
    }
    ui_.Information("DAT files found in " + Quoted(folder) + ":\n" + list + ".");
    // One question for every table the folder replaces (each file goes by its length), and one
    // step that takes the whole folder back.
    std::vector<int> replaced;
    int shownKind = -1;
    // Kinds are walked from the highest down, so `shownKind` ends as the lowest kind found, and
    // the step shows that table. A file whose length matches no kind adds -1, which ModifiedKinds
    // never matches; an unreadable file adds nothing.
    for (int k = DatKindCount - 1; k >= 0; --k) {
        const std::string& path = found[static_cast<size_t>(k)];
        if (path.empty()) continue;
        shownKind = k;
        if (auto size = ReadableFileSize(path)) replaced.push_back(KindOfSize(*size));
    }
    if (!ConfirmReplacing(replaced)) return;
    AddToHistory(folder);
    {
        ReplacingScope confirmed(replaceConfirmed_);
        // Every table that the loop below loads goes into this one step, named after the folder:
        // "C:/mods/" gives "Open mods".
        Document::StepScope step(Doc, "Open " + FileNameOf(FolderWithoutSeparator(base)), {shownKind, -1, -1});
        for (int k = DatKindCount - 1; k >= 0; --k)
            if (!found[static_cast<size_t>(k)].empty()) OpenDatFile(found[static_cast<size_t>(k)]);
    }
    // Called after the step scope has closed, so the step is complete when the view refreshes.
    ui_.EditsChanged();
}

void Workspace::LoadHistoryItemExecute(size_t index) {
    if (index >= FileHistory.Size()) return;
    // Copied because opening a folder adds to the history, which can change the list that
    // `Items()` returns.
    std::string path = FileHistory.Items()[index];  // a folder may add itself while opening
    // Only a missing file returns true, so only a missing file's entry is removed from the
    // history.
    if (OpenHistoryPath(path)) FileHistory.RemoveAt(index);
}

bool Workspace::OpenHistoryPath(const std::string& path) {
    // A path with no extension is taken for a folder.
    if (ExtensionOf(path).empty()) {
        OpenDatDirectory(path);
        return false;
    }
    if (!FileExists(path)) {
        ui_.Error(MissingTargetMessage);
        return true;
    }
    if (HasDatExtension(path)) {
        OpenDatFile(path);
        return false;
    }
    std::string damaged;
    const std::optional<bool> archive = IsMpqArchiveWatched(ui_, path, damaged, ReadProgressAfter);
    // A non-archive that shows no damage, or a cancelled check, ends with no message.
    if (archive && *archive) ImportFromArchive(path);
    else if (archive && !damaged.empty()) ui_.Error(DamagedArchiveMessage(path, damaged));
    return false;
}

// Paths are handled one at a time, in the order given; an error for one path does not stop the
// rest.
void Workspace::OpenDroppedPaths(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (DirectoryExists(path)) {
            OpenDatDirectory(path);
        } else if (FileExists(path) && !OpenArchiveOrDatFile(path)) {
            ui_.Error(Quoted(path) + " is not a file that Ostrel can recognize or a dummy MPQ archive.");
        }
    }
}

void Workspace::OpenCommandLinePath(const std::string& path) {
    if (FileExists(path) && !OpenArchiveOrDatFile(path))
        ui_.Error(Quoted(path) + " is not a file that Ostrel recognize.");
}

// Returns false only for a readable file that is neither an archive nor named ".dat", leaving the
// message to the caller; every other outcome, including a cancel, is handled or reported here and
// returns true.
bool Workspace::OpenArchiveOrDatFile(const std::string& path) {
    std::string damaged;
    const std::optional<bool> watched = IsMpqArchiveWatched(ui_, path, damaged, ReadProgressAfter);
    if (!watched) return true;  // cancelled: nothing more to say
    const bool archive = *watched;
    if (!archive && !HasDatExtension(path)) {
        if (damaged.empty()) return false;
        ui_.Error(DamagedArchiveMessage(path, damaged));
        return true;
    }
    if (archive) {
        if (ImportFromArchive(path)) RememberOpened(path);
        return true;
    }
    // Asked before the path is remembered, as in the open dialog.
    auto size = ReadableFileSize(path);
    // When the size cannot be read, no question is asked and the file still goes on to
    // OpenDatFile.
    if (size && !ConfirmReplacing({KindOfSize(*size)})) return true;
    RememberOpened(path);
    ReplacingScope confirmed(replaceConfirmed_);
    OpenDatFile(path);
    return true;
}

void Workspace::RememberOpened(const std::string& path) {
    AddToHistory(path);
    // LastFolder is the starting folder of the open and save-as dialogs.
    LastFolder = FolderWithoutSeparator(path);
}

// ---- saving ----

void Workspace::SaveExecute() { SaveKind(CurrentKind); }

// Returns false on a refusal or a failed write; AskAboutUnsaved stops saving at the first false.
bool Workspace::SaveKind(int kind) {
    if (kind < 0 || kind >= DatKindCount || !Doc.Table(kind).Loaded()) {
        ui_.Error("No DAT File of the current type was loaded. Load a DAT file first.");
        return false;
    }
    const FileData& table = Doc.Table(kind);
    // An imported table has a description for a name, not a path: it can only be saved somewhere new.
    if (IsImportDescription(table.FileName())) return SaveKindAs(kind);
    // For a default file, Yes overwrites it, No turns into a Save As, and Cancel or closing the
    // box saves nothing.
    if (table.FromDefault()) {
        Button answer = ui_.Message(MessageType::Confirmation,
                                    "Are you sure that you want to overwrite the default " +
                                        Quoted(DatFileName(kind) + ".dat") + " file?",
                                    ButtonYes | ButtonNo | ButtonCancel, ButtonCancel);
        if (answer == ButtonNo) return SaveKindAs(kind);
        if (answer != ButtonYes) return false;
    }
    return WriteTable(kind, table.FileName());
}

void Workspace::SaveAsExecute() { SaveKindAs(CurrentKind); }

bool Workspace::SaveKindAs(int kind) {
    if (kind < 0 || kind >= DatKindCount || !Doc.Table(kind).Loaded()) return false;
    FileDialogOptions dialog;
    dialog.InitialDir = LastFolder;
    dialog.FileName = DatFileName(kind) + ".dat";
    dialog.Filters = {{"DAT files (*.dat)", "*.dat"}, {"All Files (*.*)", "*.*"}};
    dialog.DefaultExtension = "dat";
    auto name = ui_.ChooseSaveFile(dialog);
    // A cancelled dialog saves nothing and returns false.
    return name && SaveKindTo(kind, *name);
}

void Workspace::FileSaveDialogCanClose(const std::string& name) { SaveKindTo(CurrentKind, name); }

bool Workspace::SaveKindTo(int kind, const std::string& name) {
    if (kind < 0 || kind >= DatKindCount) return false;
    // Letter case counts here: "X.DAT" is refused.
    std::string extension = ExtensionOf(name);
    if (!extension.empty() && extension != ".dat") {
        ui_.Error(UnsupportedTypeMessage);
        return false;
    }
    // A name without an extension gets one: "units" becomes "units.dat".
    std::string target = extension.empty() ? name + ".dat" : name;
    if (FileExists(target) &&
        ui_.Message(MessageType::Confirmation, "Are you sure you want to replace this DAT file?",
                    ButtonYes | ButtonNo, ButtonNo) != ButtonYes)
        return false;
    if (!WriteTable(kind, target)) return false;
    // Read back so the table's name and flags follow the new place; that is a save, not a step.
    OpenDatFileAs(target, false);
    return true;
}

bool Workspace::WriteTable(int kind, const std::string& path) {
    try {
        Doc.EditableTable(kind).WriteDatFile(path);
    } catch (const Error& e) {
        ui_.Error(e.what());
        return false;
    }
    // The table is marked saved only after the write has succeeded, so a failed write leaves it
    // modified.
    Doc.MarkSaved(kind);
    ui_.EditsChanged();
    ui_.Information(SavedMessage);
    return true;
}

void Workspace::ReloadDefaultExecute() {
    if (CurrentKind < 0 || CurrentKind >= DatKindCount) return;
    if (!ConfirmPlaceholderReload(CurrentKind)) return;
    OpenDatFile(DefaultDatPath(CurrentKind));
}

}  // namespace ostrel
