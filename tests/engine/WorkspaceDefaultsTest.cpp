/*
 * Tests how the workspace handles default tables: the notice shown when an entry is reloaded from
 * a placeholder default, extraction of the game's own defaults from StarDat.mpq in a game folder,
 * naming images from the game's string tables, and the one-time offer at first start. The Defaults
 * fixture joins a loaded workspace with a scripted ui. The ui's queued answers and paths drive the
 * dialogs, and its recorded messages, events and progress positions are what the tests check.
 * SetUp runs before every test, so every default the test does not write itself is a placeholder.
 */
#include <gtest/gtest.h>

#include "archives/ArchiveNames.h"
#include "archives/ExtractDefaults.h"
#include "archives/Placeholders.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/LoadedWorkspace.h"

namespace ostrel {
namespace {

class Defaults : public test::LoadedWorkspace, public testing::Test {
protected:
    void SetUp() override { WriteMissingPlaceholders(folder.Path()); }

    // A game folder whose StarDat.mpq holds units.dat (every byte 7), flingy.dat and stat_txt.tbl.
    std::string WriteGame() {
        std::string game = folder.File("game");
        MakeFolder(game);
        test::WriteArchive(game + "/StarDat.mpq", {{DatInternalName(KindUnits), Image(KindUnits, 7)},
                                                   {DatInternalName(KindFlingy), Image(KindFlingy, 9)},
                                                   {TblInternalName(TblStatTxt), Bytes{1, 0, 4, 0, 'A', 0}}});
        return game;
    }
    // Scans every recorded message for the substring. It returns true at the first match and false
    // when nothing matches, including when no message was recorded.
    bool Asked(const std::string& part) const {
        for (const auto& m : ui.messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// One row of the parameterised notice test. The name becomes the test's suffix through the lambda
// given to INSTANTIATE_TEST_SUITE_P, so it must be a valid test name.
struct NoticeCase {
    const char* name;
    Button answer;
    int32_t after;  // unit 3's variable 0 afterwards (5 before, 0 in the placeholder)
};

class PlaceholderNotice : public Defaults, public testing::WithParamInterface<NoticeCase> {};

// Reloading entry 3 from a placeholder must first show the notice that points to the extract
// command, with Yes, No and Cancel. Cancel keeps the edited 5. No reloads the placeholder's 0. Yes
// opens the folder chooser, which the null path cancels, so the 5 stays.
TEST_P(PlaceholderNotice, ReloadEntrySaysSoFirst) {
    const NoticeCase& c = GetParam();
    ws.CurrentKind = KindUnits;
    Table(KindUnits).SetValue(3, 0, 5);
    ui.answers = {c.answer};
    ui.paths = {std::nullopt};  // Yes without a game folder: the chooser is cancelled
    ws.ReloadEntryExecute(3);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.front().text.find("File > \"Extract Defaults from the Game...\""), std::string::npos);
    EXPECT_EQ(ui.messages.front().buttons, ButtonYes | ButtonNo | ButtonCancel);
    EXPECT_EQ(Table(KindUnits).Value(3, 0), c.after);
}

INSTANTIATE_TEST_SUITE_P(Answers, PlaceholderNotice,
                         testing::Values(NoticeCase{"Cancel", ButtonCancel, 5},
                                         NoticeCase{"NoReloadsThePlaceholder", ButtonNo, 0},
                                         NoticeCase{"YesWithoutAGameDoesNothing", ButtonYes, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A default written by the test is not a placeholder, so the reload shows no message. Each byte of
// that file is 3, so field 0 of entry 2 reads 0x0303.
TEST_F(Defaults, TheGamesOwnDefaultsAreNotAskedAbout) {
    WriteDefault(KindWeapons, 3);  // the person's own file
    ws.CurrentKind = KindWeapons;
    ws.ReloadEntryExecute(2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Table(KindWeapons).Value(2, 0), 0x0303);
}

// The archive holds units.dat and stat_txt.tbl but no weapons.dat, and flingy.dat is already a
// real default. Extraction replaces only the units placeholder and reloads it (7 per byte).
// Weapons stays a placeholder reading 0, and flingy keeps its bytes of 1, read as 0x0101. The
// summary is a warning that lists what was extracted, what was kept and what the game lacks. Undo
// brings the placeholder's 0 back.
TEST_F(Defaults, ExtractionReplacesPlaceholdersAndReloadsTheDefaultTables) {
    ws.GameDir = WriteGame();
    ASSERT_EQ(ws.OpenDatFile(ws.DefaultDatPath(KindUnits)), KindUnits);
    ws.OpenDatFile(ws.DefaultDatPath(KindWeapons));
    WriteDefault(KindFlingy, 1);  // not a placeholder: kept
    ws.OpenDatFile(ws.DefaultDatPath(KindFlingy));
    // Opening the tables may record messages; clearing them makes the extraction summary the front
    // message.
    ui.messages.clear();

    ASSERT_TRUE(ws.ExtractDefaultsExecute());
    EXPECT_EQ(ReadWholeFile(ws.DefaultDatPath(KindUnits)), Image(KindUnits, 7));
    EXPECT_EQ(Table(KindUnits).Value(0, 0), 7) << "the table was loaded again";
    EXPECT_EQ(Table(KindWeapons).Value(0, 0), 0) << "the game had no weapons.dat";
    EXPECT_EQ(Table(KindFlingy).Value(0, 0), 0x0101) << "the person's own default stays";
    EXPECT_FALSE(ws.Modified(KindUnits));
    // Progress must end at the full step count and then be hidden.
    EXPECT_EQ(ui.progressPositions.back(), ExtractDefaultsSteps);
    EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), "progress hide"), ui.events.end());
    ASSERT_FALSE(ui.messages.empty());
    const auto& summary = ui.messages.front();
    EXPECT_EQ(summary.type, MessageType::Warning) << "the missing files are problems";
    EXPECT_NE(summary.text.find(":\nunits.dat, stat_txt.tbl\n"), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("Kept, as they are not placeholders: flingy.dat"), std::string::npos);
    EXPECT_NE(summary.text.find("hold no arr\\weapons.dat"), std::string::npos);
    EXPECT_FALSE(ws.PlaceholderDefault(KindUnits));
    EXPECT_TRUE(ws.PlaceholderDefault(KindWeapons));

    ASSERT_TRUE(ws.UndoExecute());
    EXPECT_EQ(Table(KindUnits).Value(0, 0), 0);
}

// Image 0 refers to images.tbl string 1, "unit\\protoss\\zealot.grp". Extraction writes
// "protoss\\zealot" over the first line of Data/images.txt and keeps the other lines. It updates
// the loaded list, marks the image tree for rebuilding, bumps the list generation, and reports one
// name from images.txt.
TEST_F(Defaults, ExtractionNamesTheImagesAndTheirTreeFromTheGamesTables) {
    std::string game = folder.File("game");
    MakeFolder(game);
    Bytes images = Image(KindImages);
    images[0] = 1;  // image 0: GRP string 1
    test::WriteArchive(game + "/StarDat.mpq", {{DatInternalName(KindImages), images},
                                               {TblInternalName(TblImages), MakeTbl({"unit\\protoss\\zealot.grp"})}});
    ws.GameDir = game;
    folder.Write("Data/images.txt", "Image #0\nMy image\nNone\n");
    ws.EntryLists[KindImages] = LoadLines(folder.File("Data/images.txt"));

    ASSERT_TRUE(ws.ExtractDefaultsExecute());
    EXPECT_EQ(LoadLines(folder.File("Data/images.txt")), (Lines{"protoss\\zealot", "My image", "None"}));
    EXPECT_EQ(ws.EntryLists[KindImages].front(), "protoss\\zealot");
    EXPECT_TRUE(ws.RebuildTree[KindImages]);
    EXPECT_NE(ws.ListFilesGeneration, 0u);  // the lists filled from Data/ refill
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.front().text.find("Named from the game's tables in Data/: images.txt (1)"), std::string::npos)
        << ui.messages.front().text;
}

// The folder exists but holds no archive, so extraction fails with a single error message.
TEST_F(Defaults, AFolderWithoutTheGameIsReported) {
    ws.GameDir = folder.File("nothing-here");
    MakeFolder(ws.GameDir);
    EXPECT_FALSE(ws.ExtractDefaultsExecute());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_NE(ui.messages[0].text.find("holds none of the game's archives"), std::string::npos);
}

// The offer appears when the game is found, and answering No still sets DefaultsOffered, so a
// second call shows nothing. The flag is saved in the config and read back by a new workspace over
// the same folder.
TEST_F(Defaults, FirstStartOffersTheExtractionOnce) {
    ws.GameDir = WriteGame();
    ws.GameFound = true;
    ui.answers = {ButtonNo};
    ws.OfferExtractDefaults();
    EXPECT_TRUE(Asked("Extract the game's own tables"));
    EXPECT_TRUE(ws.DefaultsOffered);
    ui.messages.clear();
    ws.OfferExtractDefaults();
    EXPECT_TRUE(ui.messages.empty());

    // Kept across runs.
    ws.SaveConfig();
    test::ScriptedUi ui2;
    Workspace again{ui2, folder.Path()};
    again.ReadConfig();
    EXPECT_TRUE(again.DefaultsOffered);
}

// The fixture's workspace has not found the game, so nothing is offered. Under a headless ui the
// offer cannot be seen, so DefaultsOffered stays false and the offer can be made in a later run.
TEST_F(Defaults, NoOfferWithoutTheGameOrWithoutAPerson) {
    ws.OfferExtractDefaults();
    EXPECT_TRUE(ui.messages.empty());
    HeadlessUi headless;
    Workspace unattended{headless, folder.Path()};
    unattended.GameDir = WriteGame();
    unattended.GameFound = true;
    unattended.OfferExtractDefaults();
    EXPECT_FALSE(unattended.DefaultsOffered) << "nobody saw the offer";
}

}  // namespace
}  // namespace ostrel
