#include <gtest/gtest.h>

#include "config/IniFile.h"
#include "session/SessionSettings.h"

namespace ostrel {
namespace {

constexpr SettingsPart AllParts[] = {SettingsPart::Start, SettingsPart::Options, SettingsPart::Bookmarks};

// A session in which every setting differs from what a new session has.
Session EverySettingChanged() {
    Session s;
    s.Options = {5, 0, false, false, false, false, true, false, true, false};
    s.FileHistory.Assign({"/mods/units.dat", "/mods"});
    s.EntryBookmarks.Add(KindWeapons, "[3] Gauss Rifle");
    s.EntryBookmarks.Add(KindUnits, "[0] Marine");
    for (int kind = 0; kind < DatKindCount; ++kind) s.EntryBookmarks.Add(kind, "[7] entry");
    s.Window = {1024, 700, WindowState::Normal};
    s.SortMode.fill(1);
    s.LastFolder = "/mods";
    s.GameDir = "/games/StarCraft";
    for (int k = 0; k < TblKindCount; ++k) s.StringTableFiles[static_cast<size_t>(k)] = "/mods/" + TblFileName(k) + ".tbl";
    s.IconsFile = "/mods/icons.grp";
    s.GrpArchiveName = "/mods/grp.mpq";
    s.ExternalPrograms = {"/usr/bin/gimp", "/usr/bin/true"};
    s.DefaultsOffered = true;
    return s;
}

IniFile Written(const Session& s) {
    IniFile ini;
    for (SettingsPart part : AllParts) WriteSettings(s, ini, part);
    return ini;
}

// Each declared setting, alone: what a changed session writes reads back into a new session that
// writes the same again; and at least one changed session writes it otherwise than a new one does.
// A setting whose reading or writing loses its value, or that nothing here changes, fails by its name.
TEST(SessionSettings, EverySettingReadsBackWhatItWrote) {
    Session maximized = EverySettingChanged();
    maximized.Window.State = WindowState::Maximized;
    const Session changedSessions[] = {EverySettingChanged(), maximized};
    for (const Setting& setting : SessionSettings()) {
        SCOPED_TRACE(setting.Section + "/" + setting.Key);
        IniFile fresh;
        setting.Write(Session{}, fresh);
        bool differs = false;
        for (const Session& changed : changedSessions) {
            IniFile written;
            setting.Write(changed, written);
            Session read;
            setting.Read(written, read);
            IniFile again;
            setting.Write(read, again);
            EXPECT_EQ(again.Text(), written.Text());
            EXPECT_TRUE(written.SectionExists(setting.Section));
            differs = differs || written.Text() != fresh.Text();
        }
        EXPECT_TRUE(differs);
    }
}

// The whole session through a file and back, every part, as a restart reads it.
TEST(SessionSettings, ASessionComesBackWhole) {
    const Session changed = EverySettingChanged();
    IniFile ini = IniFile::Parse(Written(changed).Text());
    Session read;
    for (SettingsPart part : AllParts) ReadSettings(ini, read, part);
    EXPECT_EQ(Written(read).Text(), Written(changed).Text());
    EXPECT_EQ(read.FileHistory.Items(), changed.FileHistory.Items());
    EXPECT_EQ(read.Window.Width, 1024);
    EXPECT_EQ(read.SortMode[KindUnits], 1);
    EXPECT_EQ(read.SortMode[KindFlingy], 0);  // only the kinds the View menu sorts are kept
    EXPECT_EQ(read.StringTableFiles, changed.StringTableFiles);
    EXPECT_EQ(read.ExternalPrograms, changed.ExternalPrograms);
    EXPECT_EQ(read.EntryBookmarks.Groups().size(), changed.EntryBookmarks.Groups().size());
}

// Each part reads and writes its own settings only: the start reads nothing of the options, and
// writing the bookmarks leaves the history alone.
TEST(SessionSettings, APartTouchesOnlyItsOwnSettings) {
    IniFile ini = Written(EverySettingChanged());
    Session start;
    ReadSettings(ini, start, SettingsPart::Start);
    EXPECT_EQ(start.LastFolder, "/mods");
    EXPECT_EQ(start.Options.StartEditor, 0);
    EXPECT_TRUE(start.ExternalPrograms.empty());
    EXPECT_EQ(start.EntryBookmarks.Find(KindUnits), nullptr);

    IniFile bookmarksOnly;
    WriteSettings(EverySettingChanged(), bookmarksOnly, SettingsPart::Bookmarks);
    EXPECT_FALSE(bookmarksOnly.SectionExists("Recently Used"));
    EXPECT_FALSE(bookmarksOnly.SectionExists("Options"));
    EXPECT_EQ(bookmarksOnly.Value("weapons Bookmarks", "Item1"), "[3] Gauss Rifle");
}

}  // namespace
}  // namespace ostrel
