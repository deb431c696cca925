// Reading and writing the configuration file Ostrel.ini.
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

#include "config/ConfigPaths.h"
#include "config/IniFile.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Paths.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr const char* HistorySection = "Recently Used";
constexpr const char* SizeSection = "UserSize";
constexpr const char* LastOpenedSection = "Last Opened";
constexpr const char* OptionsSection = "Options";
constexpr const char* SortingSection = "Sorting";
constexpr const char* FilesSection = "Files";
constexpr const char* LinksSection = "External Links";
constexpr const char* DefaultsSection = "Defaults";

// The kinds whose tree sorting is kept: units, weapons, upgrades, techdata.
constexpr std::array<int, 4> SortedKinds = {KindUnits, KindWeapons, KindUpgrades, KindTechdata};
constexpr int IdSortMode = 2;
constexpr int PropertySortMode = 4;

// What a bookmark section holds where its keys end.
constexpr const char* BookmarkEnd = "X";

std::string SortingKey(int kind) { return EditorName(kind) + " Editor"; }
std::string BookmarkSection(int kind) { return DatFileName(kind) + " Bookmarks"; }
std::string Numbered(const char* key, size_t number) { return key + std::to_string(number); }

// Only the modes the View menu offers; property sort needs a property that the file does not keep.
int ReadSortMode(const IniFile& ini, int kind) {
    int mode = ini.ReadInteger(SortingSection, SortingKey(kind), IdSortMode);
    return mode == 0 || mode == 1 || mode == IdSortMode ? mode : IdSortMode;
}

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
        IniFile ini = LoadIni(path, &ui_);

        // A hand-edited count larger than the menu holds reads only what the menu can show.
        int count = std::clamp(ini.ReadInteger(HistorySection, "History Items", 0), 0, int(History::MaxItems));
        std::vector<std::string> items;
        for (int i = 1; i <= count; ++i)
            items.push_back(LocalConfigPath(ini.ReadString(HistorySection, Numbered("File", i), "")));
        FileHistory.Assign(std::move(items));

        Window.Width = ini.ReadInteger(SizeSection, "UserWidth", Window.Width);
        Window.Height = ini.ReadInteger(SizeSection, "UserHeight", Window.Height);
        LastFolder = LocalConfigPath(ini.ReadString(LastOpenedSection, "Folder", ""));
        Window.State = ini.ReadInteger(OptionsSection, "Window", 0) == 1 ? WindowState::Maximized : WindowState::Normal;
        for (int kind : SortedKinds) SortMode[static_cast<size_t>(kind)] = ReadSortMode(ini, kind);
        configuredGameDir = LocalConfigPath(ini.ReadString(FilesSection, "SC", ""));
        DefaultsOffered = ini.ReadBool(DefaultsSection, "ExtractOffered", false);
    }
    // The configured folder when it exists, else the registry, else the person; then the base archives.
    FindGame(configuredGameDir, firstStart);
}

void Workspace::ReadConfigOptions() {
    IniFile ini = LoadIni(ConfigFileToRead(ConfigFilePath(), ProgramDir));

    const ProgramOptions defaults;
    auto readBool = [&ini](const char* key, bool fallback) { return ini.ReadBool(OptionsSection, key, fallback); };
    Options.StartEditor = ini.ReadInteger(OptionsSection, "StartEditor", defaults.StartEditor);
    Options.ConfirmOnExit = readBool("ConfirmOnExit", defaults.ConfirmOnExit);
    Options.UseBackwardReporting = readBool("UseBackwardReporting", defaults.UseBackwardReporting);
    Options.ShowHints = readBool("ShowHints", defaults.ShowHints);
    Options.ShowSplash = readBool("ShowSplash", defaults.ShowSplash);
    Options.UseCustomLabels = readBool("UseCustomLabels", defaults.UseCustomLabels);
    Options.ShowUnitSizePreview = ini.ReadInteger(OptionsSection, "ShowUnitSizePreview", defaults.ShowUnitSizePreview);
    Options.CirclePreview = readBool("CirclePreview", defaults.CirclePreview);
    Options.UseOldOpenDirectory = readBool("UseOldOpenDirectory", defaults.UseOldOpenDirectory);
    Options.LoadGRPFromMPQ = readBool("LoadGRPFromMPQ", defaults.LoadGRPFromMPQ);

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
    loadConfigured(CustomIconsFile, ini.ReadString(FilesSection, "Icons", ""), "Default/cmdicons.grp", GraphicLimit);
    for (int k = 0; k < TblKindCount; ++k) {
        std::string name = TblFileName(k);
        loadConfigured(k, ini.ReadString(FilesSection, name, ""), "Default/" + name + ".tbl",
                       StringTableLimit);
    }

    // A path that does not exist or does not open is ignored, and kept for the next run.
    GrpArchiveName = LocalConfigPath(ini.ReadString(FilesSection, "GRPMPQ", ""));
    OpenGrpArchive();

    Lines links;
    if (ini.SectionExists(LinksSection)) {
        for (size_t i = 1;; ++i) {
            std::string program = ini.ReadString(LinksSection, Numbered("Program", i), "");
            if (program.empty()) break;
            links.push_back(program);
        }
    }
    ExternalPrograms = std::move(links);
}

void Workspace::ReadBookmarks() {
    IniFile ini = LoadIni(ConfigFileToRead(ConfigFilePath(), ProgramDir));
    for (int kind = 0; kind < DatKindCount; ++kind) {
        for (size_t i = 1;; ++i) {
            std::string caption = ini.ReadString(BookmarkSection(kind), Numbered("Item", i), BookmarkEnd);
            if (caption == BookmarkEnd) break;
            // A caption without an entry id (a hand-edited file) points nowhere and is skipped.
            EntryBookmarks.Add(kind, caption);
        }
        MarkBookmarkImages(kind);
    }
}

void Workspace::SaveConfig() {
    auto failure = ChangeConfigFile(ConfigFilePath(), ProgramDir, [this](IniFile& ini) {
        bool maximized = Window.State == WindowState::Maximized;
        ini.WriteInteger(SizeSection, "UserWidth", maximized ? WindowGeometry::DesignedWidth : Window.Width);
        ini.WriteInteger(SizeSection, "UserHeight", maximized ? WindowGeometry::DesignedHeight : Window.Height);

        for (int kind : SortedKinds) {
            int mode = SortMode[static_cast<size_t>(kind)];
            ini.WriteInteger(SortingSection, SortingKey(kind), mode == PropertySortMode ? IdSortMode : mode);
        }

        ini.WriteString(LastOpenedSection, "Folder", LastFolder);
        ini.WriteString(FilesSection, "SC", GameDir);
        if (DefaultsOffered) ini.WriteBool(DefaultsSection, "ExtractOffered", true);
        // A minimized window keeps the state stored before.
        if (Window.State != WindowState::Minimized) ini.WriteInteger(OptionsSection, "Window", maximized ? 1 : 0);

        ini.EraseSection(HistorySection);
        const auto& items = FileHistory.Items();
        ini.WriteInteger(HistorySection, "History Items", static_cast<int>(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i].empty()) ini.WriteString(HistorySection, Numbered("File", i + 1), items[i]);

        for (int kind = 0; kind < DatKindCount; ++kind) {
            ini.EraseSection(BookmarkSection(kind));
            const Bookmarks::Group* group = EntryBookmarks.Find(kind);
            if (!group) continue;
            for (size_t i = 0; i < group->Captions.size(); ++i)
                ini.WriteString(BookmarkSection(kind), Numbered("Item", i + 1), group->Captions[i]);
        }
    });
    ReportWriteFailure(failure, ui_, configWriteReported_);
}

void Workspace::SaveConfigOptions() {
    auto failure = ChangeConfigFile(ConfigFilePath(), ProgramDir, [this](IniFile& ini) {
        ini.WriteInteger(OptionsSection, "StartEditor", Options.StartEditor);
        ini.WriteBool(OptionsSection, "ConfirmOnExit", Options.ConfirmOnExit);
        ini.WriteBool(OptionsSection, "UseBackwardReporting", Options.UseBackwardReporting);
        ini.WriteBool(OptionsSection, "ShowHints", Options.ShowHints);
        ini.WriteBool(OptionsSection, "ShowSplash", Options.ShowSplash);
        ini.WriteBool(OptionsSection, "UseCustomLabels", Options.UseCustomLabels);
        ini.WriteInteger(OptionsSection, "ShowUnitSizePreview", Options.ShowUnitSizePreview);
        ini.WriteBool(OptionsSection, "CirclePreview", Options.CirclePreview);
        ini.WriteBool(OptionsSection, "UseOldOpenDirectory", Options.UseOldOpenDirectory);
        ini.WriteBool(OptionsSection, "LoadGRPFromMPQ", Options.LoadGRPFromMPQ);

        for (int k = 0; k < TblKindCount; ++k) {
            std::string name = TblFileName(k);
            const std::string& path = Doc.GameTbl(k).Name;
            // The default tables are kept relative, so the program folder can move.
            std::string relative = RelativeConfigPath(path, ProgramDir);
            bool isDefault = EqualsNoCase(NormalizeSeparators(relative), NormalizeSeparators("Default/" + name + ".tbl"));
            ini.WriteString(FilesSection, name, isDefault ? relative : path);
        }
        ini.WriteString(FilesSection, "Icons", RelativeConfigPath(Doc.GameIcons().Name, ProgramDir));
        ini.WriteString(FilesSection, "GRPMPQ", GrpArchiveName);

        ini.EraseSection(LinksSection);
        for (size_t i = 0; i < ExternalPrograms.size(); ++i)
            ini.WriteString(LinksSection, Numbered("Program", i + 1), ExternalPrograms[i]);
    });
    ReportWriteFailure(failure, ui_, configWriteReported_);
}

}  // namespace ostrel
