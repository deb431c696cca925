// Reading and writing the configuration file Ostrel.ini.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "config/ConfigPaths.h"
#include "config/IniFile.h"
#include "session/SessionSettings.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// The file's content, or an empty file when there is none or it cannot be read.
IniFile LoadIni(const std::string& path, Ui* reportTo = nullptr) {
    if (!FileExists(path)) return {};
    try {
        return IniFile::Load(path);
    } catch (const Error& error) {
        if (reportTo) reportTo->Error(error.what());
        return {};
    }
}

// Changes the configuration file: what it holds now, changed, written back whole. Returns the
// reason when it cannot be written; the old file then stays as it was.
std::optional<std::string> ChangeConfigFile(const std::string& path, const std::string& programDir,
                                            const std::function<void(IniFile&)>& change) {
    // A file that is there but cannot be read is never replaced by one made of defaults: it holds
    // the person's history, bookmarks, links and game folder.
    IniFile ini;
    std::string source = ConfigFileToRead(path, programDir);
    if (FileExists(source)) {
        try {
            ini = IniFile::Load(source);
        } catch (const Error& error) {
            return error.what();
        }
    }
    change(ini);
    try {
        std::error_code ignored;
        std::filesystem::create_directories(NativePath(FolderOf(path)), ignored);
        ini.Save(path);
    } catch (const Error& error) {
        return error.what();
    }
    return std::nullopt;
}

// Saving runs twice at exit; one message is enough.
void ReportWriteFailure(const std::optional<std::string>& failure, Ui& ui, bool& reported) {
    if (!failure) return;
    if (!reported) ui.Error("Ostrel could not save its settings.\n" + *failure);
    reported = true;
}

}  // namespace

std::string Workspace::ConfigFilePath() const {
    return ChooseConfigFile(ProgramDir, FolderWritable(ProgramDir), UserConfigFolder());
}

void Workspace::ReadConfig() {
    std::string path = ConfigFileToRead(ConfigFilePath(), ProgramDir);
    std::string configuredGameDir;
    const bool firstStart = !FileExists(path);
    if (firstStart) {
        ui_.Information(
            "The \"Ostrel.ini\" config file was not found. Ostrel will use the default options and generate a "
            "config file on exit.");
        FileHistory.Clear();
    } else {
        // The configured game folder counts only where it holds the game: the search decides.
        const std::string gameDirBefore = GameDir;
        ReadSettings(LoadIni(path, &ui_), *this, SettingsPart::Start);
        configuredGameDir = std::exchange(GameDir, gameDirBefore);
    }
    // The configured folder when it exists, else the registry, else the person; then the base archives.
    FindGame(configuredGameDir, firstStart);
}

void Workspace::ReadConfigOptions() {
    IniFile ini = LoadIni(ConfigFileToRead(ConfigFilePath(), ProgramDir));

    ReadSettings(ini, *this, SettingsPart::Options);

    // Without the game there is nothing to draw the previews from.
    if (!GameFound) {
        Options.CirclePreview = false;
        if (Options.ShowUnitSizePreview == 2) Options.ShowUnitSizePreview = 1;
    }

    // A file named in the configuration (relative to the program folder when relative), or the
    // default file when it is not there or too large to be what it is named as.
    auto loadConfigured = [this](int file, const std::string& value, const std::string& defaultRelative,
                                 const FileLimit& limit) {
        std::string path = LocalConfigPath(value, ProgramDir);
        if (value.empty() || !FileExists(path)) {
            if (!value.empty()) ui_.Information(value + " was not found. Ostrel will try to use the default file.");
            path = ProgramFile(defaultRelative);
        } else {
            try {
                CheckFileSize(path, limit);
            } catch (const Error& error) {
                ui_.Error(std::string(error.what()) + " Ostrel will use the default file.");
                path = ProgramFile(defaultRelative);
            }
        }
        LoadCustomFile(file, path);
    };
    loadConfigured(CustomIconsFile, IconsFile, "Default/cmdicons.grp", GraphicLimit);
    for (int k = 0; k < TblKindCount; ++k) {
        const auto index = static_cast<size_t>(k);
        loadConfigured(k, StringTableFiles[index], "Default/" + TblFileName(k) + ".tbl", StringTableLimit);
    }

    // A path that does not exist or does not open is ignored, and kept for the next run.
    OpenGrpArchive();
}

void Workspace::ReadBookmarks() {
    ReadSettings(LoadIni(ConfigFileToRead(ConfigFilePath(), ProgramDir)), *this, SettingsPart::Bookmarks);
    for (int kind = 0; kind < DatKindCount; ++kind) MarkBookmarkImages(kind);
}

void Workspace::SaveConfig() {
    auto failure = ChangeConfigFile(ConfigFilePath(), ProgramDir, [this](IniFile& ini) {
        WriteSettings(*this, ini, SettingsPart::Start);
        WriteSettings(*this, ini, SettingsPart::Bookmarks);
    });
    ReportWriteFailure(failure, ui_, configWriteReported_);
}

void Workspace::SaveConfigOptions() {
    // The files in use, as the configuration keeps them: the defaults relative, so the program
    // folder can move.
    for (int k = 0; k < TblKindCount; ++k) {
        const auto index = static_cast<size_t>(k);
        const std::string& path = Doc.GameTbl(k).Name;
        std::string relative = RelativeConfigPath(path, ProgramDir);
        bool isDefault = EqualsNoCase(NormalizeSeparators(relative),
                                      NormalizeSeparators("Default/" + TblFileName(k) + ".tbl"));
        StringTableFiles[index] = isDefault ? relative : path;
    }
    IconsFile = RelativeConfigPath(Doc.GameIcons().Name, ProgramDir);
    auto failure = ChangeConfigFile(ConfigFilePath(), ProgramDir,
                                    [this](IniFile& ini) { WriteSettings(*this, ini, SettingsPart::Options); });
    ReportWriteFailure(failure, ui_, configWriteReported_);
}

}  // namespace ostrel
