// The options dialog's commands, as far as the engine decides them: custom string tables and
// icons, the graphics archive, the links list and the file association.
#include "archives/Import.h"
#include "archives/Mpq.h"
#include "tools/DatAssociation.h"
#include "tools/OptionsRules.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

FileDialogOptions BrowseDialog(int file) {
    FileDialogOptions dialog;
    if (file == CustomIconsFile) {
        dialog.Filters = {{"GRP files (*.grp)", "*.grp"}};
    } else {
        // Only files of exactly that name are listed.
        const std::string name = CustomFileName(file);
        dialog.Filters = {{name, name}};
    }
    return dialog;
}

// The open dialog until `accept` takes a file or the person cancels.
bool ChooseUntilAccepted(Ui& ui, const FileDialogOptions& dialog, const std::function<bool(const std::string&)>& accept) {
    while (std::optional<std::string> path = ui.ChooseOpenFile(dialog))
        if (accept(*path)) return true;
    return false;
}

}  // namespace

std::string Workspace::DefaultCustomFilePath(int file) const { return ProgramFile("Default/" + CustomFileName(file)); }

bool Workspace::OptionsCustomFileLoad(int file) {
    return ChooseUntilAccepted(ui_, BrowseDialog(file), [this, file](const std::string& path) {
        return CustomFileChosen(file, path);
    });
}

bool Workspace::CustomFileChosen(int file, const std::string& path) {
    if (std::optional<std::string> refused = CustomFileChoiceError(file, path)) {
        ui_.Error(*refused);
        return false;
    }
    Doc.UseGameFile(file);
    LoadCustomFile(file, path);
    CustomFileReplaced(file);
    return true;
}

std::optional<std::string> Workspace::OptionsDefaultClick(int file, const std::string& boxText) {
    const std::string path = DefaultCustomFilePath(file);
    if (boxText == path) return std::nullopt;
    LoadCustomFile(file, path);
    // The icons' "Default" keeps the imported icons in use.
    if (file != CustomIconsFile) Doc.UseGameFile(file);
    CustomFileReplaced(file);
    return path;
}

bool Workspace::OptionsPathChange(int file, const std::string& text) {
    if (text.empty() || !FileExists(text)) return false;
    if (!LoadCustomFile(file, text, true)) return false;
    CustomFileReplaced(file);
    // A stat_txt typed by hand rebuilds the trees that may be named from it, whether or not custom
    // labels are on.
    if (file == TblStatTxt) RebuildTreesNamedFromStatTxt();
    return true;
}

void Workspace::SetUseCustomLabels(bool on) {
    Options.UseCustomLabels = on;
    RebuildTreesNamedFromStatTxt();
    ++ListFilesGeneration;  // the lists of units, weapons, upgrades and technologies change names too
}

void Workspace::RebuildTreesNamedFromStatTxt() {
    for (int k = 0; k < DatKindCount; ++k)
        if (HasCustomLabels(k)) RebuildTree[static_cast<size_t>(k)] = true;
}

bool Workspace::ExtGRPSourceLoadClick() {
    FileDialogOptions dialog;
    dialog.Filters = {{"MPQ archives (*.mpq)", "*.mpq"}};
    return ChooseUntilAccepted(ui_, dialog, [this](const std::string& path) { return GrpSourceChosen(path); });
}

bool Workspace::GrpSourceChosen(const std::string& path) {
    // A refused file leaves the archive in use as it was.
    std::string damaged;
    std::unique_ptr<MpqArchive> chosen = MpqArchive::Open(path, PriorityGrpArchive, &damaged);
    if (!chosen) {
        ui_.Error(damaged.empty() ? NotMpqMessage : DamagedArchiveMessage(path, damaged));
        return false;
    }
    GrpArchive = std::move(chosen);
    GrpArchiveName = path;
    return true;
}

bool Workspace::AddExternalProgExecute() {
    FileDialogOptions dialog;
    dialog.Filters = {{"All files", "*"}};
    return ChooseUntilAccepted(ui_, dialog, [this](const std::string& path) { return ExternalProgChosen(path); });
}

bool Workspace::ExternalProgChosen(const std::string& path) {
    if (!FileExists(path)) {
        ui_.Error(MissingLinkMessage);
        return false;
    }
    ExternalPrograms.push_back(path);
    return true;
}

bool Workspace::RemoveExternalProgram(int index) {
    if (index < 0 || static_cast<size_t>(index) >= ExternalPrograms.size()) return false;
    ExternalPrograms.erase(ExternalPrograms.begin() + index);
    return true;
}

bool Workspace::RemoveAllExternalPrograms() {
    if (ui_.Message(MessageType::Confirmation, RemoveAllLinksQuestion, ButtonYes | ButtonNo, ButtonNo) != ButtonYes)
        return false;
    ExternalPrograms.clear();
    return true;
}

void Workspace::LoadExternalProgramExecute(size_t index, LinkStarter& starter) {
    if (index >= ExternalPrograms.size()) return;
    const std::string& path = ExternalPrograms[index];
    switch (LinkStartFor(path)) {
        case LinkStart::Missing: ui_.Error(MissingLinkMessage); return;
        case LinkStart::Run:
            // A file marked executable that is no program (as on some shared drives) still opens.
            if (starter.Run(path, FolderOf(path)) || starter.Open(path)) return;
            break;
        case LinkStart::Open:
            if (starter.Open(path)) return;
            break;
    }
    ui_.Error(path + " could not be started.");
}

bool Workspace::AssociateDatExecute(const std::string& executable) {
    if (ui_.Message(MessageType::Confirmation, AssociateQuestion, ButtonYes | ButtonNo, ButtonNo) != ButtonYes)
        return false;
    try {
        AssociateDatFiles(executable);
    } catch (const Error& error) {
        ui_.Error(error.what());
        return false;
    } catch (const std::exception& error) {
        ui_.Error(error.what());
        return false;
    }
    ui_.Information(AssociatedMessage);
    return true;
}

void Workspace::CustomFileReplaced(int file) {
    if (file != CustomIconsFile) {
        StringTableReplaced(file);
        return;
    }
    // The icons are drawn when an entry is shown; their pages are marked as the string tables' are.
    for (int page : PagesUsingIcons()) RefillLists[static_cast<size_t>(page)] = true;
}

}  // namespace ostrel
