// The patch program at work, as its 64-bit twin under wine64: it starts a stand-in game (whose
// storm.dll logs every archive opened, with its priority) with the patch's archive, finds the game
// where players keep it, says what goes wrong, and extracts its archive on request.
//
// One Wine prefix in a temporary folder serves the whole program: its first start takes long.
// The program runs with the automation hook of the patch program, so no box ever waits for a click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "archives/Patch.h"
#include "support/Archives.h"
#include "support/TempDir.h"
#include "util/FileIo.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

const std::string Fakes = OSTREL_FAKES;

// The Windows name of a path, through Wine's drive Z:.
std::string WindowsPath(const std::string& path) {
    std::string windows = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : windows)
        if (c == '/') c = '\\';
    if (windows.size() > 3 && windows.back() == '\\') windows.pop_back();
    return windows;
}

std::string Wine(const std::string& arguments) {
    return "timeout 120 " + test::ShellQuote(OSTREL_WINE64) + " " + arguments;
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The Wine prefix of this program: made once, its server kept running until the end.
class WinePrefix : public testing::Environment {
public:
    void SetUp() override {
        prefix_ = std::make_unique<test::TempDir>();
        setenv("WINEPREFIX", prefix_->File("prefix").c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        // No installers of Wine's own (.NET, HTML) and no windows: nothing may wait for a person.
        // Nor menu entries of the prefix's programs in the person's desktop menus.
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        test::RunTool(test::ShellQuote(OSTREL_WINESERVER) + " -p");
        test::ToolResult boot = test::RunTool("timeout 300 " + test::ShellQuote(OSTREL_WINE64) + " wineboot -i 2>&1");
        ASSERT_EQ(boot.status, 0) << boot.output;
    }
    void TearDown() override {
        test::RunTool(test::ShellQuote(OSTREL_WINESERVER) + " -k");
        test::RunTool(test::ShellQuote(OSTREL_WINESERVER) + " -w");
        prefix_.reset();
    }
    static fs::path Users() { return fs::path(std::getenv("WINEPREFIX")) / "drive_c" / "users"; }

private:
    std::unique_ptr<test::TempDir> prefix_;
};

const testing::Environment* const winePrefix = testing::AddGlobalTestEnvironment(new WinePrefix);

struct PatchRun {
    int status = -1;
    std::vector<std::string> messages;  // what the program said, "caption: text"
};

class PatchUnderWine : public testing::Test {
protected:
    void SetUp() override {
        archive = test::WriteArchive(dir.File("mod.mpq"), {{"arr\\units.dat", test::PatternBytes(19876, 3)}});
        game = dir.MakeDir("game");
        fs::copy_file(Fakes + "/StarCraft.exe", game + "StarCraft.exe");
        fs::copy_file(Fakes + "/storm/storm.dll", game + "storm.dll");
        test::WriteArchive(game + "StarDat.mpq", {{"x.txt", Bytes{1}}});
        elsewhere = dir.MakeDir("elsewhere");
    }

    // A patch at `path` made with the 64-bit twin of the patch program.
    std::string MakePatch(const std::string& path, const std::vector<PluginRecord>& plugins = {},
                          const Bytes* archiveBytes = nullptr) {
        Bytes stub = ReadWholeFile(OSTREL_PATCHSTUB64);
        Bytes bytes = archiveBytes ? *archiveBytes : ReadWholeFile(archive);
        WriteFileSafely(path, MakePatchImage(stub, plugins, bytes));
        return path;
    }

    // Runs the patch in its folder; `environment` is put before the command ("NAME=value ...").
    PatchRun RunPatch(const std::string& patch, const std::string& arguments = "", const std::string& environment = "") {
        std::string messages = dir.File("messages.txt");
        fs::remove(messages);
        std::string command = "cd " + test::ShellQuote(fs::path(patch).parent_path().string()) +
                              " && OSTREL_PATCH_MESSAGES=" + test::ShellQuote(WindowsPath(messages)) + " " +
                              environment + " " + Wine(test::ShellQuote(patch) + " " + arguments) + " 2>&1";
        test::ToolResult result = test::RunTool(command);
        return {result.status, Lines(messages)};
    }

    // The archives the stand-in storm.dll was asked to open: "name\tpriority\topened|refused".
    std::vector<std::string> Opened() const { return Lines(game + "opened.log"); }

    static void SetInstallPath(const std::string& view, const std::string& folder) {
        test::ToolResult added = test::RunTool(
            Wine("reg add 'HKLM\\SOFTWARE\\Blizzard Entertainment\\Starcraft' /v InstallPath /t REG_SZ /d " +
                 test::ShellQuote(folder) + " /f " + view + " 2>&1"));
        ASSERT_EQ(added.status, 0) << added.output;
    }
    static void ClearInstallPath(const std::string& view) {
        test::RunTool(Wine("reg delete 'HKLM\\SOFTWARE\\Blizzard Entertainment\\Starcraft' /f " + view + " 2>&1"));
    }

    // What is left of the patch program's private folders in the temporary folders of Wine's users.
    static std::vector<std::string> LeftInTemp() {
        std::vector<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(WinePrefix::Users(),
                                                                  fs::directory_options::skip_permission_denied))
            if (entry.path().filename().string().starts_with("OstrelPatch-")) left.push_back(entry.path().string());
        return left;
    }

    static bool GameStillRunning() {
        test::ToolResult listed = test::RunTool(Wine(test::ShellQuote(Fakes + "/ListProcesses.exe")));
        return listed.output.find("StarCraft.exe") != std::string::npos;
    }

    std::string PatchLine(const std::string& patch) const {
        return WindowsPath(patch) + "\t" + std::to_string(0x7F000000u) + "\topened";
    }

    test::TempDir dir;
    std::string archive;
    std::string game;       // the stand-in game's folder, with its final separator
    std::string elsewhere;  // a folder without the game
};

const std::string StarDatLine = "StarDat.mpq\t1000\topened";

TEST_F(PatchUnderWine, TheGameReadsThePatchsArchiveFirstAndAboveItsOwn) {
    // The patch in the game's folder: the folder is found without the registry.
    std::string patch = MakePatch(game + "My Mod.exe");
    PatchRun run = RunPatch(patch);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(Opened(), (std::vector<std::string>{PatchLine(patch), StarDatLine}));
    EXPECT_TRUE(LeftInTemp().empty()) << LeftInTemp().front();
}

TEST_F(PatchUnderWine, TheRegistryNamesTheGameInEitherView) {
    std::string patch = MakePatch(elsewhere + "mod.exe");
    struct Case {
        const char* view;
        std::string installPath;
    };
    for (const Case& c : {Case{"/reg:32", WindowsPath(game)}, Case{"/reg:64", WindowsPath(game) + "\\"}}) {
        fs::remove(game + "opened.log");
        SetInstallPath(c.view, c.installPath);
        PatchRun run = RunPatch(patch);
        ClearInstallPath(c.view);
        EXPECT_EQ(run.status, 0) << c.view;
        EXPECT_TRUE(run.messages.empty()) << c.view << ": " << run.messages.front();
        EXPECT_EQ(Opened(), (std::vector<std::string>{PatchLine(patch), StarDatLine})) << c.view;
    }
}

TEST_F(PatchUnderWine, WithoutTheGameInRegistryOrBesideItTheFolderIsAskedFor) {
    std::string patch = MakePatch(elsewhere + "mod.exe");
    const std::string question =
        "Folder dialog: StarCraft was not found. Choose the game's folder, the one that holds StarCraft.exe.";
    struct Case {
        const char* what;
        std::string answer;                  // empty: the dialog is cancelled
        std::vector<std::string> messages;   // after the question
        bool started;
    };
    const Case cases[] = {
        {"cancelled", "",
         {"StarCraft not found: StarCraft was not found, so the patch cannot start it. Install the game, or put the "
          "patch into the game's folder (the one that holds StarCraft.exe) and run it again."},
         false},
        {"not the game's folder", WindowsPath(elsewhere),
         {"StarCraft not found: " + WindowsPath(elsewhere) + " is not StarCraft's folder: it holds no StarCraft.exe."},
         false},
        {"the game's folder", WindowsPath(game), {}, true},
    };
    // A stale registry value, whose folder holds no game, is passed over.
    SetInstallPath("/reg:32", WindowsPath(elsewhere));
    for (const Case& c : cases) {
        fs::remove(game + "opened.log");
        PatchRun run = RunPatch(patch, "", c.answer.empty() ? "" : "OSTREL_PATCH_FOLDER=" + test::ShellQuote(c.answer));
        EXPECT_EQ(run.status, c.started ? 0 : 1) << c.what;
        std::vector<std::string> expected = {question + " [" + (c.answer.empty() ? "cancelled" : c.answer) + "]"};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(run.messages, expected) << c.what;
        EXPECT_EQ(Opened().size(), c.started ? 2u : 0u) << c.what;
    }
    ClearInstallPath("/reg:32");
}

TEST_F(PatchUnderWine, EveryFailureIsSaidAndLeavesNoGameRunning) {
    Bytes userDataOnly = ReadWholeFile(archive);
    userDataOnly[3] = 0x1B;  // an archive's user-data header, with no archive after it
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // makes the patch, returns it
        std::string message;                   // the start of the one message
        bool storm;                            // whether storm.dll was asked
    };
    const Case cases[] = {
        {"no layout after the program",
         [&] {
             Bytes bytes = ReadWholeFile(MakePatch(game + "mod.exe"));
             size_t stub = fs::file_size(OSTREL_PATCHSTUB64);
             bytes[stub] = 'W';
             WriteFileSafely(game + "mod.exe", bytes);
             return game + "mod.exe";
         },
         "Patch damaged: The patch is damaged: No patch data follows the program", false},
        {"no archive where the layout says",
         [&] {
             Bytes junk = test::PatternBytes(3000, 9);
             return MakePatch(game + "mod.exe", {}, &junk);
         },
         "Patch damaged: The patch is damaged: no MPQ archive starts at offset", false},
        {"an archive the game's library refuses", [&] { return MakePatch(game + "mod.exe", {}, &userDataOnly); },
         "Patch not loaded: The patch could not be loaded into StarCraft: the game's archive library could not open "
         "the archive inside the patch, which may be damaged: ",
         true},
        {"a storm.dll without the archive function",
         [&] {
             fs::copy_file(Fakes + "/storm-without-open/storm.dll", game + "storm.dll",
                           fs::copy_options::overwrite_existing);
             return MakePatch(game + "mod.exe");
         },
         "Patch not loaded: The patch could not be loaded into StarCraft: the game's storm.dll has no function to "
         "open archives (ordinal 266). The game was closed.",
         false},
        {"no storm.dll",
         [&] {
             fs::remove(game + "storm.dll");
             return MakePatch(game + "mod.exe");
         },
         "Patch not loaded: The patch could not be loaded into StarCraft: the game's storm.dll could not be loaded: ",
         false},
        {"a StarCraft.exe that is no program",
         [&] {
             fs::copy_file(Fakes + "/storm/storm.dll", game + "storm.dll", fs::copy_options::overwrite_existing);
             dir.Write("game/StarCraft.exe", std::string("not a program"));
             return MakePatch(game + "mod.exe");
         },
         "StarCraft not started: StarCraft could not be started: " + WindowsPath(game + "StarCraft.exe") +
             " is not a 64-bit Windows program.",
         false},
    };
    for (const Case& c : cases) {
        fs::remove(game + "opened.log");
        PatchRun run = RunPatch(c.prepare());
        EXPECT_EQ(run.status, 1) << c.what;
        ASSERT_EQ(run.messages.size(), 1u) << c.what;
        EXPECT_EQ(run.messages[0].substr(0, c.message.size()), c.message) << c.what << ": " << run.messages[0];
        // The game never ran: it would have opened its own archive.
        std::vector<std::string> opened = Opened();
        EXPECT_EQ(opened.size(), c.storm ? 1u : 0u) << c.what;
        EXPECT_TRUE(LeftInTemp().empty()) << c.what;
    }
    EXPECT_FALSE(GameStillRunning());
}

TEST_F(PatchUnderWine, PluginsAreNotRunAndTheGameStartsWithoutThem) {
    PluginRecord plugin{77, "p.qdp", "P", {{1, test::PatternBytes(3000, 4)}}, true, test::PatternBytes(1000, 6)};
    std::string patch = MakePatch(game + "plugged.exe", {plugin, PluginRecord{78, "q.qdp", "Q", {}, true, Bytes{}}});
    PatchRun run = RunPatch(patch);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{"Plugins not run: This patch carries 2 MPQDraft plugins, which "
                                                     "are not run. StarCraft starts with the patch's archive alone."});
    EXPECT_EQ(Opened(), (std::vector<std::string>{PatchLine(patch), StarDatLine}));
}

TEST_F(PatchUnderWine, ExtractWritesTheArchiveBesideThePatchByteForByte) {
    PluginRecord plugin{5, "p.qdp", "P", {}, true, Bytes(600, 1)};
    std::string patch = MakePatch(elsewhere + "My Mod.exe", {plugin});
    PatchRun run = RunPatch(patch, "--extract");
    EXPECT_EQ(run.status, 0);
    std::string extracted = elsewhere + "My Mod.mpq";
    EXPECT_EQ(run.messages, std::vector<std::string>{"Extract the archive: Wrote " + WindowsPath(extracted) + " (" +
                                                     std::to_string(fs::file_size(archive)) + " bytes)."});
    EXPECT_EQ(ReadWholeFile(extracted), ReadWholeFile(archive));
    EXPECT_FALSE(fs::exists(game + "opened.log")) << "--extract starts no game";
}

TEST_F(PatchUnderWine, ExtractReplacesAnArchiveThatIsThereOnlyWhenTold) {
    std::string patch = MakePatch(elsewhere + "mod.exe");
    std::string target = elsewhere + "mod.mpq";
    std::string precious = dir.Write("precious.txt", std::string("keep me"));
    struct Case {
        const char* what;
        bool link;  // the archive's name is a link to the person's file
    };
    for (const Case c : {Case{"a file", false}, Case{"a link", true}}) {
        fs::remove(target);
        if (c.link)
            fs::create_symlink(precious, target);
        else
            dir.Write("elsewhere/mod.mpq", std::string("older"));
        // Asked, the safe answer is No: nothing changes, and it says how to replace it.
        PatchRun asked = RunPatch(patch, "--extract");
        EXPECT_EQ(asked.status, 1) << c.what;
        ASSERT_EQ(asked.messages.size(), 2u) << c.what;
        EXPECT_EQ(asked.messages[0], "Extract the archive: " + WindowsPath(target) + " already exists. Replace it? [No]");
        EXPECT_NE(asked.messages[1].find("was not replaced. Run the patch with --extract --replace"), std::string::npos)
            << asked.messages[1];
        EXPECT_EQ(fs::is_symlink(target), c.link) << c.what;
        // Told: the name gets the archive; a link is replaced, not written through.
        PatchRun told = RunPatch(patch, "--extract --replace");
        EXPECT_EQ(told.status, 0) << c.what;
        EXPECT_FALSE(fs::is_symlink(target)) << c.what;
        EXPECT_EQ(ReadWholeFile(target), ReadWholeFile(archive)) << c.what;
        EXPECT_EQ(ReadWholeFile(precious), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'})) << c.what;
    }
}

TEST_F(PatchUnderWine, ExtractLeavesALinkPlantedForItsNewFileAlone) {
    std::string patch = MakePatch(elsewhere + "mod.exe");
    std::string precious = dir.Write("precious.txt", std::string("keep me"));
    fs::create_symlink(precious, elsewhere + "mod.mpq.part");
    PatchRun run = RunPatch(patch, "--extract");
    EXPECT_EQ(run.status, 0) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(ReadWholeFile(precious), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_TRUE(fs::is_symlink(elsewhere + "mod.mpq.part"));
    EXPECT_EQ(ReadWholeFile(elsewhere + "mod.mpq"), ReadWholeFile(archive));
    EXPECT_FALSE(fs::is_symlink(elsewhere + "mod.mpq"));
    EXPECT_FALSE(fs::exists(elsewhere + "mod.mpq.part2")) << "the new file took the archive's name";
}

TEST_F(PatchUnderWine, AnUnknownOptionShowsTheUsage) {
    std::string patch = MakePatch(elsewhere + "mod.exe");
    for (const char* arguments : {"--check", "--replace"}) {
        PatchRun run = RunPatch(patch, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_EQ(run.messages.size(), 1u) << arguments;
        EXPECT_EQ(run.messages[0].rfind("Usage: mod.exe [--extract [--replace]]", 0), 0u) << run.messages[0];
        EXPECT_FALSE(fs::exists(elsewhere + "mod.mpq")) << arguments;
    }
}

}  // namespace
}  // namespace ostrel
