/*
 * Declares every setting of the configuration file once, as a Setting holding its part, section,
 * key, a reader and a writer. ReadSettings and WriteSettings run the settings of one part in
 * declaration order. The Flag, Integer, Text and Path templates build both lambdas from one field
 * accessor, so each direction reaches the same member. A default Session gives the value for a
 * missing key. The list is built once on first use. Some settings transform their value: a
 * maximized window's size, unsupported sort modes, hand-edited history counts, and the end of
 * numbered bookmark and link lists.
 */
#include "session/SessionSettings.h"

#include <algorithm>

#include "config/ConfigPaths.h"

namespace ostrel {

namespace {

// These strings are the section names in the file. Changing one leaves the settings that a file
// already holds unread.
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
// Values match the sort modes listed in Session: 2 sorts by id, 4 by property.
constexpr int IdSortMode = 2;
constexpr int PropertySortMode = 4;

// What a bookmark section holds where its keys end.
constexpr const char* BookmarkEnd = "X";

// The key is the kind's editor name followed by " Editor".
std::string SortingKey(int kind) { return EditorName(kind) + " Editor"; }
std::string BookmarkSection(int kind) { return DatFileName(kind) + " Bookmarks"; }
// Numbered("File", 3) gives "File3"; numbered keys in the file start at 1.
std::string Numbered(const char* key, size_t number) { return key + std::to_string(number); }

// The values a setting missing from the file takes.
const Session& Fresh() {
    // Built on first call from the member initializers of Session and ProgramOptions. For example,
    // field(Fresh()) for ShowSplash is true.
    static const Session fresh;
    return fresh;
}

using Read = std::function<void(const IniFile&, Session&)>;
using Write = std::function<void(const Session&, IniFile&)>;

// A setting held in one field, reached through `field` (a function of the session giving a reference).
template <class Field>
Setting Flag(SettingsPart part, const char* section, const char* key, Field field) {
    // A missing key keeps the field's fresh default instead of a type's zero or false.
    return {part, section, key,
            [=](const IniFile& ini, Session& s) { field(s) = ini.ReadBool(section, key, field(Fresh())); },
            [=](const Session& s, IniFile& ini) { ini.WriteBool(section, key, field(s)); }};
}
template <class Field>
Setting Integer(SettingsPart part, const char* section, const char* key, Field field) {
    return {part, section, key,
            [=](const IniFile& ini, Session& s) { field(s) = ini.ReadInteger(section, key, field(Fresh())); },
            [=](const Session& s, IniFile& ini) { ini.WriteInteger(section, key, field(s)); }};
}
// A text kept as written.
template <class Field>
Setting Text(SettingsPart part, const char* section, const char* key, Field field) {
    // Unlike Flag and Integer, a missing key reads as an empty string, not as Fresh's value.
    return {part, section, key, [=](const IniFile& ini, Session& s) { field(s) = ini.ReadString(section, key, ""); },
            [=](const Session& s, IniFile& ini) { ini.WriteString(section, key, field(s)); }};
}
// A path, which may have been written on another system, read as a path of this one.
template <class Field>
Setting Path(SettingsPart part, const char* section, const char* key, Field field) {
    // Only the read converts through LocalConfigPath; the write stores the path as the session
    // holds it.
    return {part, section, key,
            [=](const IniFile& ini, Session& s) { field(s) = LocalConfigPath(ini.ReadString(section, key, "")); },
            [=](const Session& s, IniFile& ini) { ini.WriteString(section, key, field(s)); }};
}

// The accessors of the settings, so that one declaration serves both directions.
#define OSTREL_FIELD(member) [](auto& s) -> auto& { return s.member; }

void AddWindowSettings(std::vector<Setting>& out) {
    // A maximized window stores the designed size, so that it comes back whole when restored.
    auto sizeSetting = [](const char* key, int WindowGeometry::*size, int designed) {
        return Setting{SettingsPart::Start, SizeSection, key,
                       [=](const IniFile& ini, Session& s) {
                           // A missing key falls back to the size a fresh WindowGeometry has.
                           s.Window.*size = ini.ReadInteger(SizeSection, key, Fresh().Window.*size);
                       },
                       [=](const Session& s, IniFile& ini) {
                           bool maximized = s.Window.State == WindowState::Maximized;
                           // A window maximized at any size writes DesignedWidth or
                           // DesignedHeight; a normal window writes its present size.
                           ini.WriteInteger(SizeSection, key, maximized ? designed : s.Window.*size);
                       }};
    };
    out.push_back(sizeSetting("UserWidth", &WindowGeometry::Width, WindowGeometry::DesignedWidth));
    out.push_back(sizeSetting("UserHeight", &WindowGeometry::Height, WindowGeometry::DesignedHeight));
}

// Only the modes the View menu offers are kept; property sort needs a property that the file does
// not keep, and comes back as ID sort.
void AddSortingSettings(std::vector<Setting>& out) {
    // Only these four kinds get a key; the sort modes of other kinds are neither read nor written
    // here.
    for (int kind : SortedKinds) {
        auto index = static_cast<size_t>(kind);
        std::string key = SortingKey(kind);
        out.push_back({SettingsPart::Start, SortingSection, key,
                       [=](const IniFile& ini, Session& s) {
                           // A missing key reads as ID sort.
                           int mode = ini.ReadInteger(SortingSection, key, IdSortMode);
                           // 0, 1 and 2 are kept; any other value read, such as 4 or 7, becomes 2.
                           s.SortMode[index] = mode == 0 || mode == 1 || mode == IdSortMode ? mode : IdSortMode;
                       },
                       [=](const Session& s, IniFile& ini) {
                           int mode = s.SortMode[index];
                           // Property sort is stored as 2, so the next start sorts by id.
                           ini.WriteInteger(SortingSection, key, mode == PropertySortMode ? IdSortMode : mode);
                       }});
    }
}

Setting DefaultsOfferedSetting() {
    // Written only once the offer was made, so a file of an older version stays as it was.
    return {SettingsPart::Start, DefaultsSection, "ExtractOffered",
            [](const IniFile& ini, Session& s) { s.DefaultsOffered = ini.ReadBool(DefaultsSection, "ExtractOffered", false); },
            [](const Session& s, IniFile& ini) {
                if (s.DefaultsOffered) ini.WriteBool(DefaultsSection, "ExtractOffered", true);
            }};
}

Setting WindowStateSetting() {
    // A minimized window keeps the state stored before.
    return {SettingsPart::Start, OptionsSection, "Window",
            [](const IniFile& ini, Session& s) {
                // Only 1 reads as maximized; any other stored value, or a missing key, gives a
                // normal window.
                s.Window.State = ini.ReadInteger(OptionsSection, "Window", 0) == 1 ? WindowState::Maximized
                                                                                    : WindowState::Normal;
            },
            [](const Session& s, IniFile& ini) {
                // A minimized window writes nothing, so the key keeps whatever the file already
                // held.
                if (s.Window.State != WindowState::Minimized)
                    ini.WriteInteger(OptionsSection, "Window", s.Window.State == WindowState::Maximized ? 1 : 0);
            }};
}

Setting HistorySetting() {
    return {SettingsPart::Start, HistorySection, "History Items",
            [](const IniFile& ini, Session& s) {
                // A hand-edited count larger than the menu holds reads only what the menu can show.
                int count = std::clamp(ini.ReadInteger(HistorySection, "History Items", 0), 0, int(History::MaxItems));
                std::vector<std::string> items;
                for (int i = 1; i <= count; ++i)
                    items.push_back(LocalConfigPath(ini.ReadString(HistorySection, Numbered("File", i), "")));
                s.FileHistory.Assign(std::move(items));
            },
            [](const Session& s, IniFile& ini) {
                // Erased first so that keys of a longer earlier list go: with eight items before
                // and five now, File6 to File8 are removed.
                ini.EraseSection(HistorySection);
                const auto& items = s.FileHistory.Items();
                // The count includes items with empty captions, whose keys are skipped. The reader
                // still reads that many, getting an empty text for each missing key.
                ini.WriteInteger(HistorySection, "History Items", static_cast<int>(items.size()));
                // An item with an empty caption counts, but has no key.
                for (size_t i = 0; i < items.size(); ++i)
                    if (!items[i].empty()) ini.WriteString(HistorySection, Numbered("File", i + 1), items[i]);
            }};
}

void AddBookmarkSettings(std::vector<Setting>& out) {
    // One section per kind; "Item1" is only the key that the Setting names, since a kind has many
    // items.
    for (int kind = 0; kind < DatKindCount; ++kind) {
        std::string section = BookmarkSection(kind);
        out.push_back({SettingsPart::Bookmarks, section, "Item1",
                       [=](const IniFile& ini, Session& s) {
                           for (size_t i = 1;; ++i) {
                               // Reads Item1, Item2 and so on; a missing key returns the marker,
                               // which ends the list.
                               std::string caption = ini.ReadString(section, Numbered("Item", i), BookmarkEnd);
                               if (caption == BookmarkEnd) break;
                               // A caption without an entry id (a hand-edited file) points nowhere
                               // and is skipped.
                               s.EntryBookmarks.Add(kind, caption);
                           }
                       },
                       [=](const Session& s, IniFile& ini) {
                           // Erased and rewritten, so a kind with no bookmark group ends with no
                           // section at all.
                           ini.EraseSection(section);
                           const Bookmarks::Group* group = s.EntryBookmarks.Find(kind);
                           if (!group) return;
                           for (size_t i = 0; i < group->Captions.size(); ++i)
                               ini.WriteString(section, Numbered("Item", i + 1), group->Captions[i]);
                       }});
    }
}

void AddOptionSettings(std::vector<Setting>& out) {
    constexpr auto part = SettingsPart::Options;
    // StartEditor and ShowUnitSizePreview are integers and the rest are flags. Each falls back to
    // its initial value in ProgramOptions when missing.
    out.push_back(Integer(part, OptionsSection, "StartEditor", OSTREL_FIELD(Options.StartEditor)));
    out.push_back(Flag(part, OptionsSection, "ConfirmOnExit", OSTREL_FIELD(Options.ConfirmOnExit)));
    out.push_back(Flag(part, OptionsSection, "UseBackwardReporting", OSTREL_FIELD(Options.UseBackwardReporting)));
    out.push_back(Flag(part, OptionsSection, "ShowHints", OSTREL_FIELD(Options.ShowHints)));
    out.push_back(Flag(part, OptionsSection, "ShowSplash", OSTREL_FIELD(Options.ShowSplash)));
    out.push_back(Flag(part, OptionsSection, "UseCustomLabels", OSTREL_FIELD(Options.UseCustomLabels)));
    out.push_back(Integer(part, OptionsSection, "ShowUnitSizePreview", OSTREL_FIELD(Options.ShowUnitSizePreview)));
    out.push_back(Flag(part, OptionsSection, "CirclePreview", OSTREL_FIELD(Options.CirclePreview)));
    out.push_back(Flag(part, OptionsSection, "UseOldOpenDirectory", OSTREL_FIELD(Options.UseOldOpenDirectory)));
    out.push_back(Flag(part, OptionsSection, "LoadGRPFromMPQ", OSTREL_FIELD(Options.LoadGRPFromMPQ)));
}

void AddFileSettings(std::vector<Setting>& out) {
    constexpr auto part = SettingsPart::Options;
    // Kept as written: a relative path is relative to the program folder, which the reader knows.
    for (int k = 0; k < TblKindCount; ++k) {
        auto index = static_cast<size_t>(k);
        std::string key = TblFileName(k);
        out.push_back({part, FilesSection, key,
                       [=](const IniFile& ini, Session& s) {
                           // Read as written, with an empty text for a missing key.
                           s.StringTableFiles[index] = ini.ReadString(FilesSection, key, "");
                       },
                       [=](const Session& s, IniFile& ini) {
                           ini.WriteString(FilesSection, key, s.StringTableFiles[index]);
                       }});
    }
    // The icons file is kept as written, while the graphics archive's path is read as a path of
    // this system.
    out.push_back(Text(part, FilesSection, "Icons", OSTREL_FIELD(IconsFile)));
    out.push_back(Path(part, FilesSection, "GRPMPQ", OSTREL_FIELD(GrpArchiveName)));
}

Setting LinksSetting() {
    return {SettingsPart::Options, LinksSection, "Program1",
            [](const IniFile& ini, Session& s) {
                Lines links;
                // Without the section the list is empty. Otherwise it stops at the first empty or
                // missing ProgramN, so a gap ends the list.
                if (ini.SectionExists(LinksSection)) {
                    for (size_t i = 1;; ++i) {
                        std::string program = ini.ReadString(LinksSection, Numbered("Program", i), "");
                        if (program.empty()) break;
                        links.push_back(program);
                    }
                }
                s.ExternalPrograms = std::move(links);
            },
            [](const Session& s, IniFile& ini) {
                // Erased first so that programs past the new count do not remain in the file.
                ini.EraseSection(LinksSection);
                for (size_t i = 0; i < s.ExternalPrograms.size(); ++i)
                    ini.WriteString(LinksSection, Numbered("Program", i + 1), s.ExternalPrograms[i]);
            }};
}

// This order is the order in which settings of one part are read and written.
std::vector<Setting> DeclareSettings() {
    std::vector<Setting> settings;
    AddWindowSettings(settings);
    AddSortingSettings(settings);
    settings.push_back(Path(SettingsPart::Start, LastOpenedSection, "Folder", OSTREL_FIELD(LastFolder)));
    settings.push_back(Path(SettingsPart::Start, FilesSection, "SC", OSTREL_FIELD(GameDir)));
    settings.push_back(DefaultsOfferedSetting());
    settings.push_back(WindowStateSetting());
    settings.push_back(HistorySetting());
    AddBookmarkSettings(settings);
    AddOptionSettings(settings);
    AddFileSettings(settings);
    settings.push_back(LinksSetting());
    return settings;
}

#undef OSTREL_FIELD

}  // namespace

const std::vector<Setting>& SessionSettings() {
    // Built once on first call and never changed afterwards, so references to its settings stay
    // valid for the whole run.
    static const std::vector<Setting> settings = DeclareSettings();
    return settings;
}

void ReadSettings(const IniFile& ini, Session& session, SettingsPart part) {
    // Only settings of the given part run; calling once per part covers every declared setting.
    for (const Setting& setting : SessionSettings())
        if (setting.Part == part) setting.Read(ini, session);
}

void WriteSettings(const Session& session, IniFile& ini, SettingsPart part) {
    // The order of writes matches the order of reads, since both walk the same list.
    for (const Setting& setting : SessionSettings())
        if (setting.Part == part) setting.Write(session, ini);
}

}  // namespace ostrel
