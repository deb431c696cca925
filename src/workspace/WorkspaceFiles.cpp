// Opening files, folders and archives into the workspace, and saving the current table.
#include <filesystem>
#include <fstream>

#include "archives/Mpq.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr const char* UnsupportedTypeMessage = "Unsupported file type. Please choose a DAT or an MPQ file.";
constexpr const char* MissingTargetMessage = "Target file does not exist!";
constexpr const char* SavedMessage = "File saved succesfully.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool HasDatExtension(const std::string& path) { return ToLower(ExtensionOf(path)) == ".dat"; }

// The length of a file that can be opened for reading; nullopt when it cannot.
std::optional<uint64_t> ReadableFileSize(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    uint64_t size = std::filesystem::file_size(NativePath(path), ec);
    if (ec) return std::nullopt;
    return size;
}

// The folder of a path without its trailing separator.
std::string FolderWithoutSeparator(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!folder.empty()) folder.pop_back();
    return folder;
}

// A table imported from an archive is named "#<kind>.dat imported from: <archive>#", which is no file.
bool IsImportDescription(const std::string& fileName) {
    return fileName.size() >= 2 && fileName.front() == '#' && fileName.back() == '#';
}

}  // namespace

// ---- opening ----

void Workspace::OpenExecute() {
    FileDialogOptions dialog;
    dialog.InitialDir = LastFolder;
    dialog.Filters = {{"DAT and MPQ files (*.dat, *.mpq)", "*.dat;*.mpq"}, {"All Files (*.*)", "*.*"}};
    dialog.DefaultExtension = "dat";
    if (auto path = ui_.ChooseOpenFile(dialog)) OpenDialogCanClose(*path);
}

void Workspace::OpenDialogCanClose(const std::string& path) {
    if (IsMpqArchive(path)) {
        RememberOpened(path);
        ImportFromArchive(path);
        return;
    }
    if (!HasDatExtension(path)) {
        ui_.Error(UnsupportedTypeMessage);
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
    if (KindOfSize(*size) < 0) {
        ui_.Error(InvalidDatMessage(path));
        return;
    }
    RememberOpened(path);
    OpenDatFile(path);
}

void Workspace::OpenDirExecute() {
    std::optional<std::string> folder =
        Options.UseOldOpenDirectory
            ? ui_.ChooseFolderOldStyle("Select a directory with DAT files to load:", "")
            : ui_.ChooseFolder("Select a directory with DAT files to load from:", "");
    if (folder && !folder->empty()) OpenDatDirectory(*folder);
}

void Workspace::OpenDatDirectory(const std::string& folder) {
    if (!DirectoryExists(folder)) {
        ui_.Error("The : " + Quoted(folder) + " directory does not exist!");
        return;
    }
    std::string base = folder;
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
    AddToHistory(folder);
    for (int k = DatKindCount - 1; k >= 0; --k)
        if (!found[static_cast<size_t>(k)].empty()) OpenDatFile(found[static_cast<size_t>(k)]);
}

void Workspace::LoadHistoryItemExecute(size_t index) {
    if (index >= FileHistory.Size()) return;
    std::string path = FileHistory.Items()[index];  // a folder may add itself while opening
    if (OpenHistoryPath(path)) FileHistory.RemoveAt(index);
}

bool Workspace::OpenHistoryPath(const std::string& path) {
    if (ExtensionOf(path).empty()) {
        OpenDatDirectory(path);
        return false;
    }
    if (!FileExists(path)) {
        ui_.Error(MissingTargetMessage);
        return true;
    }
    if (HasDatExtension(path)) OpenDatFile(path);
    else if (IsMpqArchive(path)) ImportFromArchive(path);
    return false;
}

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

bool Workspace::OpenArchiveOrDatFile(const std::string& path) {
    const bool archive = IsMpqArchive(path);
    if (!archive && !HasDatExtension(path)) return false;
    RememberOpened(path);
    if (archive)
        ImportFromArchive(path);
    else
        OpenDatFile(path);
    return true;
}

void Workspace::RememberOpened(const std::string& path) {
    AddToHistory(path);
    LastFolder = FolderWithoutSeparator(path);
}

// ---- saving ----

void Workspace::SaveExecute() {
    if (CurrentKind < 0 || CurrentKind >= DatKindCount || !Tables[static_cast<size_t>(CurrentKind)].Loaded()) {
        ui_.Error("No DAT File of the current type was loaded. Load a DAT file first.");
        return;
    }
    const FileData& table = Tables[static_cast<size_t>(CurrentKind)];
    // An imported table has a description for a name, not a path: it can only be saved somewhere new.
    if (IsImportDescription(table.FileName())) {
        SaveAsExecute();
        return;
    }
    if (table.FromDefault()) {
        Button answer = ui_.Message(MessageType::Confirmation,
                                    "Are you sure that you want to overwrite the default " +
                                        Quoted(DatFileName(CurrentKind) + ".dat") + " file?",
                                    ButtonYes | ButtonNo | ButtonCancel, ButtonCancel);
        if (answer == ButtonNo) SaveAsExecute();
        if (answer != ButtonYes) return;
    }
    WriteCurrentTable(table.FileName());
}

void Workspace::SaveAsExecute() {
    if (CurrentKind < 0 || CurrentKind >= DatKindCount || !Tables[static_cast<size_t>(CurrentKind)].Loaded()) return;
    FileDialogOptions dialog;
    dialog.InitialDir = LastFolder;
    dialog.FileName = DatFileName(CurrentKind) + ".dat";
    dialog.Filters = {{"DAT files (*.dat)", "*.dat"}, {"All Files (*.*)", "*.*"}};
    dialog.DefaultExtension = "dat";
    if (auto name = ui_.ChooseSaveFile(dialog)) FileSaveDialogCanClose(*name);
}

void Workspace::FileSaveDialogCanClose(const std::string& name) {
    // Letter case counts here: "X.DAT" is refused.
    std::string extension = ExtensionOf(name);
    if (!extension.empty() && extension != ".dat") {
        ui_.Error(UnsupportedTypeMessage);
        return;
    }
    std::string target = extension.empty() ? name + ".dat" : name;
    if (FileExists(target) &&
        ui_.Message(MessageType::Confirmation, "Are you sure you want to replace this DAT file?",
                    ButtonYes | ButtonNo, ButtonNo) != ButtonYes)
        return;
    if (WriteCurrentTable(target)) OpenDatFile(target);
}

bool Workspace::WriteCurrentTable(const std::string& path) {
    try {
        Tables[static_cast<size_t>(CurrentKind)].WriteDatFile(path);
    } catch (const Error& e) {
        ui_.Error(e.what());
        return false;
    }
    ui_.Information(SavedMessage);
    return true;
}

void Workspace::ReloadDefaultExecute() {
    if (CurrentKind < 0 || CurrentKind >= DatKindCount) return;
    OpenDatFile(DefaultDatPath(CurrentKind));
}

}  // namespace ostrel
