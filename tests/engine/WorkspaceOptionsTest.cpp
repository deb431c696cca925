/*
 * Tests the workspace's options commands: replacing the custom string tables and the icons file,
 * choosing the graphics archive, managing external program links, and associating DAT files. Each
 * test queues file-dialog paths and button answers on the scripted `ui`, calls one command on
 * `ws`, and checks three things. These are the list-refill and tree-rebuild marks, what the
 * document now holds and where it came from, and the messages shown. SetUp loads default files
 * from the temporary `folder` and clears both mark arrays. `Marked` turns a mark array into the
 * indices that are set, so each expectation is a short sorted list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/DamagedArchives.h"
#include "support/LoadedWorkspace.h"
#include "support/ScopedEnv.h"
#include "tools/DatAssociation.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

class OptionsCommands : public test::LoadedWorkspace, public testing::Test {
protected:
    void SetUp() override {
        // Every table kind and the icons get a file under Default/ before the two loads below read
        // the defaults from disk.
        for (int t = 0; t < TblKindCount; ++t) folder.Write("Default/" + TblFileName(t) + ".tbl", Bytes{1, 0, 4, 0, 'D', 0});
        folder.Write("Default/cmdicons.grp", Bytes{9, 9});
        ws.LoadCustomFile(TblStatTxt, ws.DefaultCustomFilePath(TblStatTxt));
        ws.LoadCustomFile(CustomIconsFile, ws.DefaultCustomFilePath(CustomIconsFile));
        // Loading in SetUp sets marks of its own. Clearing them here means a test's checks see
        // only what its own commands marked.
        ws.RefillLists = {};
        ws.RebuildTree = {};
    }
    // Walks the kinds in ascending order and keeps those whose mark is true. For example, marks at
    // 10, 0 and 5 give {0, 5, 10}, and an all-false array gives an empty vector.
    std::vector<int> Marked(const std::array<bool, DatKindCount>& marks) const {
        std::vector<int> kinds;
        for (int k = 0; k < DatKindCount; ++k)
            if (marks[static_cast<size_t>(k)]) kinds.push_back(k);
        return kinds;
    }
};

// How a custom file is replaced in the dialog: its browse button, its "Default" button, or typing in
// its box.
enum class Way { Browse, Default, HandEdit };

// Each case names a file, the way it is replaced, and the exact lists to refill and trees to
// rebuild. A file's refill set is the same whichever way it is replaced. Only a hand-typed
// stat_txt adds tree rebuilds.
TEST_F(OptionsCommands, EachFileMarksTheListsAndTreesThatShowItHoweverItIsReplaced) {
    struct Case {
        int file;
        Way way;
        std::vector<int> refill;
        std::vector<int> rebuild;
    } cases[] = {
        {TblStatTxt, Way::Browse, {0, 1, 5, 6, 10}, {}},
        {TblStatTxt, Way::Default, {0, 1, 5, 6, 10}, {}},
        // Typed by hand, stat_txt also rebuilds the trees that may be named from it.
        {TblStatTxt, Way::HandEdit, {0, 1, 5, 6, 10}, {0, 1, 5, 6}},
        {TblImages, Way::HandEdit, {4}, {}},
        {TblPortdata, Way::Browse, {8}, {}},
        {TblSfxdata, Way::Default, {7}, {}},
        {TblMapdata, Way::Browse, {9}, {}},
        {CustomIconsFile, Way::Browse, {1, 5, 6}, {}},
        {CustomIconsFile, Way::Default, {1, 5, 6}, {}},
        {CustomIconsFile, Way::HandEdit, {1, 5, 6}, {}},
    };
    // The rebuild column assumes custom labels are off. With them on, a browsed stat_txt also
    // rebuilds trees 0, 1, 5 and 6, as a later test shows.
    ASSERT_FALSE(ws.Options.UseCustomLabels);
    for (const Case& c : cases) {
        const std::string name = CustomFileName(c.file);
        // The marks are reset per case, so one case's marks never leak into the next case's
        // comparison.
        ws.RefillLists = {};
        ws.RebuildTree = {};
        // The file is written under mod/ with the exact name of the file it replaces, so the
        // browse path's name check accepts it. Because the box shows a mod/ path rather than the
        // default, the Default click reloads too.
        const std::string path = folder.Write("mod/" + name, Bytes{1, 0, 4, 0, 'M', 0});
        switch (c.way) {
            case Way::Browse: EXPECT_TRUE(ws.CustomFileChosen(c.file, path)) << name; break;
            case Way::Default: EXPECT_TRUE(ws.OptionsDefaultClick(c.file, path)) << name; break;
            case Way::HandEdit: EXPECT_TRUE(ws.OptionsPathChange(c.file, path)) << name; break;
        }
        EXPECT_EQ(Marked(ws.RefillLists), c.refill) << name;
        EXPECT_EQ(Marked(ws.RebuildTree), c.rebuild) << name;
    }
    // No case, whichever way it is replaced, may show any message.
    EXPECT_TRUE(ui.messages.empty());
}

// Two dialog results are queued. images.tbl is refused for its name, the dialog reopens, and
// STAT_TXT.TBL is accepted although its case differs.
TEST_F(OptionsCommands, ABrowsedStringTableMustHaveItsNameInAnyCase) {
    const std::string wrong = folder.Write("mod/images.tbl", Bytes{1});
    const std::string right = folder.Write("mod/STAT_TXT.TBL", Bytes{1, 0, 4, 0, 'M', 0});
    // Starting from the archive's copy lets the test see TblFromArchive turn false once a file
    // from disk is loaded.
    test::UseArchiveFile(ws, TblStatTxt, true);
    ui.paths = {wrong, right};

    EXPECT_TRUE(ws.OptionsCustomFileLoad(TblStatTxt));

    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"File is not \"stat_txt.tbl\"."});
    ASSERT_EQ(ui.dialogs.size(), 2u);  // the dialog stayed open after the refusal
    EXPECT_EQ(ui.dialogs[0].Filters.at(0).Patterns, "stat_txt.tbl");
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Name, right);
    // The last byte being 0 and byte 4 being 'M' rather than the default's 'D' show that the
    // browsed file's bytes were stored.
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Data.back(), 0);
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Data[4], 'M');
    EXPECT_FALSE(ws.Doc.TblFromArchive(TblStatTxt));
    EXPECT_EQ(Marked(ws.RefillLists), (std::vector<int>{0, 1, 5, 6, 10}));
    EXPECT_TRUE(Marked(ws.RebuildTree).empty());
}

// A non-TBL file is refused and the dialog reopens. The queued std::nullopt then closes it as a
// cancel, so the command returns false and marks nothing.
TEST_F(OptionsCommands, CancellingTheDialogChangesNothing) {
    ui.paths = {folder.Write("mod/readme.txt", "x"), std::nullopt};
    EXPECT_FALSE(ws.OptionsCustomFileLoad(TblImages));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The selected file is not a TBL file. Please choose a TBL file."});
    EXPECT_TRUE(Marked(ws.RefillLists).empty());
}

// As with tables, the name check ignores case. Loading from disk clears IconsFromArchive and
// refills lists 1, 5 and 6.
TEST_F(OptionsCommands, IconsMustBeCmdiconsAndStopComingFromTheArchive) {
    const std::string icons = folder.Write("mod/CmdIcons.grp", Bytes{1, 2, 3});
    test::UseArchiveFile(ws, CustomIconsFile, true);
    ui.paths = {folder.Write("mod/icons.grp", Bytes{1}), icons};
    EXPECT_TRUE(ws.OptionsCustomFileLoad(CustomIconsFile));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"File is not \"cmdicons.grp\".\nYou must choose a \"cmdicons.grp\" file."});
    EXPECT_EQ(ws.Doc.GameIcons().Name, icons);
    EXPECT_FALSE(ws.Doc.IconsFromArchive());
    EXPECT_EQ(Marked(ws.RefillLists), (std::vector<int>{1, 5, 6}));
}

// OptionsDefaultClick receives the path the box shows now. When that is already the default path
// it returns std::nullopt and leaves data and source untouched. Otherwise it returns the default
// path and reloads from disk.
TEST_F(OptionsCommands, DefaultReloadsOnlyWhatTheBoxDoesNotShowAlready) {
    const std::string path = ws.DefaultCustomFilePath(TblStatTxt);
    // The data is shrunk to the single byte 7 under the same name, so a reload shows up as the
    // size returning to 6.
    test::SetGameFile(ws, TblStatTxt, CustomFile{ws.Doc.GameTbl(TblStatTxt).Name, Bytes{7}});
    test::UseArchiveFile(ws, TblStatTxt, true);

    EXPECT_EQ(ws.OptionsDefaultClick(TblStatTxt, path), std::nullopt);
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Data, Bytes{7});
    EXPECT_TRUE(ws.Doc.TblFromArchive(TblStatTxt));
    EXPECT_TRUE(Marked(ws.RefillLists).empty());

    // The box shows a mod path, so the default six-byte file is reloaded, the archive source is
    // dropped, and the stat_txt lists are refilled.
    EXPECT_EQ(ws.OptionsDefaultClick(TblStatTxt, "/mod/stat_txt.tbl"), path);
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Data.size(), 6u);
    EXPECT_FALSE(ws.Doc.TblFromArchive(TblStatTxt));
    EXPECT_EQ(Marked(ws.RefillLists), (std::vector<int>{0, 1, 5, 6, 10}));
    EXPECT_TRUE(Marked(ws.RebuildTree).empty());
}

// For icons that came from the archive, Default sets the default path as the name yet keeps the
// archive as the source.
TEST_F(OptionsCommands, TheIconsDefaultKeepsTheArchivesIcons) {
    test::UseArchiveFile(ws, CustomIconsFile, true);
    EXPECT_TRUE(ws.OptionsDefaultClick(CustomIconsFile, "/mod/cmdicons.grp"));
    EXPECT_TRUE(ws.Doc.IconsFromArchive());
    EXPECT_EQ(ws.Doc.GameIcons().Name, ws.DefaultCustomFilePath(CustomIconsFile));
}

// A typed path that does not exist returns false and marks nothing. Any existing file is loaded
// whatever its name, and the trees named from stat_txt are rebuilt as well.
TEST_F(OptionsCommands, ATypedPathLoadsAnyExistingFileAndRebuildsTheNamedTrees) {
    // "mod/stat_tx" is never written, so this path does not exist on disk.
    EXPECT_FALSE(ws.OptionsPathChange(TblStatTxt, folder.File("mod/stat_tx")));
    EXPECT_TRUE(Marked(ws.RefillLists).empty());

    const std::string any = folder.Write("mod/strings.bin", Bytes{1, 0, 4, 0, 'H', 0});
    test::UseArchiveFile(ws, TblStatTxt, true);
    EXPECT_TRUE(ws.OptionsPathChange(TblStatTxt, any));
    EXPECT_EQ(ws.Doc.GameTbl(TblStatTxt).Name, any);
    EXPECT_FALSE(ws.Doc.TblFromArchive(TblStatTxt));
    EXPECT_EQ(Marked(ws.RefillLists), (std::vector<int>{0, 1, 5, 6, 10}));
    EXPECT_EQ(Marked(ws.RebuildTree), (std::vector<int>{0, 1, 5, 6}));
    EXPECT_TRUE(ui.messages.empty());
}

// With custom labels on, even a browsed stat_txt rebuilds the four trees whose captions come from
// it.
TEST_F(OptionsCommands, WithCustomLabelsABrowsedStatTxtAlsoRebuildsTheTreesNamedFromIt) {
    ws.Options.UseCustomLabels = true;
    ui.paths = {folder.Write("mod/stat_txt.tbl", Bytes{1, 0, 4, 0, 'N', 0})};
    EXPECT_TRUE(ws.OptionsCustomFileLoad(TblStatTxt));
    EXPECT_EQ(Marked(ws.RebuildTree), (std::vector<int>{0, 1, 5, 6}));
}

// Turning labels on marks those trees by itself, with no file being loaded.
TEST_F(OptionsCommands, CustomLabelsRebuildTheTreesNamedFromStatTxt) {
    ws.SetUseCustomLabels(true);
    EXPECT_TRUE(ws.Options.UseCustomLabels);
    EXPECT_EQ(Marked(ws.RebuildTree), (std::vector<int>{0, 1, 5, 6}));
}

// A refused archive leaves GrpArchive null and keeps the earlier name. An accepted one opens at
// PriorityGrpArchive, and its files become readable through ReadGameFile.
TEST_F(OptionsCommands, TheGraphicsArchiveMustOpen) {
    folder.MakeDir("mod");
    const std::string archive = test::WriteArchive(folder.File("mod/graphics.mpq"), {{"unit\\x.grp", Bytes{1}}});
    // The name is set without opening anything, so the check shows that a refusal does not
    // overwrite the name.
    ws.GrpArchiveName = "/old/graphics.mpq";
    ui.paths = {folder.Write("mod/notes.mpq", "not an archive"), std::nullopt};
    EXPECT_FALSE(ws.ExtGRPSourceLoadClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"File is not an MPQ archive.\nYou must choose an MPQ archive."});
    EXPECT_EQ(ws.GrpArchive, nullptr);
    EXPECT_EQ(ws.GrpArchiveName, "/old/graphics.mpq");

    ui.paths = {archive};
    EXPECT_TRUE(ws.ExtGRPSourceLoadClick());
    ASSERT_NE(ws.GrpArchive, nullptr);
    EXPECT_EQ(ws.GrpArchive->Priority(), PriorityGrpArchive);
    EXPECT_EQ(ws.GrpArchiveName, archive);
    EXPECT_TRUE(ws.ReadGameFile("unit\\x.grp"));
}

// While an archive is open, refusing a plain text file or a damaged archive must leave the open
// one in place with its name and priority. Each refusal has its own message, and the damaged one's
// message is built from IsMpqArchive's reason.
TEST_F(OptionsCommands, ARefusedGraphicsArchiveKeepsTheOneInUse) {
    folder.MakeDir("mod");
    const std::string inUse = test::WriteArchive(folder.File("mod/graphics.mpq"), {{"unit\\x.grp", Bytes{1}}});
    ws.GrpArchiveName = inUse;
    ws.OpenGrpArchive();
    ASSERT_NE(ws.GrpArchive, nullptr);
    const std::string damaged = test::WriteArchive(folder.File("mod/damaged.mpq"), {{"unit\\y.grp", Bytes{2}}});
    test::PutU32(damaged, 16, 0x7FFFFFF0);  // the hash table after the end of the file
    std::string reason;
    // These asserts make sure the damaged file really fails the check with a reason, or the second
    // case would not test DamagedArchiveMessage.
    ASSERT_FALSE(IsMpqArchive(damaged, &reason));
    ASSERT_FALSE(reason.empty());

    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.Write("mod/notes.mpq", "not an archive"), "File is not an MPQ archive.\nYou must choose an MPQ archive."},
        {damaged, DamagedArchiveMessage(damaged, reason)},
    };
    for (const Case& c : cases) {
        // Messages are cleared per case, so the comparison sees exactly that case's single
        // message.
        ui.messages.clear();
        ui.paths = {c.path, std::nullopt};
        EXPECT_FALSE(ws.ExtGRPSourceLoadClick()) << c.path;
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(ws.GrpArchiveName, inUse);
        ASSERT_NE(ws.GrpArchive, nullptr) << c.path;
        EXPECT_EQ(ws.GrpArchive->Priority(), PriorityGrpArchive);
        // A file from the in-use archive still reads, which shows the archive was not closed by
        // the refusal.
        EXPECT_TRUE(ws.ReadGameFile("unit\\x.grp")) << c.path;
    }
}

// Adding needs an existing file of any type; a missing one is reported and the dialog reopens.
// Removal by index rejects -1 and an index equal to the size. RemoveAll asks first, and only a Yes
// empties the list.
TEST_F(OptionsCommands, LinksAreAddedOnlyForExistingFilesAndRemovedByIndex) {
    const std::string a = folder.Write("tools/a.exe", "a");
    const std::string b = folder.Write("tools/b.txt", "b");
    ui.paths = {folder.File("tools/gone.exe"), a};
    EXPECT_TRUE(ws.AddExternalProgExecute());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The selected file does not exist!"});
    ui.paths = {b};
    EXPECT_TRUE(ws.AddExternalProgExecute());
    EXPECT_EQ(ws.ExternalPrograms, (Lines{a, b}));

    EXPECT_FALSE(ws.RemoveExternalProgram(-1));
    EXPECT_FALSE(ws.RemoveExternalProgram(2));
    EXPECT_TRUE(ws.RemoveExternalProgram(0));
    EXPECT_EQ(ws.ExternalPrograms, Lines{b});

    // Answers are consumed in order, so the first RemoveAll gets No and keeps the list, and the
    // second gets Yes.
    ui.answers = {ButtonNo, ButtonYes};
    EXPECT_FALSE(ws.RemoveAllExternalPrograms());
    EXPECT_EQ(ws.ExternalPrograms, Lines{b});
    EXPECT_TRUE(ws.RemoveAllExternalPrograms());
    EXPECT_TRUE(ws.ExternalPrograms.empty());
    EXPECT_EQ(ui.messages.back().text, "Are you sure you want to remove all external links?");
}

// A LinkStarter that records each call as text instead of starting anything. Run returns `runs`,
// so a test can make running fail, and Open always succeeds.
struct RecordingStarter : LinkStarter {
    bool Run(const std::string& program, const std::string& folder) override {
        calls.push_back("run " + program + " in " + folder);
        return runs;
    }
    bool Open(const std::string& document) override {
        calls.push_back("open " + document);
        return true;
    }
    std::vector<std::string> calls;
    bool runs = true;
};

TEST_F(OptionsCommands, LinksRunProgramsOpenDocumentsAndReportMissingFiles) {
    const std::string program = folder.Write("tools/run me", "#!/bin/sh\n");
    // Giving the owner all permissions marks this file executable, so it goes to Run in its own
    // folder. notes.txt goes to Open instead.
    fs::permissions(program, fs::perms::owner_all);
    const std::string document = folder.Write("tools/notes.txt", "n");
    ws.ExternalPrograms = {program, document, folder.File("tools/deleted.exe")};
    RecordingStarter starter;

    // Index 2 was never written, so it is reported and reaches neither Run nor Open.
    for (size_t i = 0; i < 3; ++i) ws.LoadExternalProgramExecute(i, starter);

    EXPECT_EQ(starter.calls, (std::vector<std::string>{"run " + program + " in " + folder.File("tools/"),
                                                       "open " + document}));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The selected file does not exist!"});
    // A link to a missing file is reported but stays in the list.
    EXPECT_EQ(ws.ExternalPrograms.size(), 3u);

    // A file marked executable that is no program is opened instead.
    starter.calls.clear();
    // With Run failing, the command falls back to Open on the same path, so both calls are
    // recorded.
    starter.runs = false;
    ws.LoadExternalProgramExecute(0, starter);
    EXPECT_EQ(starter.calls, (std::vector<std::string>{"run " + program + " in " + folder.File("tools/"),
                                                       "open " + program}));
}

// The data, config and PATH variables point into a temporary home, so everything the association
// writes lands there. A No answer writes nothing, and a Yes answer writes the desktop entry and
// reports success.
TEST_F(OptionsCommands, AssociationAsksFirstAndReportsHowItWent) {
    test::TempDir home;
    test::ScopedEnv data("XDG_DATA_HOME", home.File("data"));
    test::ScopedEnv config("XDG_CONFIG_HOME", home.File("config"));
    test::ScopedEnv path("PATH", home.File("bin"));

    ui.answers = {ButtonNo};
    EXPECT_FALSE(ws.AssociateDatExecute("/opt/ostrel/ostrel"));
    EXPECT_FALSE(FileExists(home.File("config/mimeapps.list")));

    ui.messages.clear();
    ui.answers = {ButtonYes};
    EXPECT_TRUE(ws.AssociateDatExecute("/opt/ostrel/ostrel"));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Are you sure you want to associate DAT files with Ostrel?",
                                                    "DAT files successfully associated with Ostrel."}));
    EXPECT_TRUE(FileExists(home.File("data/applications/ostrel.desktop")));

    // A write that fails is reported with its reason, and success is not claimed.
    fs::remove_all(home.File("config"));
    // A plain file now sits where the config folder belongs, so writing there fails. The error
    // must name that path, and only two messages may appear: the question and the error.
    home.Write("config", "a file where the folder belongs");
    ui.messages.clear();
    ui.answers = {ButtonYes};
    EXPECT_FALSE(ws.AssociateDatExecute("/opt/ostrel/ostrel"));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].type, MessageType::Error);
    EXPECT_NE(ui.messages[1].text.find(home.File("config")), std::string::npos) << ui.messages[1].text;
}

}  // namespace
}  // namespace ostrel
