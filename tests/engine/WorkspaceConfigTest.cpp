/*
 * Tests how Workspace reads and writes its INI configuration: the start sequence ReadConfig,
 * ReadConfigOptions, ReadBookmarks and the exit sequence SaveConfig, SaveConfigOptions, often as a
 * round trip from one run to a fresh Workspace over the same folders. The fixture builds a program
 * folder holding default string tables and icons, and points XDG_CONFIG_HOME and WINEPREFIX into a
 * second temporary folder. ScriptedUi records every message shown and hands out scripted button
 * answers, so tests compare message texts, types and counts. Cases cover defaults, clamping of
 * hand-edited values, files written on Windows, the user folder fallback, write failures and
 * keeping the layout of an existing file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/ConfigPaths.h"
#include "config/IniFile.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/MemoryLimit.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "util/FileIo.h"
#include "util/Text.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

// The three start-up texts a missing file produces, compared verbatim, in this order, against what
// ScriptedUi recorded.
constexpr const char* MissingMessage =
    "The \"Ostrel.ini\" config file was not found. Ostrel will use the default options and generate a config "
    "file on exit.";
constexpr const char* GameQuestion =
    "Ostrel could not find information about an installation of Starcraft in the config file and the registry. "
    "Would you like to find the StarCraft directory yourself?";
constexpr const char* NoGameMessage =
    "Ostrel could not find an installation of Starcraft on this computer.GRP previews will be disabled.";

// A program folder with the default string tables and icons, and a user folder and Wine prefix of
// its own, so nothing outside the test is read or written.
class Config : public testing::Test {
protected:
    // Each default file holds "default <name>", so a test can tell from the loaded bytes whether
    // the default or a configured file was used.
    Config() {
        for (const char* name : {"stat_txt", "images", "portdata", "sfxdata", "mapdata"})
            folder.Write(std::string("Default/") + name + ".tbl", std::string("default ") + name);
        folder.Write("Default/cmdicons.grp", "default icons");
    }

    // The fixture's program folder is writable, so the configuration file lives there; an
    // unwritable program folder moves it to the user folder.
    std::string IniPath() const { return folder.File("Ostrel.ini"); }
    // A game folder that exists, as the "SC" line of section "Files".
    // A folder that holds the game (its program is enough).
    std::string GameFolder() const {
        // An empty program file is enough for the folder to count as a game folder; the returned
        // path ends in a slash and comes back unchanged in GameDir.
        folder.Write("StarCraft/StarCraft.exe", "");
        return folder.File("StarCraft/");
    }
    std::string GameLine() const { return "SC=" + GameFolder() + "\n"; }
    void WriteIni(const std::string& text) const { folder.Write("Ostrel.ini", text); }
    // Reloads from disk on every call, so each check sees the latest save.
    IniFile Written() const { return IniFile::Load(IniPath()); }

    // A fresh run over the same folders: read at start as the main window does.
    std::unique_ptr<Workspace> Start(test::ScriptedUi& runUi) const {
        // The three reads in a fixed order; Close below runs both saves, which write into one
        // file, as the first-run test shows by finding sections from each.
        auto run = std::make_unique<Workspace>(runUi, folder.Path());
        run->ReadConfig();
        run->ReadConfigOptions();
        run->ReadBookmarks();
        return run;
    }
    void Close(Workspace& run) const {
        run.SaveConfig();
        run.SaveConfigOptions();
    }

    // outside is declared before xdg and wine because their initialisers call outside.File, and
    // members are built in declaration order.
    test::TempDir outside;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", outside.File("config")};
    test::ScopedEnv wine{"WINEPREFIX", outside.File("wine")};
    test::ProgramFolderFixture folder;
    test::ScriptedUi ui;
    // Built last, after folder and ui, which it takes.
    Workspace ws{ui, folder.Path()};
};

TEST_F(Config, AMissingFileSaysSoAndEveryValueTakesItsDefault) {
    ws.ReadConfig();
    ws.ReadConfigOptions();
    // The game search follows, without a game folder to start from.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{MissingMessage, GameQuestion, NoGameMessage}));
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    EXPECT_FALSE(ws.GameFound);
    EXPECT_TRUE(ws.FileHistory.Empty());
    EXPECT_EQ(ws.Window.Width, 800);
    EXPECT_EQ(ws.Window.Height, 580);
    EXPECT_EQ(ws.Window.State, WindowState::Normal);
    // Sort mode 2 is the default for every kind.
    for (int mode : ws.SortMode) EXPECT_EQ(mode, 2);
    EXPECT_EQ(ws.Options.StartEditor, 0);
    EXPECT_TRUE(ws.Options.ShowHints);
    EXPECT_TRUE(ws.Options.ConfirmOnExit);
    EXPECT_TRUE(ws.Options.ShowSplash);
    EXPECT_TRUE(ws.Options.UseBackwardReporting);
    EXPECT_FALSE(ws.Options.UseCustomLabels);
    EXPECT_FALSE(ws.Options.UseOldOpenDirectory);
    EXPECT_TRUE(ws.Options.LoadGRPFromMPQ);
    // The game was not found: no previews drawn from it.
    EXPECT_FALSE(ws.Options.CirclePreview);
    EXPECT_EQ(ws.Options.ShowUnitSizePreview, 1);
    EXPECT_EQ(std::string(ws.Doc.GameIcons().Data.begin(), ws.Doc.GameIcons().Data.end()), "default icons");
    EXPECT_EQ(std::string(ws.Doc.GameTbl(TblImages).Data.begin(), ws.Doc.GameTbl(TblImages).Data.end()), "default images");
    EXPECT_TRUE(ws.ExternalPrograms.empty());
    // Reading never creates the file; only a save does.
    EXPECT_FALSE(FileExists(IniPath()));  // nothing is written before the end
}

TEST_F(Config, SettingsOfOneRunAreThereInTheNext) {
    std::string game = GameFolder();
    std::string mods = folder.MakeDir("mods");
    folder.Write("mods/stat_txt.tbl", "modded");
    WriteIni("[Files]\nSC=" + game + "\nstat_txt=" + mods + "stat_txt.tbl\n");
    auto first = Start(ui);
    // The history puts the newest item first, so the next run lists mods before mods +
    // "units.dat".
    first->FileHistory.Add(mods + "units.dat");
    first->FileHistory.Add(mods);
    first->Window = {1024, 700, WindowState::Normal};
    first->LastFolder = mods;
    first->SortMode[KindUnits] = 0;
    first->SortMode[KindWeapons] = 1;
    first->Options.StartEditor = 4;
    first->Options.ShowHints = false;
    first->Options.CirclePreview = true;
    first->Options.ShowUnitSizePreview = 2;
    first->ExternalPrograms = {"/usr/bin/gimp", "C:\\Tools\\PyMS.exe"};
    first->GrpArchiveName = mods + "grp.mpq";
    first->EntryBookmarks.Add(KindWeapons, "[3] Gauss Rifle");
    first->EntryBookmarks.Add(KindUnits, "[0] Marine");
    Close(*first);

    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    // The streamed text is only evaluated when the expectation fails, that is when a message
    // exists, so messages[0] is then in range.
    EXPECT_TRUE(nextUi.messages.empty()) << nextUi.messages[0].text;
    EXPECT_EQ(next->FileHistory.Items(), (std::vector<std::string>{mods, mods + "units.dat"}));
    EXPECT_EQ(next->Window.Width, 1024);
    EXPECT_EQ(next->Window.Height, 700);
    EXPECT_EQ(next->LastFolder, mods);
    EXPECT_EQ(next->SortMode[KindUnits], 0);
    EXPECT_EQ(next->SortMode[KindWeapons], 1);
    // Upgrades was never changed and comes back at the default 2.
    EXPECT_EQ(next->SortMode[KindUpgrades], 2);
    EXPECT_EQ(next->GameDir, game);
    EXPECT_TRUE(next->GameFound);
    EXPECT_EQ(next->Options.StartEditor, 4);
    EXPECT_FALSE(next->Options.ShowHints);
    EXPECT_TRUE(next->Options.CirclePreview);
    EXPECT_EQ(next->Options.ShowUnitSizePreview, 2);
    EXPECT_EQ(next->Doc.GameTbl(TblStatTxt).Name, mods + "stat_txt.tbl");
    EXPECT_EQ(next->ExternalPrograms, (Lines{"/usr/bin/gimp", "C:\\Tools\\PyMS.exe"}));
    EXPECT_EQ(next->GrpArchiveName, mods + "grp.mpq");
    // After a restart the submenus stand in kind order.
    ASSERT_EQ(next->EntryBookmarks.Groups().size(), 2u);
    EXPECT_EQ(next->EntryBookmarks.Groups()[0].Kind, KindUnits);
    EXPECT_EQ(next->EntryBookmarks.Groups()[1].Captions, std::vector<std::string>{"[3] Gauss Rifle"});
}

TEST_F(Config, TheWrittenFileHasTheKnownSectionsAndKeys) {
    std::string game = GameFolder();
    WriteIni("[Files]\nSC=" + game + "\n");
    auto run = Start(ui);
    run->FileHistory.Add("/a.dat");
    run->EntryBookmarks.Add(KindOrders, "[5] Move");
    Close(*run);
    IniFile ini = Written();
    // Untouched values are written too: the window width gives 800.
    EXPECT_EQ(ini.Value("UserSize", "UserWidth"), "800");
    EXPECT_EQ(ini.Value("Sorting", "Technologies Editor"), "2");
    EXPECT_EQ(ini.Value("Recently Used", "History Items"), "1");
    EXPECT_EQ(ini.Value("Recently Used", "File1"), "/a.dat");
    // A bookmark section is named after the kind's lower-case name plus " Bookmarks", with keys
    // Item1, Item2 and so on.
    EXPECT_EQ(ini.Value("orders Bookmarks", "Item1"), "[5] Move");
    EXPECT_EQ(ini.Value("Options", "Window"), "0");
    EXPECT_EQ(ini.Value("Options", "ShowSplash"), "1");
    EXPECT_EQ(ini.Value("Files", "SC"), game);
    // Default files are written relative to the program folder.
    EXPECT_EQ(ini.Value("Files", "stat_txt"), "Default/stat_txt.tbl");
    EXPECT_EQ(ini.Value("Files", "Icons"), "Default/cmdicons.grp");
    // GRPMPQ is written even when empty, while sections with no links or bookmarks are left out
    // entirely.
    EXPECT_EQ(ini.Value("Files", "GRPMPQ"), "");
    EXPECT_FALSE(ini.SectionExists("External Links"));
    EXPECT_FALSE(ini.SectionExists("units Bookmarks"));
    std::string text = ini.Text();
    // The bytes on disk equal IniFile's own text, which ends lines with CRLF.
    Bytes bytes = ReadWholeFile(IniPath());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

TEST_F(Config, MaximizedStoresTheDesignedSizeAndComesBackMaximized) {
    // A maximized window saves the designed 800 by 580 rather than its current size, with
    // Window=1; the next run restores it maximized at that size.
    ws.Window = {1600, 1000, WindowState::Maximized};
    ws.SaveConfig();
    EXPECT_EQ(Written().Value("UserSize", "UserWidth"), "800");
    EXPECT_EQ(Written().Value("UserSize", "UserHeight"), "580");
    EXPECT_EQ(Written().Value("Options", "Window"), "1");
    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    EXPECT_EQ(next->Window.State, WindowState::Maximized);
    EXPECT_EQ(next->Window.Width, 800);
    EXPECT_EQ(next->Window.Height, 580);
}

TEST_F(Config, MinimizedLeavesTheStoredStateAsItWas) {
    // For each stored state, a minimized window leaves the Window key as it was while the size is
    // still written from the current 900 by 600, so SaveConfig merges into the existing file.
    for (const char* stored : {"0", "1"}) {
        WriteIni(std::string("[Options]\nWindow=") + stored + "\n");
        ws.Window = {900, 600, WindowState::Minimized};
        ws.SaveConfig();
        EXPECT_EQ(Written().Value("Options", "Window"), stored);
        EXPECT_EQ(Written().Value("UserSize", "UserWidth"), "900");
    }
}

TEST_F(Config, WindowStateOtherThanOneIsNormal) {
    // Only 1 reads as maximized; 2 falls back to normal.
    WriteIni("[Options]\nWindow=2\n");
    ws.ReadConfig();
    EXPECT_EQ(ws.Window.State, WindowState::Normal);
}

TEST_F(Config, PropertySortComesBackAsIdSortAndUnknownModesReadAsIdSort) {
    // Mode 4 is saved as 2 while 1 stays 1; on reading, 4, 3 and the non-number "abc" all become 2
    // and 0 stays 0.
    ws.SortMode[KindUnits] = 4;
    ws.SortMode[KindTechdata] = 1;
    ws.SaveConfig();
    EXPECT_EQ(Written().Value("Sorting", "Units Editor"), "2");
    EXPECT_EQ(Written().Value("Sorting", "Technologies Editor"), "1");

    WriteIni("[Sorting]\nUnits Editor=4\nWeapons Editor=3\nUpgrades Editor=abc\nTechnologies Editor=0\n");
    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    EXPECT_EQ(next->SortMode[KindUnits], 2);
    EXPECT_EQ(next->SortMode[KindWeapons], 2);
    EXPECT_EQ(next->SortMode[KindUpgrades], 2);
    EXPECT_EQ(next->SortMode[KindTechdata], 0);
}

TEST_F(Config, HistoryItemsWithEmptyCaptionsCountButWriteNoKey) {
    // The empty caption still counts in History Items (3) but gets no File2 key; reading restores
    // an empty item in that slot.
    ws.FileHistory.Assign({"/a.dat", "", "/c.dat"});
    ws.SaveConfig();
    IniFile ini = Written();
    EXPECT_EQ(ini.Value("Recently Used", "History Items"), "3");
    EXPECT_EQ(ini.Keys("Recently Used"), (std::vector<std::string>{"History Items", "File1", "File3"}));
    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    EXPECT_EQ(next->FileHistory.Items(), (std::vector<std::string>{"/a.dat", "", "/c.dat"}));
}

TEST_F(Config, AnEmptyHistoryIsWrittenAsZeroItems) {
    // Clearing the history drops the old File1 and File2 keys on save, leaving a count of 0.
    WriteIni("[Recently Used]\nHistory Items=2\nFile1=/a\nFile2=/b\n");
    ws.ReadConfig();
    ws.ClearHistoryExecute();
    ws.SaveConfig();
    EXPECT_EQ(Written().Keys("Recently Used"), std::vector<std::string>{"History Items"});
    EXPECT_EQ(Written().Value("Recently Used", "History Items"), "0");
}

TEST_F(Config, AHugeHandEditedHistoryCountReadsAtMostTen) {
    // Twelve File keys under a count of two billion: the reader stops at ten, keeping File1
    // through File10.
    std::string text = "[Recently Used]\nHistory Items=2000000000\n";
    for (int i = 1; i <= 12; ++i) text += "File" + std::to_string(i) + "=/f" + std::to_string(i) + "\n";
    WriteIni(text);
    ws.ReadConfig();
    ASSERT_EQ(ws.FileHistory.Size(), 10u);
    EXPECT_EQ(ws.FileHistory.Items().front(), "/f1");
    EXPECT_EQ(ws.FileHistory.Items().back(), "/f10");

    // A negative count reads no items; a fresh Workspace is used because ws already holds ten.
    WriteIni("[Recently Used]\nHistory Items=-4\nFile1=/f1\n");
    test::ScriptedUi nextUi;
    Workspace next(nextUi, folder.Path());
    next.ReadConfig();
    EXPECT_TRUE(next.FileHistory.Empty());
}

TEST_F(Config, WithoutTheGamePreviewsFromItAreSwitchedOffAndWrittenSo) {
    // SC names a folder that does not exist, so GameFound is false and the preview values are
    // lowered before saving: CirclePreview 1 becomes 0, ShowUnitSizePreview 2 becomes 1, and SC is
    // written empty.
    WriteIni("[Options]\nCirclePreview=1\nShowUnitSizePreview=2\n[Files]\nSC=" + folder.File("gone") + "\n");
    auto run = Start(ui);
    EXPECT_FALSE(run->GameFound);
    Close(*run);
    EXPECT_EQ(Written().Value("Options", "CirclePreview"), "0");
    EXPECT_EQ(Written().Value("Options", "ShowUnitSizePreview"), "1");
    EXPECT_EQ(Written().Value("Files", "SC"), "") << "written also when empty";

    // Without the game, ShowUnitSizePreview 0 stays 0; only the 2 above was lowered.
    WriteIni("[Options]\nShowUnitSizePreview=0\n");
    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    EXPECT_EQ(next->Options.ShowUnitSizePreview, 0);
}

TEST_F(Config, AConfiguredFileThatIsGoneFallsBackToTheDefaultWithAMessage) {
    folder.Write("mods/icons.grp", "mod icons");
    // Icons uses backslashes and a path relative to the program folder; stat_txt names a missing
    // file and draws the single information message; the empty images value adds no message.
    WriteIni("[Files]\nIcons=mods\\icons.grp\nstat_txt=gone\\stat_txt.tbl\nimages=\n" + GameLine());
    ws.ReadConfig();
    ws.ReadConfigOptions();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"gone\\stat_txt.tbl was not found. Ostrel will try to use the "
                                                   "default file."});
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    EXPECT_EQ(std::string(ws.Doc.GameIcons().Data.begin(), ws.Doc.GameIcons().Data.end()), "mod icons");
    EXPECT_EQ(ws.Doc.GameIcons().Name, folder.File("mods/icons.grp"));
    EXPECT_EQ(std::string(ws.Doc.GameTbl(TblStatTxt).Data.begin(), ws.Doc.GameTbl(TblStatTxt).Data.end()), "default stat_txt");
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Name, folder.File("Default/stat_txt.tbl"));
}

TEST_F(Config, AConfiguredFileTooLargeForItsKindIsRefusedAndTheDefaultUsed) {
    // Once, a 4 GB table named here ended the program at its start.
    const std::string huge = test::WriteSparseFile(folder.File("mods/stat_txt.tbl"), 4ull << 30);
    const std::string icons = test::WriteSparseFile(folder.File("mods/icons.grp"), 17u << 20);
    WriteIni("[Files]\nstat_txt=mods/stat_txt.tbl\nIcons=mods/icons.grp\n" + GameLine());
    ws.ReadConfig();
    ws.ReadConfigOptions();
    // The icon message comes before the table message although the ini lists stat_txt first; both
    // files fall back to their defaults.
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  icons + " is too large for a GRP graphic: it has 17825792 bytes, the limit is 16 MB. Ostrel will use "
                          "the default file.",
                  huge + " is too large for a string table: it has 4294967296 bytes, the limit is 1 MB. Ostrel will "
                         "use the default file."}));
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(std::string(ws.Doc.GameTbl(TblStatTxt).Data.begin(), ws.Doc.GameTbl(TblStatTxt).Data.end()), "default stat_txt");
    EXPECT_EQ(std::string(ws.Doc.GameIcons().Data.begin(), ws.Doc.GameIcons().Data.end()), "default icons");
}

TEST_F(Config, ManyLinksAndSectionsAreAllRead) {
    // A file of tens of thousands of entries is read in one pass (figures in bench/InputSizeBench).
    constexpr int count = 50000;
    // 50000 links plus 50000 unrelated sections must all be read and survive the save.
    std::string text = GameLine() + "[External Links]\n";
    for (int i = 1; i <= count; ++i) text += "Program" + std::to_string(i) + "=/bin/p" + std::to_string(i) + "\n";
    for (int i = 0; i < count; ++i) text += "[Section " + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    folder.Write("Ostrel.ini", "[Files]\n" + text);
    auto run = Start(ui);
    ASSERT_EQ(run->ExternalPrograms.size(), size_t{count});
    EXPECT_EQ(run->ExternalPrograms.back(), "/bin/p" + std::to_string(count));
    Close(*run);
    IniFile written = Written();
    // The lookups use "section" and "KEY" against "Section" and "Key", so ReadString matches names
    // regardless of case; the unknown sections were kept by the save.
    EXPECT_EQ(written.ReadString("section 49999", "KEY", ""), "49999");
    EXPECT_EQ(written.ReadString("External Links", "Program50000", ""), "/bin/p50000");
}

TEST_F(Config, AMissingDefaultFileIsReportedByTheLoader) {
    // With the default icons gone and no replacement configured, the loader reports the full path
    // as an error.
    std::filesystem::remove(folder.File("Default/cmdicons.grp"));
    WriteIni("[Files]\n" + GameLine());
    ws.ReadConfig();
    ws.ReadConfigOptions();
    std::string path = folder.File("Default/cmdicons.grp");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{path + " was not found. Ostrel may not work properly."});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
}

TEST_F(Config, StringTablesAreWrittenRelativeOnlyWhenTheyAreTheDefaults) {
    folder.Write("mods/images.tbl", "x");
    folder.Write("../icons-" + std::filesystem::path(folder.Path()).parent_path().filename().string() + ".grp", "i");
    // RenameGameFile sets the name each file is saved under; the images file lies outside Default
    // and is written as an absolute path.
    test::RenameGameFile(ws, TblStatTxt, folder.File("Default/stat_txt.tbl"));
    test::RenameGameFile(ws, TblImages, folder.File("mods/images.tbl"));
    test::RenameGameFile(ws, TblPortdata, folder.File("DEFAULT/portdata.TBL"));
    test::RenameGameFile(ws, CustomIconsFile, folder.File("mods/cmdicons.grp"));
    ws.SaveConfigOptions();
    IniFile ini = Written();
    EXPECT_EQ(ini.Value("Files", "stat_txt"), "Default/stat_txt.tbl");
    EXPECT_EQ(ini.Value("Files", "images"), folder.File("mods/images.tbl"));
    // This path differs from the Default folder only in case, yet is written relative and keeps
    // its own spelling.
    EXPECT_EQ(ini.Value("Files", "portdata"), "DEFAULT/portdata.TBL");
    // The icons file is written relative even from mods, unlike a string table there.
    EXPECT_EQ(ini.Value("Files", "Icons"), "mods/cmdicons.grp");

    // A path outside the program folder is also written relative, climbing out with "../"; joining
    // it to the folder path leads back to the same file.
    test::RenameGameFile(ws, CustomIconsFile, "/elsewhere/cmdicons.grp");
    ws.SaveConfigOptions();
    std::string icons = *Written().Value("Files", "Icons");
    EXPECT_EQ(icons.substr(0, 3), "../");
    EXPECT_EQ(std::filesystem::weakly_canonical(folder.Path() + icons), "/elsewhere/cmdicons.grp");
}

TEST_F(Config, TheGraphicsArchiveOpensAtItsPriorityAndAMissingOneIsKeptSilently) {
    folder.MakeDir("mods");
    // WriteArchive builds an archive holding one file with bytes 1, 2, 3.
    std::string archive = test::WriteArchive(folder.File("mods/graphics.mpq"), {{"unit\\x.grp", Bytes{1, 2, 3}}});
    WriteIni("[Files]\n" + GameLine() + "GRPMPQ=" + archive + "\n");
    auto run = Start(ui);
    ASSERT_NE(run->GrpArchive, nullptr);
    // The graphics archive opens at priority 100, and ReadGameFile serves the file from it.
    EXPECT_EQ(run->GrpArchive->Priority(), 100);
    EXPECT_EQ(run->ReadGameFile("unit\\x.grp"), (Bytes{1, 2, 3}));

    // Once the archive is gone the next start opens none and shows nothing, yet its name stays in
    // GRPMPQ after saving.
    std::filesystem::remove(archive);
    test::ScriptedUi nextUi;
    auto next = Start(nextUi);
    EXPECT_EQ(next->GrpArchive, nullptr);
    EXPECT_TRUE(nextUi.messages.empty());
    Close(*next);
    EXPECT_EQ(Written().Value("Files", "GRPMPQ"), archive);
}

TEST_F(Config, ABookmarkXEndsItsSectionAndCaptionsWithoutAnIdAreSkipped) {
    // "X" ends the units list, so Item5 is never read; "Zerg Units" has no bracketed id and is
    // skipped; the weapons section lacks Item1 and yields nothing, leaving one group.
    WriteIni(
        "[units Bookmarks]\nItem1=[1] Ghost\nItem2=Zerg Units\nItem3=[3] Goliath\nItem4=X\nItem5=[5] Wraith\n"
        "[weapons Bookmarks]\nItem2=[2] skipped, Item1 is missing\n");
    ws.ReadBookmarks();
    ASSERT_EQ(ws.EntryBookmarks.Groups().size(), 1u);
    EXPECT_EQ(ws.EntryBookmarks.Find(KindUnits)->Captions, (std::vector<std::string>{"[1] Ghost", "[3] Goliath"}));
}

TEST_F(Config, ErasedBookmarksLeaveNoSection) {
    WriteIni("[units Bookmarks]\nItem1=[1] Ghost\nItem2=[3] Goliath\n");
    ws.ReadBookmarks();
    ws.CurrentKind = KindUnits;
    // Clearing the current kind's bookmarks removes the section the file had when saving.
    ws.ClearBookmarksExecute();
    ws.SaveConfig();
    EXPECT_FALSE(Written().SectionExists("units Bookmarks"));
}

TEST_F(Config, LinksStopAtTheFirstEmptyOneAndRemovingAllLeavesNoSection) {
    // Reading stops at the empty Program3, so Program4 is never read; removing all links then
    // deletes the section on save.
    WriteIni("[External Links]\nProgram1=/bin/a\nProgram2=/bin/b\nProgram3=\nProgram4=/bin/d\n");
    auto run = Start(ui);
    EXPECT_EQ(run->ExternalPrograms, (Lines{"/bin/a", "/bin/b"}));
    run->ExternalPrograms.clear();
    Close(*run);
    EXPECT_FALSE(Written().SectionExists("External Links"));
    test::ScriptedUi nextUi;
    EXPECT_TRUE(Start(nextUi)->ExternalPrograms.empty());
}

TEST_F(Config, AFileWrittenByAWindowsCopyIsReadAsMeant) {
    // Under WINEPREFIX, dosdevices/c: links to drive_c, so a path with drive letter C: maps to
    // that link plus the rest of the path with forward slashes.
    std::filesystem::create_directories(outside.File("wine/drive_c/Games/StarCraft"));
    outside.Write("wine/drive_c/Games/StarCraft/StarCraft.exe", "");
    std::filesystem::create_directories(outside.File("wine/drive_c/mods"));
    std::filesystem::create_directories(outside.File("wine/dosdevices"));
    std::filesystem::create_directory_symlink("../drive_c", outside.File("wine/dosdevices/c:"));
    std::string driveC = outside.File("wine/dosdevices/c:");
    folder.Write("Custom/Labels.tbl", "custom stat_txt");
    // The file starts with a UTF-8 byte order mark and uses CRLF and backslashes; relative paths
    // such as Custom\Labels.tbl resolve against the program folder.
    WriteIni(
        "\xEF\xBB\xBF[Recently Used]\r\nHistory Items=2\r\nFile1=C:\\mods\\units.dat\r\nFile2=C:\\mods\r\n"
        "[UserSize]\r\nUserWidth=1280\r\nUserHeight=960\r\n"
        "[Last Opened]\r\nFolder=C:\\mods\r\n"
        "[Options]\r\nWindow=1\r\nStartEditor=3\r\nShowHints=0\r\nCirclePreview=1\r\nShowUnitSizePreview=2\r\n"
        "[Sorting]\r\nUnits Editor=1\r\n"
        "[Files]\r\nSC=C:\\Games\\StarCraft\r\nstat_txt=Custom\\Labels.tbl\r\nimages=Default\\images.tbl\r\n"
        "Icons=Default\\cmdicons.grp\r\nGRPMPQ=C:\\mods\\graphics.mpq\r\n"
        "[External Links]\r\nProgram1=C:\\Tools\\PyMS.exe\r\n"
        "[units Bookmarks]\r\nItem1=[0] Terran Marine\r\n");
    auto run = Start(ui);
    // No message at all, though GRPMPQ names an archive that does not exist.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(run->FileHistory.Items(), (std::vector<std::string>{driveC + "/mods/units.dat", driveC + "/mods"}));
    EXPECT_EQ(run->LastFolder, driveC + "/mods");
    EXPECT_EQ(run->Window.Width, 1280);
    // Window=1 gives maximized while the stored 1280 is still read as the width.
    EXPECT_EQ(run->Window.State, WindowState::Maximized);
    EXPECT_EQ(run->Options.StartEditor, 3);
    EXPECT_FALSE(run->Options.ShowHints);
    EXPECT_EQ(run->SortMode[KindUnits], 1);
    EXPECT_EQ(run->GameDir, driveC + "/Games/StarCraft");
    EXPECT_TRUE(run->GameFound);
    EXPECT_TRUE(run->Options.CirclePreview);
    EXPECT_EQ(std::string(run->Doc.GameTbl(TblStatTxt).Data.begin(), run->Doc.GameTbl(TblStatTxt).Data.end()), "custom stat_txt");
    EXPECT_EQ(std::string(run->Doc.GameTbl(TblImages).Data.begin(), run->Doc.GameTbl(TblImages).Data.end()), "default images");
    EXPECT_EQ(run->ExternalPrograms, Lines{"C:\\Tools\\PyMS.exe"});
    EXPECT_TRUE(run->EntryBookmarks.IsBookmarked(KindUnits, 0));
}

TEST_F(Config, AnUnwritableProgramFolderUsesTheUserConfigurationFolder) {
    // A program folder that cannot take a file (here: one that does not exist, which holds even for root).
    test::ScriptedUi firstUi;
    // This program folder path does not exist, so ConfigFilePath points into XDG_CONFIG_HOME under
    // Ostrel/Ostrel.ini.
    Workspace first(firstUi, folder.File("read-only-install/"));
    std::string userIni = outside.File("config/Ostrel/Ostrel.ini");
    EXPECT_EQ(first.ConfigFilePath(), userIni);
    first.ReadConfig();
    // The first run finds no file there and says so before anything else.
    EXPECT_EQ(firstUi.Texts().front(), MissingMessage);
    first.FileHistory.Add("/a.dat");
    first.SaveConfig();
    first.SaveConfigOptions();
    ASSERT_TRUE(FileExists(userIni));

    test::ScriptedUi nextUi;
    // A second Workspace over the same missing folder reads the user file the first run saved.
    Workspace next(nextUi, folder.File("read-only-install/"));
    next.ReadConfig();
    EXPECT_TRUE(nextUi.Texts().empty()) << "the file was found: a later start asks nothing";
    EXPECT_EQ(next.FileHistory.Items(), std::vector<std::string>{"/a.dat"});
}

TEST_F(Config, AFileShippedInAnUnwritableProgramFolderIsReadUntilTheUserHasOne) {
    // A shipped file sets StartEditor to 7; the folder is then left readable and searchable by the
    // owner only.
    folder.Write("install/Ostrel.ini", "[Options]\nStartEditor=7\n");
    std::filesystem::permissions(folder.File("install"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    // The superuser is not held by these bits, so the test is skipped when the folder stays
    // writable.
    if (FolderWritable(folder.File("install/"))) GTEST_SKIP() << "permissions do not bind this user";
    test::ScriptedUi runUi;
    Workspace run(runUi, folder.File("install/"));
    run.ReadConfig();
    run.ReadConfigOptions();
    EXPECT_EQ(run.Options.StartEditor, 7);
    run.Options.ShowHints = false;
    run.SaveConfigOptions();
    // The save lands in the user file and carries both the value read from the shipped file and
    // the change made in this run.
    IniFile user = IniFile::Load(outside.File("config/Ostrel/Ostrel.ini"));
    EXPECT_EQ(user.Value("Options", "StartEditor"), "7");
    EXPECT_EQ(user.Value("Options", "ShowHints"), "0");
}

TEST_F(Config, AWriteErrorIsReportedOnceAndTheOldFileStays) {
    // A folder standing where the file should be cannot be replaced.
    std::filesystem::create_directory(IniPath());
    ws.SaveConfig();
    ws.SaveConfigOptions();
    // Two saves produce a single error message, and the directory is left in place.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(ui.messages[0].text.rfind("Ostrel could not save its settings.\n", 0), 0u) << ui.messages[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
}

TEST_F(Config, AReadOnlyFileIsNotRewrittenAndTheReasonIsReportedOnce) {
    const std::string text = "[Recently Used]\r\nHistory Items=1\r\nFile1=/mods/units.dat\r\n";
    WriteIni(text);
    // The file is made read-only for its owner.
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read);
    ws.ReadConfig();
    ws.FileHistory.Add("/other.dat");
    // Messages from reading, such as the game search with no SC value, are dropped so only what
    // the saves show is counted.
    ui.messages.clear();
    Close(ws);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The fixed first line is followed by the reason the file could not be created.
    EXPECT_EQ(ui.messages[0].text, "Ostrel could not save its settings.\nCannot create file \"" + IniPath() +
                                       "\". Permission denied");
    Bytes kept = ReadWholeFile(IniPath());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
}

TEST_F(Config, AFileThatCannotBeReadIsNeverReplacedByDefaults) {
    const std::string text = "[Recently Used]\r\nHistory Items=1\r\nFile1=/mods/units.dat\r\n[Files]\r\nSC=/games/sc\r\n";
    WriteIni(text);
    std::filesystem::permissions(IniPath(), std::filesystem::perms::none);
    // The file has no permissions at all, which the superuser would ignore, so the run happens as
    // an ordinary user; the body's return value becomes the status, 0 passing and 2 or 3 naming
    // the failed check.
    int status = test::RunAsOrdinaryUser(folder.Path(), [&] {
        test::ScriptedUi runUi;
        Workspace run(runUi, folder.Path());
        run.ReadConfig();
        run.ReadConfigOptions();
        size_t shownAtStart = runUi.messages.size();
        Close(run);
        // One message at start (the file cannot be read), one at exit (so it is not written).
        if (runUi.messages.size() != shownAtStart + 1) return 2;
        return runUi.messages.back().text.rfind("Ostrel could not save its settings.\n", 0) == 0 ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    // Read permission is restored so the test can confirm the bytes were left alone.
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read);
    Bytes kept = ReadWholeFile(IniPath());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
}

TEST_F(Config, ClearAllBookmarksAsksFirst) {
    ws.EntryBookmarks.Add(KindUnits, "[1] a");
    // Cancel makes the command return false and keep the bookmarks; the question is a confirmation
    // offering OK and Cancel.
    ui.answers = {ButtonCancel};
    EXPECT_FALSE(ws.ClearAllBookmarksExecute());
    EXPECT_FALSE(ws.EntryBookmarks.Groups().empty());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Are you sure you want to clear all Bookmarks?"});
    EXPECT_EQ(ui.messages[0].type, MessageType::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, ButtonOk | ButtonCancel);
    EXPECT_FALSE(ws.ClearAllBookmarksExecute());  // nobody there to answer: nothing is lost
    ui.answers = {ButtonOk};
    // With OK scripted the command clears every group and returns true.
    EXPECT_TRUE(ws.ClearAllBookmarksExecute());
    EXPECT_TRUE(ws.EntryBookmarks.Groups().empty());
}

// A file the person has kept for a while, comments and a section of their own included, is read and
// written back with the same sections, keys and order; only what changed differs.
TEST_F(Config, AKeptFileIsWrittenBackWithTheSameSectionsKeysAndOrder) {
    std::string game = GameFolder();
    std::string mods = folder.MakeDir("mods");
    folder.Write("mods/stat_txt.tbl", "modded");
    // ReplaceAll swaps every MODS and GAME for the folder paths made above, so the file names
    // existing files.
    WriteIni(ReplaceAll(ReplaceAll(
        "; kept by hand\r\n[Recently Used]\r\nHistory Items=2\r\nFile1=MODS/units.dat\r\nFile2=MODS\r\n"
        "[UserSize]\r\nUserWidth=1024\r\nUserHeight=700\r\n[Last Opened]\r\nFolder=MODS\r\n"
        "[Options]\r\nWindow=0\r\nStartEditor=3\r\nConfirmOnExit=0\r\nUseBackwardReporting=1\r\nShowHints=0\r\n"
        "ShowSplash=0\r\nUseCustomLabels=1\r\nShowUnitSizePreview=1\r\nCirclePreview=0\r\nUseOldOpenDirectory=1\r\n"
        "LoadGRPFromMPQ=0\r\n[Sorting]\r\nUnits Editor=1\r\nWeapons Editor=0\r\nUpgrades Editor=2\r\n"
        "Technologies Editor=4\r\n[Mine]\r\nKept=yes\r\n"
        "[Files]\r\nSC=GAME\r\nstat_txt=MODSstat_txt.tbl\r\nimages=Default/images.tbl\r\nportdata=Default/portdata.tbl\r\n"
        "sfxdata=Default/sfxdata.tbl\r\nmapdata=Default/mapdata.tbl\r\nIcons=Default/cmdicons.grp\r\n"
        "GRPMPQ=MODSgrp.mpq\r\n[Defaults]\r\nExtractOffered=1\r\n[External Links]\r\nProgram1=/usr/bin/gimp\r\n"
        "Program2=/usr/bin/true\r\n[units Bookmarks]\r\nItem1=[0] Marine\r\n[weapons Bookmarks]\r\nItem1=[3] Gauss\r\n",
        "MODS", mods), "GAME", game));
    auto run = Start(ui);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    // The new history item goes first; erasing the only weapons bookmark removes that section from
    // the output.
    run->FileHistory.Add(mods + "flingy.dat");
    run->EntryBookmarks.Erase(KindWeapons, 3);
    Close(*run);
    // The sections written whole again (history, bookmarks, links) go to the end.
    std::string expected = ReplaceAll(ReplaceAll(
        "; kept by hand\r\n[UserSize]\r\nUserWidth=1024\r\nUserHeight=700\r\n[Last Opened]\r\nFolder=MODS\r\n"
        "[Options]\r\nWindow=0\r\nStartEditor=3\r\nConfirmOnExit=0\r\nUseBackwardReporting=1\r\nShowHints=0\r\n"
        "ShowSplash=0\r\nUseCustomLabels=1\r\nShowUnitSizePreview=1\r\nCirclePreview=0\r\nUseOldOpenDirectory=1\r\n"
        "LoadGRPFromMPQ=0\r\n[Sorting]\r\nUnits Editor=1\r\nWeapons Editor=0\r\nUpgrades Editor=2\r\n"
        "Technologies Editor=2\r\n[Mine]\r\nKept=yes\r\n"
        "[Files]\r\nSC=GAME\r\nstat_txt=MODSstat_txt.tbl\r\nimages=Default/images.tbl\r\nportdata=Default/portdata.tbl\r\n"
        "sfxdata=Default/sfxdata.tbl\r\nmapdata=Default/mapdata.tbl\r\nIcons=Default/cmdicons.grp\r\n"
        "GRPMPQ=MODSgrp.mpq\r\n[Defaults]\r\nExtractOffered=1\r\n"
        "[Recently Used]\r\nHistory Items=3\r\nFile1=MODSflingy.dat\r\nFile2=MODS/units.dat\r\nFile3=MODS\r\n\r\n"
        "[units Bookmarks]\r\nItem1=[0] Marine\r\n\r\n"
        "[External Links]\r\nProgram1=/usr/bin/gimp\r\nProgram2=/usr/bin/true\r\n",
        "MODS", mods), "GAME", game);
    EXPECT_EQ(Written().Text(), expected);
}

// The first run writes every setting, in the order the file has always had.
TEST_F(Config, AFirstRunWritesEverySettingInTheKnownOrder) {
    // The full start and exit sequence without a file gives the base layout: sections from both
    // saves, each followed by an empty line except the last, and no link or bookmark sections.
    ws.ReadConfig();
    ws.ReadConfigOptions();
    ws.ReadBookmarks();
    ws.SaveConfig();
    ws.SaveConfigOptions();
    EXPECT_EQ(Written().Text(),
              "[UserSize]\r\nUserWidth=800\r\nUserHeight=580\r\n\r\n"
              "[Sorting]\r\nUnits Editor=2\r\nWeapons Editor=2\r\nUpgrades Editor=2\r\nTechnologies Editor=2\r\n\r\n"
              "[Last Opened]\r\nFolder=\r\n\r\n[Files]\r\nSC=\r\nstat_txt=Default/stat_txt.tbl\r\n"
              "images=Default/images.tbl\r\nportdata=Default/portdata.tbl\r\nsfxdata=Default/sfxdata.tbl\r\n"
              "mapdata=Default/mapdata.tbl\r\nIcons=Default/cmdicons.grp\r\nGRPMPQ=\r\n\r\n"
              "[Options]\r\nWindow=0\r\nStartEditor=0\r\nConfirmOnExit=1\r\nUseBackwardReporting=1\r\nShowHints=1\r\n"
              "ShowSplash=1\r\nUseCustomLabels=0\r\nShowUnitSizePreview=1\r\nCirclePreview=0\r\n"
              "UseOldOpenDirectory=0\r\nLoadGRPFromMPQ=1\r\n\r\n"
              "[Recently Used]\r\nHistory Items=0\r\n");
}

}  // namespace
}  // namespace ostrel
