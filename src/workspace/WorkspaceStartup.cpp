// Start-up and shut-down of the main window, as far as the engine decides them.
#include <set>

#include "strings/ListFill.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/TempFiles.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr const char* NoDefaultFolder = "The default DAT directory not found.\n       Ostrel will terminate.";
constexpr const char* NoDataFolder = "The program Data directory not found.\n       Ostrel will terminate.";
constexpr const char* ExitQuestion = "Are you sure you want to exit Ostrel?";

}  // namespace

bool Workspace::FormCreate(StartupActions& actions) {
    bool endRequested = false;
    auto fail = [&](const std::string& message) {
        ui_.Error(message);
        ui_.RequestEnd();
        endRequested = true;
    };

    const bool hasDefault = DirectoryExists(ProgramFile("Default"));
    const bool hasData = DirectoryExists(ProgramFile("Data"));
    if (!hasDefault || !hasData) {
        if (!hasDefault) fail(NoDefaultFolder);
        if (!hasData) fail(NoDataFolder);
        return false;
    }

    ReadConfig();
    ReadConfigOptions();
    RemoveStaleTemporaryFiles();

    try {
        // These three may be missing, or too large to be what they are: the program then goes on
        // without hints, origins or FAQ.
        auto optionalLines = [this](const std::string& relative) {
            std::string path = ProgramFile(relative);
            if (!FileExists(path)) return Lines{};
            try {
                CheckFileSize(path, ListFileLimit);
            } catch (const Error& error) {
                ui_.Error(error.what());
                return Lines{};
            }
            return LoadLines(path, ListFileLimit);
        };
        Hints = optionalLines("Data/Hints.txt");
        Origins = optionalLines("Data/Origins.txt");
        Faq = optionalLines("Data/FAQ.txt");
        actions.LoadFAQ();

        for (int k = 0; k < DatKindCount; ++k) {
            const std::string name = DatFileName(k);
            const std::string listPath = ProgramFile("Data/" + name + ".txt");
            const std::string formatPath = ProgramFile("Formats/" + name + ".def");
            if (!FileExists(listPath)) {
                fail("Could not find a DAT entry list: " + listPath + ".\nOstrel will terminate.");
                continue;
            }
            if (!FileExists(formatPath)) {
                fail("Could not find a DAT format file: " + formatPath + ".\nOstrel will terminate.");
                continue;
            }
            const auto index = static_cast<size_t>(k);
            // An entry list too large to be one names no entry; the tree then shows their numbers.
            try {
                CheckFileSize(listPath, ListFileLimit);
                EntryLists[index] = LoadListFile(listPath);
            } catch (const Error& error) {
                ui_.Error(error.what());
            }
            FormatLines[index] = LoadLines(formatPath, FormatFileLimit);
            actions.ReadLabels();
            Doc.EditableTable(index).SetKind(k);
            Doc.EditableTable(index).ReadFormat(FormatLines[index], formatPath);
            OpenDatFile(ProgramFile("Default/" + name + ".dat"));
        }
    } catch (const Error& error) {
        // A file that is there but cannot be read, or a broken format: the tables after it would
        // stay empty, so the program does not go on.
        fail(error.what());
        return false;
    }

    actions.ReadBookmarks();
    if (!endRequested) OfferExtractDefaults();
    return !endRequested;
}

void Workspace::RemoveStaleTemporaryFiles() const {
    // Saves and exports killed half-way leave their temporary files beside what they wrote: in the
    // folders the person works in, which the history names.
    // Each folder is looked through once, however many files of the history lie in it.
    std::set<std::string> folders = {NativePath(LastFolder).lexically_normal().string()};
    for (const std::string& item : FileHistory.Items())
        folders.insert(NativePath(DirectoryExists(item) ? item : FolderOf(item)).lexically_normal().string());
    for (const std::string& folder : folders)
        if (!folder.empty() && DirectoryExists(folder)) RemoveStaleTemporariesIn(folder);
}

int Workspace::StartPage() const {
    return Options.StartEditor >= 0 && Options.StartEditor < DatKindCount ? Options.StartEditor : KindUnits;
}

bool Workspace::FormCloseQuery() {
    // Unsaved tables are asked about instead; nobody to ask throws them away, as closing always did.
    std::vector<int> modified = ModifiedKinds();
    if (!modified.empty()) return AskAboutUnsaved(modified, "Save the changes before Ostrel closes?", ButtonDiscard);
    if (!Options.ConfirmOnExit) return true;
    return ui_.Message(MessageType::Confirmation, ExitQuestion, ButtonOk | ButtonCancel, ButtonCancel) == ButtonOk;
}

void Workspace::FormClose() {
    SaveConfig();
    SaveConfigOptions();
    if (GameFound)
        for (MpqArchivePtr& archive : BaseArchives) archive.reset();
    Doc.CloseImportArchive();
    GrpArchive.reset();
}

}  // namespace ostrel
