/*
 * Tests how the workspace finds a StarCraft installation. WineRegistryString reads InstallPath
 * from a Wine registry file, and WineToLocalPath maps Windows paths through a prefix's dosdevices
 * links. Workspace::FindGame then tries a configured folder first, then the registry under
 * WINEPREFIX, then asks the user through a folder chooser. WinePrefix builds a prefix whose
 * dosdevices/c: links to drive_c, and FindGame adds WINEPREFIX, a games folder, a ScriptedUi that
 * records messages and plays back answers and paths, and a Workspace on both. The last test checks
 * which archive answers ReadGameFile: the import archive, then the GRP archive, then the base
 * archives by priority.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archives/GameInstall.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

// The exact texts FindGame shows; tests compare whole strings, so any change to the shown wording
// must be made here too.
const std::string AskText =
    "Ostrel could not find information about an installation of Starcraft in the config file and the registry. "
    "Would you like to find the StarCraft directory yourself?";
const std::string DisabledText =
    "Ostrel could not find an installation of Starcraft on this computer.GRP previews will be disabled.";
// Caption of the folder chooser, as recorded in ScriptedUi::folderCaptions.
const std::string ChooserCaption = "Locate the Starcraft directory or press ESC to cancel";

// ---- the Wine registry ----

struct RegistryCase {
    // Becomes the suffix of each generated test's name through the lambda at the end of
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    const char* text;
    // nullopt means no section for the key was found; an empty string means the section exists but
    // gives no usable value.
    std::optional<std::string> expected;
};

class WineRegistry : public testing::TestWithParam<RegistryCase> {};

TEST_P(WineRegistry, FindsTheStringOfTheKey) {
    // The key is passed with single backslashes while the file text doubles them, as Wine writes
    // them.
    EXPECT_EQ(WineRegistryString(GetParam().text, "Software\\Blizzard Entertainment\\Starcraft", "InstallPath"),
              GetParam().expected);
}

// The cases cover case-insensitive key and value names with CRLF line ends, a str(2): prefix,
// escapes for backslash, quote and \x turned into UTF-8 bytes, and a subkey, another key or a
// later section not counting as the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, WineRegistry,
    testing::Values(
        RegistryCase{"Plain",
                     "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                     "[Software\\\\Blizzard Entertainment\\\\Starcraft] 1700000000\n#time=1d9\n"
                     "\"InstallPath\"=\"C:\\\\Program Files\\\\Starcraft\"\n\"Program\"=\"x\"\n",
                     "C:\\Program Files\\Starcraft"},
        RegistryCase{"CaseOfNamesAndCrlf",
                     "[SOFTWARE\\\\blizzard entertainment\\\\STARCRAFT] 1\r\n\"installpath\"=\"D:\\\\Games\\\\SC\"\r\n",
                     "D:\\Games\\SC"},
        RegistryCase{"ExpandString", "[Software\\\\Blizzard Entertainment\\\\Starcraft]\n\"InstallPath\"=str(2):\"C:\\\\SC\"\n",
                     "C:\\SC"},
        RegistryCase{"Escapes",
                     "[Software\\\\Blizzard Entertainment\\\\Starcraft]\n\"InstallPath\"=\"C:\\\\Spiele \\\"SC\\\" \\x00e9\"\n",
                     "C:\\Spiele \"SC\" \xC3\xA9"},
        RegistryCase{"OtherKeyOnly", "[Software\\\\Blizzard Entertainment\\\\Warcraft II]\n\"InstallPath\"=\"C:\\\\W\"\n",
                     std::nullopt},
        RegistryCase{"SubkeyIsNotTheKey",
                     "[Software\\\\Blizzard Entertainment\\\\Starcraft\\\\Sub]\n\"InstallPath\"=\"C:\\\\W\"\n",
                     std::nullopt},
        RegistryCase{"KeyWithoutTheValue", "[Software\\\\Blizzard Entertainment\\\\Starcraft]\n\"Program\"=\"C:\\\\x\"\n",
                     ""},
        RegistryCase{"ValueOfTheNextKeyDoesNotCount",
                     "[Software\\\\Blizzard Entertainment\\\\Starcraft]\n\n[Other]\n\"InstallPath\"=\"C:\\\\W\"\n", ""},
        RegistryCase{"UnterminatedString", "[Software\\\\Blizzard Entertainment\\\\Starcraft]\n\"InstallPath\"=\"C:\\\\W\n", ""},
        RegistryCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<RegistryCase>& info) { return info.param.name; });

// A Wine prefix with drive C linked the way Wine links it.
class WinePrefix : public testing::Test {
protected:
    void SetUp() override {
        // The folder is spelled "StarCraft" so that a lookup written in another case must still
        // find it.
        prefix.MakeDir("drive_c/Program Files (x86)/StarCraft");
        prefix.MakeDir("dosdevices");
        // A relative link, as Wine makes it, so paths through dosdevices/c: land in drive_c.
        std::filesystem::create_directory_symlink("../drive_c", prefix.File("dosdevices/c:"));
    }
    void WriteRegistry(const std::string& key, const std::string& path) {
        // Writes a registry holding one key with only InstallPath; callers pass key and path with
        // backslashes already doubled.
        prefix.Write("system.reg", "WINE REGISTRY Version 2\n\n[" + key + "] 1\n\"InstallPath\"=\"" + path + "\"\n");
    }
    test::TempDir prefix;
};

TEST_F(WinePrefix, WindowsPathsLeadBelowTheDriveLinksWithoutRegardToCase) {
    // The request differs in case in every part and ends with a backslash; it must still resolve
    // to the real "StarCraft" folder.
    std::string found = WineToLocalPath(prefix.Path(), "C:\\program files (X86)\\Starcraft\\");
    EXPECT_TRUE(DirectoryExists(found)) << found;
    EXPECT_EQ(std::filesystem::path(found).filename(), "StarCraft");
    // The prefix path ends with a separator, so the drive root maps to "<prefix>dosdevices/c:/".
    EXPECT_EQ(WineToLocalPath(prefix.Path(), "c:\\"), prefix.Path() + "dosdevices/c:/");
    // A path with no drive letter is returned unchanged.
    EXPECT_EQ(WineToLocalPath(prefix.Path(), "\\\\server\\share"), "\\\\server\\share");
    // A folder that does not exist yields a path that does not exist, not an Error.
    EXPECT_FALSE(DirectoryExists(WineToLocalPath(prefix.Path(), "C:\\Missing\\Folder")));
}

TEST_F(WinePrefix, The32BitKeyOfA64BitPrefixIsFound) {
    // A 64-bit prefix keeps 32-bit programs' keys under Wow6432Node, and the lookup must find
    // InstallPath there too.
    WriteRegistry("Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\Starcraft",
                  "C:\\\\Program Files (x86)\\\\Starcraft");
    std::optional<std::string> found = WineInstallPath(prefix.Path());
    ASSERT_TRUE(found);
    EXPECT_TRUE(DirectoryExists(*found)) << *found;
    test::ScopedEnv env("WINEPREFIX", prefix.Path());
    // RegistryInstallPath reaches the same answer when the prefix comes from WINEPREFIX.
    EXPECT_EQ(RegistryInstallPath(), found);
}

TEST_F(WinePrefix, NoRegistryFileIsNoKey) {
    EXPECT_FALSE(WineInstallPath(prefix.Path()));
    // A prefix folder that does not exist also gives nullopt rather than an Error.
    EXPECT_FALSE(WineInstallPath(prefix.File("missing")));
}

// ---- the search at start ----

class FindGame : public WinePrefix {
protected:
    // A game folder holding the named archives, each with "x.txt" holding its slot number.
    std::string GameFolder(const std::string& name, std::vector<std::string> archives) {
        std::string folder = games.MakeDir(name);
        for (size_t i = 0; i < archives.size(); ++i)
            test::WriteArchive(folder + archives[i], {{"x.txt", Bytes{static_cast<uint8_t>(i)}}});
        return folder;
    }
    void ExpectNoArchives() {
        for (const auto& slot : ws.BaseArchives) EXPECT_FALSE(slot);
    }

    // Built after the WinePrefix base and before ws, so WINEPREFIX already names the prefix when
    // the Workspace is constructed.
    test::ScopedEnv env{"WINEPREFIX", prefix.Path()};
    test::TempDir games;
    test::ScriptedUi ui;
    Workspace ws{ui, games.Path()};
};

TEST_F(FindGame, AConfiguredFolderWinsWithoutAQuestion) {
    WriteRegistry("Software\\\\Blizzard Entertainment\\\\Starcraft", "C:\\\\Program Files (x86)\\\\StarCraft");
    std::string folder = GameFolder("sc", {"Patch_rt.mpq", "BrooDat.mpq", "StarDat.mpq"});
    // A configured folder holding the game is taken at once, even though the registry also names
    // one.
    ws.FindGame(folder);
    EXPECT_TRUE(ws.GameFound);
    EXPECT_EQ(ws.GameDir, folder);
    EXPECT_TRUE(ui.messages.empty());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ws.BaseArchives[i]) << i;
        // Slots 0, 1 and 2 get priorities 3, 2 and 1, so Patch_rt.mpq in slot 0 answers first.
        EXPECT_EQ(ws.BaseArchives[i]->Priority(), 3 - i);
    }
    EXPECT_EQ(ws.ReadGameFile("x.txt"), Bytes{0}) << "Patch_rt.mpq comes first";
}

TEST_F(FindGame, OnlyStarDatOpensAtPriorityOneWhateverItsLetterCase) {
    // Only StarDat is present, under a name in another letter case, so slots 0 and 1 stay empty.
    std::string folder = GameFolder("sc", {"stardat.MPQ"});
    ws.FindGame(folder);
    EXPECT_FALSE(ws.BaseArchives[0]);
    EXPECT_FALSE(ws.BaseArchives[1]);
    ASSERT_TRUE(ws.BaseArchives[2]);
    EXPECT_EQ(ws.BaseArchives[2]->Priority(), PriorityStarDat);
    EXPECT_EQ(ws.ReadGameFile("x.txt"), Bytes{0});
}

TEST_F(FindGame, AMissingConfiguredFolderFallsBackToTheRegistry) {
    WriteRegistry("Software\\\\Blizzard Entertainment\\\\Starcraft", "C:\\\\Program Files (x86)\\\\StarCraft");
    prefix.Write("drive_c/Program Files (x86)/StarCraft/starcraft.EXE", "");
    // The configured folder is gone, so the registry path is used; the program file alone there is
    // enough for GameFound.
    ws.FindGame(games.File("gone"));
    EXPECT_TRUE(ws.GameFound);
    EXPECT_TRUE(DirectoryExists(ws.GameDir));
    EXPECT_TRUE(ui.messages.empty());
    ExpectNoArchives();  // the folder holds the program but no archive
}

// An empty folder, configured or recorded, is no game: it is not taken, and no extraction is
// offered from it.
TEST_F(FindGame, AFolderWithoutTheGameIsNotFound) {
    WriteRegistry("Software\\\\Blizzard Entertainment\\\\Starcraft", "C:\\\\Program Files (x86)\\\\StarCraft");
    const std::string empty = games.MakeDir("empty");
    games.Write("other/readme.txt", "x");
    for (const std::string& configured : {empty, games.File("other")}) {
        test::ScriptedUi quiet;
        Workspace later(quiet, games.Path());
        // Neither an empty folder nor one with only a readme is taken, and the registry's empty
        // StarCraft folder does not help either.
        later.FindGame(configured, false);
        EXPECT_FALSE(later.GameFound) << configured;
        EXPECT_TRUE(quiet.messages.empty()) << "a later start asks and tells nothing";
    }
    EXPECT_FALSE(HoldsGame(empty));
    EXPECT_FALSE(HoldsGame(games.File("missing")));
    EXPECT_FALSE(HoldsGame(""));
    // A single Patch_rt archive in upper case is enough for HoldsGame, while an empty, missing or
    // blank path is not.
    EXPECT_TRUE(HoldsGame(GameFolder("patch", {"PATCH_RT.MPQ"})));
}

TEST_F(FindGame, ARegistryPathThatDoesNotExistLeadsToTheQuestion) {
    WriteRegistry("Software\\\\Blizzard Entertainment\\\\Starcraft", "C:\\\\Nowhere");
    // The registry points at a folder that does not exist, so FindGame asks; answering No leads
    // straight to the notice without a chooser.
    ui.answers = {ButtonNo};
    ws.FindGame("");
    EXPECT_FALSE(ws.GameFound);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{AskText, DisabledText}));
    EXPECT_EQ(ui.messages[0].buttons, Buttons(ButtonYes | ButtonNo));
    EXPECT_EQ(ui.messages[1].type, MessageType::Information);
    // GameDir keeps the mapped registry path even though the game was not found there.
    EXPECT_FALSE(ws.GameDir.empty()) << "the registry's value is kept, whatever it holds";
    EXPECT_TRUE(ui.folderCaptions.empty());
    ExpectNoArchives();
}

TEST_F(FindGame, TheChosenFolderIsTakenWhenItExists) {
    struct Case {
        std::optional<std::string> chosen;
        bool found;
    };
    std::string folder = GameFolder("chosen", {"BrooDat.mpq"});
    const std::string empty = games.MakeDir("empty");
    // Covers a cancelled chooser (nullopt), an empty answer, a missing folder, an empty folder and
    // a real game folder; only the last is found.
    for (const Case& c : {Case{std::nullopt, false}, Case{"", false}, Case{games.File("missing"), false},
                          Case{empty, false}, Case{folder, true}}) {
        test::ScriptedUi askUi;
        Workspace asked(askUi, games.Path());
        askUi.answers = {ButtonYes};
        askUi.paths = {c.chosen};
        asked.FindGame("");
        EXPECT_EQ(askUi.folderCaptions, std::vector<std::string>{ChooserCaption});
        EXPECT_EQ(asked.GameFound, c.found) << c.chosen.value_or("(cancelled)");
        if (c.found) {
            EXPECT_EQ(askUi.Texts(), std::vector<std::string>{AskText});
            EXPECT_EQ(asked.GameDir, folder);
            ASSERT_TRUE(asked.BaseArchives[1]);
            EXPECT_EQ(asked.BaseArchives[1]->Priority(), PriorityBrooDat);
        } else {
            // One notice after the question, naming a folder that does not hold the game.
            const std::string notice = c.chosen && !c.chosen->empty()
                                           ? NoGameInFolderMessage(*c.chosen) + "\n" + DisabledText
                                           : DisabledText;
            EXPECT_EQ(askUi.Texts(), (std::vector<std::string>{AskText, notice}));
            EXPECT_EQ(asked.GameDir, "");
        }
    }
}

TEST_F(FindGame, WithoutAnyoneToAskTheGameIsNotFound) {
    ws.FindGame("");  // the question takes its safe answer, No
    EXPECT_FALSE(ws.GameFound);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{AskText, DisabledText}));
}

TEST_F(FindGame, GameFilesComeFromTheArchiveOfHighestPriority) {
    std::string folder = GameFolder("sc", {"Patch_rt.mpq", "BrooDat.mpq", "StarDat.mpq"});
    ws.FindGame(folder);
    // The GRP archive holds x.txt as 100 and y.txt as 1.
    ws.GrpArchiveName = test::WriteArchive(games.File("grp.mpq"), {{"x.txt", Bytes{100}}, {"y.txt", Bytes{1}}});
    ws.OpenGrpArchive();
    // The archive handed over here holds x.txt as 200 and wins over the GRP archive until
    // Doc.CloseImportArchive closes it.
    test::KeepArchive(ws, test::WriteArchive(games.File("import.mpq"), {{"x.txt", Bytes{200}}}));
    EXPECT_EQ(ws.ReadGameFile("x.txt"), Bytes{200});
    // Names are looked up without regard to letter case.
    EXPECT_EQ(ws.ReadGameFile("Y.TXT"), Bytes{1});
    ws.Doc.CloseImportArchive();
    EXPECT_EQ(ws.ReadGameFile("x.txt"), Bytes{100});
    ws.GrpArchiveName = games.File("missing.mpq");
    // Reopening under a missing name leaves no GRP archive open rather than raising.
    ws.OpenGrpArchive();
    EXPECT_FALSE(ws.GrpArchive);
    std::vector<uint8_t> order;
    // Reads x.txt, then drops the slot that answered; the bytes 0, 1, 2 show slot order as
    // priority order, and with every slot gone the read yields nothing.
    for (int i = 0; i < 3; ++i) {
        order.push_back((*ws.ReadGameFile("x.txt"))[0]);
        ws.BaseArchives[static_cast<size_t>(i)].reset();
    }
    EXPECT_EQ(order, (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_FALSE(ws.ReadGameFile("x.txt"));
}

}  // namespace
}  // namespace ostrel
