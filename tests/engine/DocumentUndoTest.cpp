// Undo and redo take back and do again everything a step put in use: the tables, the string tables
// and command icons, and the archive kept from an import.
#include <gtest/gtest.h>

#include "archives/ArchiveNames.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/LoadedWorkspace.h"
#include "tools/OptionsRules.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

using test::ArchivedFile;

// Each test uses a loaded workspace with a test UI, a temporary folder and undo history.
class DocumentUndo : public test::LoadedWorkspace, public testing::Test {
protected:
    // The game's string table holds only "Game Marine" and its icons are three 1 bytes, so undoing
    // back to the start shows these values.
    DocumentUndo() {
        test::SetGameFile(ws, TblStatTxt, MakeTbl({"Game Marine"}));
        test::SetGameFile(ws, CustomIconsFile, Bytes{1, 1, 1});
        ws.Options.LoadGRPFromMPQ = true;
    }
    // An archive with its own units table, string table and icons.
    std::string Mod(const std::string& name, uint8_t fill) {
        // The fill value sets every units byte and both icon bytes. A unit's low byte and the
        // icons therefore tell which archive is in use.
        return test::WriteArchive(folder.File(name), {{DatInternalName(KindUnits), Image(KindUnits, fill)},
                                                      {TblInternalName(TblStatTxt), MakeTbl({"Mod Marine " + name})},
                                                      {IconsInternalName, Bytes{fill, fill}}});
    }
    // The first string as the weapons page lists it ("<0>" shows the string's end).
    std::string FirstName() { return ws.FillFromTbl("stat_txt", KindWeapons).at(1); }
    const Bytes& IconsInUse() const { return ws.Doc.IconsInUse().Data; }
    // When no import archive is kept, this gives an empty string.
    std::string KeptArchive() const { return ws.Doc.ImportArchive() ? ws.Doc.ImportArchive()->Path() : ""; }
    // The callers mask with 0xFF because variable 0 may span several bytes of the repeated fill.
    int32_t Unit0() const { return ws.Doc.Table(KindUnits).Value(0, 0); }
};

TEST_F(DocumentUndo, AnImportIsTakenBackWithItsNamesIconsAndArchive) {
    const std::string first = Mod("first.mpq", 5);
    const std::string second = Mod("second.mpq", 9);
    ASSERT_TRUE(ws.ImportFromArchive(first));
    ASSERT_TRUE(ws.ImportFromArchive(second));
    ASSERT_EQ(FirstName(), "Mod Marine second.mpq<0>");
    ASSERT_EQ(KeptArchive(), second);

    struct Expected {
        std::string name;
        Bytes icons;
        std::string archive;
        int32_t unit0;
    };
    const Expected atSecond{"Mod Marine second.mpq<0>", {9, 9}, second, 9};
    const Expected atFirst{"Mod Marine first.mpq<0>", {5, 5}, first, 5};
    const Expected atGame{"Game Marine<0>", {1, 1, 1}, "", 0};
    // Each state is checked on all five things one step puts in use.
    auto check = [&](const Expected& e, const std::string& when) {
        EXPECT_EQ(FirstName(), e.name) << when;
        EXPECT_EQ(IconsInUse(), e.icons) << when;
        EXPECT_EQ(KeptArchive(), e.archive) << when;
        EXPECT_EQ(ws.Doc.ImportArchiveName(), e.archive) << when;
        EXPECT_EQ(Unit0() & 0xFF, e.unit0) << when;
    };
    // Clearing the flags first shows which lists the undo asks to refill.
    ws.RefillLists.fill(false);
    ASSERT_TRUE(ws.UndoExecute());
    check(atFirst, "first undo");
    // The pages that list the string table and the icons show the copies now in use.
    EXPECT_TRUE(ws.RefillLists[KindUnits]);
    EXPECT_TRUE(ws.RefillLists[KindWeapons]);
    // Undo and redo then walk from second to first to the game files and back.
    ASSERT_TRUE(ws.UndoExecute());
    check(atGame, "second undo");
    ASSERT_TRUE(ws.RedoExecute());
    check(atFirst, "first redo");
    ASSERT_TRUE(ws.RedoExecute());
    check(atSecond, "second redo");
}

TEST_F(DocumentUndo, OpeningATableOverAnEditedImportIsTakenBackWhole) {
    ASSERT_TRUE(ws.ImportFromArchive(Mod("mod.mpq", 3)));
    ws.CurrentKind = KindUnits;
    // Unit 0 is edited to 77 after the import, so the table differs from both the archive and the
    // file on disk.
    ws.EditTable("Hit Points", "", {KindUnits, 0, -1}, [&] { Table(KindUnits).SetValue(0, 0, 77); });
    const std::string onDisk = folder.Write("units.dat", Image(KindUnits, 4));
    // The test UI gives Discard to the open's question about the edited table, so the open goes
    // ahead.
    ui.answers = {ButtonDiscard};
    ASSERT_EQ(ws.OpenDatFile(onDisk), KindUnits);
    ASSERT_EQ(Unit0() & 0xFF, 4);
    EXPECT_FALSE(ws.Doc.Table(KindUnits).FromArchive());

    ASSERT_TRUE(ws.UndoExecute());
    EXPECT_EQ(Unit0(), 77) << "the edited values come back";
    EXPECT_TRUE(ws.Doc.Table(KindUnits).FromArchive());
    // Undo brings back the modified state together with the values and the archive flag.
    EXPECT_TRUE(ws.Modified(KindUnits));
    EXPECT_EQ(FirstName(), "Mod Marine mod.mpq<0>") << "the imported names stay in use";
    EXPECT_EQ(IconsInUse(), (Bytes{3, 3}));

    ASSERT_TRUE(ws.RedoExecute());
    EXPECT_EQ(Unit0() & 0xFF, 4);
    EXPECT_EQ(ws.Doc.Table(KindUnits).FileName(), onDisk);
    // After redo the table is the file on disk, unedited.
    EXPECT_FALSE(ws.Modified(KindUnits));
}

TEST_F(DocumentUndo, AnImportThatWasCancelledLeavesNothingToUndo) {
    ws.EditTable("Hit Points", "", {KindUnits, 0, -1}, [&] { Table(KindUnits).SetValue(0, 0, 77); });
    const size_t steps = ws.Doc.History().Size();
    // Cancel stops the import, which still returns true, and records no step.
    ui.answers = {ButtonCancel};
    EXPECT_TRUE(ws.ImportFromArchive(Mod("mod.mpq", 3)));
    EXPECT_EQ(ws.Doc.History().Size(), steps);
    EXPECT_EQ(FirstName(), "Game Marine<0>");
    // The earlier edit of 77 survives the cancelled import.
    EXPECT_EQ(Unit0(), 77);
}

}  // namespace
}  // namespace ostrel
