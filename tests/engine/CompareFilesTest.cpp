/*
 * Drives CompareFiles::Run end to end against a workspace loaded with the real formats, checking
 * its Rows, the messages and dialogs it sends through the test ui, and what a merge writes to
 * disk. Each request names two sides by path and kind; a kind of -1 makes Run take the kind from
 * the file's size. Refusals report a single error and leave the previous Rows, while identical
 * files give an information message. Merges pick values by MergeSource and write to File 1, to
 * File 2, or to a path taken from the save dialog, which the test ui feeds from its queued paths
 * and answers. The last tests cover Browse, OpenDialogCanClose and the popup sides.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/LoadedWorkspace.h"
#include "util/FileIo.h"
#include "workspace/CompareFiles.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;
// The exact texts Run reports when a side has no file to read and when the two files have no
// difference.
constexpr const char* Missing = "At least 1 file does not exist!";
constexpr const char* Identical = "Files are identical!";

// A workspace with the real formats and two weapons files in a mod folder: mod/a.dat and mod/b.dat
// differ in entry 3 (damage amount 20 against 25) and entry 7 (cooldown 0 against 9). Default/
// holds a weapons table of zeros.
class CompareRun : public test::LoadedWorkspace, public testing::Test {
protected:
    // The default table is written first so that merges and the Default source have a table to
    // read. The files a and b then hold the two differing cells described above.
    CompareRun() {
        WriteDefault(KindWeapons);
        a = Write("mod/a.dat", {{3, 14, 20}});
        b = Write("mod/b.dat", {{3, 14, 25}, {7, 16, 9}});
    }
    // One nonzero cell to place: entry number, variable index in the weapons format, and the
    // stored value.
    struct Cell {
        int entry, variable;
        int32_t value;
    };
    // A weapons file with these values, zero elsewhere.
    std::string Write(const std::string& name, std::vector<Cell> cells) {
        FileData table = PrivateTable(KindWeapons, ws.FormatLines[KindWeapons]);
        // Zeroes all OutputEntrycount × Varcount values, so only the listed cells are nonzero.
        std::fill_n(table.Values(), table.OutputEntrycount() * table.Varcount(), 0);
        for (const Cell& c : cells) table.SetValue(c.entry, c.variable, c.value);
        std::string path = folder.File(name);
        // Creates mod/ or out/ under the temp folder on first use, so the write has a folder to go
        // into.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        table.WriteDatFile(path);
        return path;
    }
    // Reads a path into a table of its own, leaving the workspace's weapons table untouched, so
    // tests see what is on disk.
    FileData Read(const std::string& path) {
        FileData table = PrivateTable(KindWeapons, ws.FormatLines[KindWeapons]);
        table.LoadChecked(path, ws.ProgramDir);
        return table;
    }
    // Types both sides as weapons. Tests set Source and Target on the returned request when a
    // merge needs them.
    CompareRequest Request(const std::string& file1, const std::string& file2, bool merge = false) {
        CompareRequest request;
        request.File1 = {file1, KindWeapons};
        request.File2 = {file2, KindWeapons};
        request.Merge = merge;
        return request;
    }
    // The current weapons table, as an open from `path` leaves it.
    void MakeCurrent(const std::string& path) {
        // Loads into the workspace's own table, so CurrentSide names this path and any later
        // SetValue is an unsaved edit.
        FileData& table = Table(KindWeapons);
        table.LoadChecked(path, ws.ProgramDir);
    }

    CompareFiles compare{ws};
    std::string a, b;
};

// With a = {3: 20} and b = {3: 25, 7: 9}, the rows are: entry 3's header, damage 20 against 25, an
// empty separator, entry 7's header, and cooldown 0 against 9. That makes five.
TEST_F(CompareRun, DifferencesBecomeRows) {
    compare.Run(Request(a, b));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(compare.Rows.size(), 5u);
    EXPECT_EQ(compare.Rows[0].Caption, "Entry #3:weapons 3");
    EXPECT_EQ(compare.Rows[1].File2, "25");
    EXPECT_EQ(compare.Rows[2].Type, CompareRowType::Empty);
    EXPECT_EQ(compare.Rows[4].Caption, "Cooldown");
}

TEST_F(CompareRun, IdenticalFilesSaySoAndWriteNothingInBothModes) {
    std::string copy = Write("mod/copy.dat", {{3, 14, 20}});
    // A plain compare and a merge targeting File 2 must both stop at the identical message. The
    // copy's unchanged write time shows the merge wrote nothing.
    for (bool merge : {false, true}) {
        ui.messages.clear();
        CompareRequest request = Request(a, copy, merge);
        request.Target = MergeTarget::OverwriteFile2;
        auto before = std::filesystem::last_write_time(copy);
        compare.Run(request);
        EXPECT_EQ(ui.Texts(), Texts{Identical});
        EXPECT_EQ(ui.messages[0].type, MessageType::Information);
        EXPECT_TRUE(compare.Rows.empty());
        EXPECT_EQ(std::filesystem::last_write_time(copy), before);
    }
    // Neither run opened a save dialog.
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(CompareRun, RefusalsBeforeTheRunKeepTheLastRows) {
    // This valid run leaves five rows. Every refused request below must report its single error
    // and keep them.
    compare.Run(Request(a, b));
    ASSERT_FALSE(compare.Rows.empty());
    std::string units = folder.Write("mod/units.dat", Image(KindUnits));
    std::string odd = folder.Write("mod/odd.dat", Bytes(7, 0));
    struct Case {
        CompareSide file1, file2;
        std::string message;
    } cases[] = {
        {{a, KindWeapons}, {folder.File("mod/none.dat"), KindWeapons}, Missing},
        {{folder.File("mod/none.dat"), KindWeapons}, {a, KindWeapons}, Missing},
        {{"", -1}, {"", -1}, Missing},
        {{a, KindWeapons}, {units, KindUnits}, "Incompatible DAT files!"},
        {{a, -1}, {units, -1}, "Incompatible DAT files!"},  // typed paths: the kinds of their sizes
        {{a, -1}, {odd, -1}, "\"" + odd + "\" is not a valid DAT file."},
    };
    // With kinds of -1, as typed paths have, a and units take the kinds of their sizes and still
    // clash, and odd at seven bytes matches no kind.
    for (const Case& c : cases) {
        ui.messages.clear();
        CompareRequest request;
        request.File1 = c.file1;
        request.File2 = c.file2;
        compare.Run(request);
        EXPECT_EQ(ui.Texts(), Texts{c.message}) << c.file1.Name << " " << c.file2.Name;
        EXPECT_EQ(ui.messages[0].type, MessageType::Error);
        EXPECT_EQ(compare.Rows.size(), 5u);
    }
}

// A path typed by hand has no kind yet: it takes the kind of its file's size, as a browsed one.
TEST_F(CompareRun, TypedPathsAreComparedAsBrowsedOnes) {
    // Both kinds are left at -1, so Run must recognise weapons from the sizes of a and b and
    // report nothing.
    CompareRequest request;
    request.File1 = {a, -1};
    request.File2 = {b, -1};
    compare.Run(request);
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
    EXPECT_EQ(compare.Rows.size(), 5u);
}

TEST_F(CompareRun, ASideThatCannotBeReadStopsTheRunAfterItsMessage) {
    // chosen as weapons, but no longer of a weapons table's size
    std::string shortFile = folder.Write("mod/short.dat", Bytes(100, 0));
    // The side is declared as weapons but its file holds 100 bytes, so reading it fails; Run
    // reports that one message and produces no rows.
    compare.Run(Request(a, shortFile));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("\"" + shortFile + "\" is not a valid DAT file that Ostrel can recognize."),
              std::string::npos);
    EXPECT_TRUE(compare.Rows.empty());
}

TEST_F(CompareRun, TheCurrentTableIsComparedWithItsUnsavedEdits) {
    MakeCurrent(a);
    // After this edit, entry 3 holds 25 on both sides, so only entry 7 differs: its header and its
    // cooldown row make two rows.
    Table(KindWeapons).SetValue(3, 14, 25);  // an edit not saved: File 1 now agrees with b in entry 3
    compare.Run(Request(compare.CurrentSide(KindWeapons).Name, b));
    ASSERT_EQ(compare.Rows.size(), 2u);
    EXPECT_EQ(compare.Rows[0].Caption, "Entry #7:weapons 7");
}

TEST_F(CompareRun, ACurrentTableFromTheDefaultFolderIsComparedAsOnDisk) {
    // The folder as a program folder copied from a system that ignores case may name it.
    for (const char* name : {"Default", "default", "DEFAULT"}) {
        // DefaultDatPath is asked again on each pass, so it names the folder under its current
        // casing after the previous rename.
        const std::string before = ws.DefaultDatPath(KindWeapons);
        std::filesystem::rename(std::filesystem::path(before).parent_path(), folder.File(name));
        MakeCurrent(ws.DefaultDatPath(KindWeapons));
        ASSERT_NE(Table(KindWeapons).FileName().find(std::string("/") + name + "/"), std::string::npos);
        Table(KindWeapons).SetValue(3, 14, 20);  // would make it equal to a in entry 3
        // The default table is read from disk, not with the edit above, so entry 3 still differs:
        // File 1 shows 0 against a's 20.
        compare.Run(Request(compare.CurrentSide(KindWeapons).Name, a));
        ASSERT_EQ(compare.Rows.size(), 2u) << name;
        EXPECT_EQ(compare.Rows[1].File1, "0") << name;
    }
}

// The archive-backed table has no file; its description is accepted as File 1, where the table in
// memory (b's values) is compared with a to give five rows. As File 2 the same description is
// reported missing. A description that no longer matches the current table cannot be read, and the
// single error names it.
TEST_F(CompareRun, AnImportedTableIsAllowedAsFileOneOnly) {
    MakeCurrent(b);
    FileData& current = Table(KindWeapons);
    current.SetFileName("#weapons.dat imported from: /x/mod.mpq#");
    current.SetFromArchive(true);
    const std::string imported = compare.CurrentSide(KindWeapons).Name;
    compare.Run(Request(imported, a));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(compare.Rows.size(), 5u);

    compare.Run(Request(a, imported));
    EXPECT_EQ(ui.Texts(), Texts{Missing});

    // a description that is no longer the current table's: nothing to read
    ui.messages.clear();
    compare.Run(Request("#units.dat imported from: /x/old.mpq#", a));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("#units.dat imported from: /x/old.mpq#"), std::string::npos);
}

// Overwriting File 1 when it is the archive table is refused before anything is written: no result
// name, a keeps its 20, and no new file appears in mod/.
TEST_F(CompareRun, OverwritingAnImportedTableIsRefused) {
    MakeCurrent(b);
    Table(KindWeapons).SetFileName("#weapons.dat imported from: /x/mod.mpq#");
    Table(KindWeapons).SetFromArchive(true);
    CompareRequest request = Request(compare.CurrentSide(KindWeapons).Name, a, true);
    request.Source = MergeSource::File1;
    request.Target = MergeTarget::OverwriteFile1;
    compare.Run(request);
    EXPECT_EQ(ui.Texts(), Texts{"This table came from an archive and has no file to overwrite. Choose \"Save as "
                                "separate file\"."});
    EXPECT_TRUE(compare.MergeResultFileName.empty());
    EXPECT_EQ(Read(a).Value(3, 14), 20);
    EXPECT_EQ(folder.Names("mod"), (Texts{"a.dat", "b.dat"}));
}

TEST_F(CompareRun, OverwritingTheCurrentTablesFileLeavesTheWorkspaceAlone) {
    MakeCurrent(a);
    FileData& current = Table(KindWeapons);
    current.SetValue(50, 1, 77);  // an edit not saved goes into the file with the merge
    // File 1 is the current table's own file. The merge takes File 2's differing values and writes
    // the table's unsaved edit at entry 50 as well, while the in-memory table keeps 20, 0 and its
    // file name.
    CompareRequest request = Request(a, b, true);
    request.Source = MergeSource::File2;
    request.Target = MergeTarget::OverwriteFile1;
    compare.Run(request);
    EXPECT_EQ(ui.Texts(), Texts{"Merge result saved as \"" + a + "\"."});
    EXPECT_EQ(compare.MergeResultFileName, a);
    FileData written = Read(a);
    EXPECT_EQ(written.Value(3, 14), 25);
    EXPECT_EQ(written.Value(7, 16), 9);
    EXPECT_EQ(written.Value(50, 1), 77);
    EXPECT_EQ(current.Value(3, 14), 20);  // the workspace table is as it was
    EXPECT_EQ(current.Value(7, 16), 0);
    EXPECT_EQ(current.FileName(), a);
    // b, the source side, is left as it was.
    EXPECT_EQ(Read(b).Value(7, 16), 9);
}

// With the all-zero default table, the Default source resets both differing cells in b to 0, and
// no question is asked before File 2 is overwritten.
TEST_F(CompareRun, OverwritingFileTwoWritesThereWithoutAQuestion) {
    CompareRequest request = Request(a, b, true);
    request.Source = MergeSource::Default;
    request.Target = MergeTarget::OverwriteFile2;
    compare.Run(request);
    EXPECT_EQ(ui.Texts(), Texts{"Merge result saved as \"" + b + "\"."});
    FileData written = Read(b);
    EXPECT_EQ(written.Value(3, 14), 0);
    EXPECT_EQ(written.Value(7, 16), 0);
}

TEST_F(CompareRun, ASeparateFileGetsDatAndAsksBeforeReplacing) {
    // Both chosen names, out/merged and out/merged.txt, become out/merged.dat, which already
    // exists, so each one asks before replacing it. The second dialog opens on the previously
    // chosen name. With File 1 as the source, entry 3 keeps its 20, and entry 7, where File 1
    // holds the default 0, takes File 2's 9.
    std::string existing = folder.Write("out/merged.dat", Bytes{1, 2, 3});
    CompareRequest request = Request(a, b, true);
    request.Source = MergeSource::File1;
    // The first name is refused (Cancel to the question), so the dialog shows again.
    ui.paths = {folder.File("out/merged"), folder.File("out/merged.txt")};
    ui.answers = {ButtonCancel, ButtonOk};
    compare.Run(request);
    EXPECT_EQ(ui.Texts(), (Texts{"Are you sure you want to replace the selected DAT file?",
                                 "Are you sure you want to replace the selected DAT file?",
                                 "Merge result saved as \"" + existing + "\"."}));
    EXPECT_EQ(ui.messages[0].buttons, ButtonOk | ButtonCancel);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].Caption, "Save DAT merge result as...");
    EXPECT_EQ(ui.dialogs[0].Filters[0].Patterns, "*.dat");
    EXPECT_EQ(ui.dialogs[1].FileName, folder.File("out/merged"));
    FileData written = Read(existing);
    EXPECT_EQ(written.Value(3, 14), 20);
    EXPECT_EQ(written.Value(7, 16), 9);
    EXPECT_FALSE(FileExists(folder.File("out/merged.txt")));
}

TEST_F(CompareRun, ACancelledSaveDialogWritesAndSaysNothing) {
    // No Target is set, so the result needs a save dialog. With no queued path the dialog is
    // cancelled: nothing is written or said, and the compare rows remain.
    compare.Run(Request(a, b, true));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.dialogs.size(), 1u);
    EXPECT_TRUE(compare.MergeResultFileName.empty());
    EXPECT_EQ(compare.Rows.size(), 5u);
}

TEST_F(CompareRun, AMergeResultThatCannotBeWrittenIsNotReportedSaved) {
    // The chosen path's folders do not exist, so writing fails. Run gives one error, no saved text
    // and no result name.
    ui.paths = {folder.File("no/such/folder/out.dat")};
    CompareRequest request = Request(a, b, true);
    request.Source = MergeSource::File2;
    compare.Run(request);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(ui.messages[0].text.find("Merge result saved as"), std::string::npos);
    EXPECT_TRUE(compare.MergeResultFileName.empty());
}

TEST_F(CompareRun, AlwaysAskAnswersPerVariable) {
    std::vector<MergeSource> answers = {MergeSource::File2, MergeSource::Default};
    std::vector<std::string> asked;
    ui.paths = {folder.File("out.dat")};
    // The callback is asked once per differing variable in row order, with the row, the three
    // numbers and the rows so far. Answering File2 and then Default gives 25 in entry 3 and the
    // default 0 in entry 7.
    compare.Run(Request(a, b, true), [&](const CompareRow& row, double, double, double, const std::vector<CompareRow>&) {
        asked.push_back(row.Caption);
        MergeSource answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    EXPECT_EQ(asked, (Texts{"Damage amount", "Cooldown"}));
    FileData written = Read(folder.File("out.dat"));
    EXPECT_EQ(written.Value(3, 14), 25);
    EXPECT_EQ(written.Value(7, 16), 0);
}

TEST_F(CompareRun, AMergeWithoutADefaultTableStopsWithItsMessage) {
    // With the default file removed, the merge stops with one error and b keeps its 9.
    std::filesystem::remove(ws.DefaultDatPath(KindWeapons));
    CompareRequest request = Request(a, b, true);
    request.Target = MergeTarget::OverwriteFile2;
    compare.Run(request);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(Read(b).Value(7, 16), 9);
}

// ---- choosing a file ----

TEST_F(CompareRun, BrowsingRecognisesTheKindBySize) {
    // mine.dat holds an orders-sized image, so its kind follows its size, not its name. An
    // accepted file not named after its kind gets the mislabeled note. A size that fits no kind
    // keeps the dialog open and leaves the kind at -1.
    std::string mislabeled = folder.Write("mod/mine.dat", Image(KindOrders));
    std::string wrongSize = folder.Write("mod/units.dat", Bytes(5, 0));
    struct Case {
        std::string path;
        CompareFiles::BrowseAnswer answer;
        int kind;
        Texts messages;
    } cases[] = {
        {a, CompareFiles::BrowseAnswer::Accept, KindWeapons,
         {"\"" + a + "\" is a mislabeled \"weapons.dat\"-type file."}},
        {ws.DefaultDatPath(KindWeapons), CompareFiles::BrowseAnswer::Accept, KindWeapons, {}},
        {mislabeled, CompareFiles::BrowseAnswer::Accept, KindOrders,
         {"\"" + mislabeled + "\" is a mislabeled \"orders.dat\"-type file."}},
        {wrongSize, CompareFiles::BrowseAnswer::KeepOpen, -1, {"\"" + wrongSize + "\" is not a valid DAT file."}},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        CompareSide chosen;
        EXPECT_EQ(compare.OpenDialogCanClose(c.path, chosen), c.answer) << c.path;
        EXPECT_EQ(chosen.Kind, c.kind);
        EXPECT_EQ(ui.Texts(), c.messages);
    }
}

TEST_F(CompareRun, BrowseShowsTheDialogAgainUntilAFileFits) {
    std::string wrongSize = folder.Write("mod/x.dat", Bytes(5, 0));
    std::string weapons = Write("mod/weapons.dat", {});
    // The first queued path fits no kind, so the dialog shows a second time and the weapons-sized
    // file is taken. An empty queue later acts as a cancel and yields no side.
    ui.paths = {wrongSize, weapons};
    std::optional<CompareSide> side = compare.Browse();
    ASSERT_TRUE(side);
    EXPECT_EQ(*side, (CompareSide{weapons, KindWeapons}));
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].Caption, "Load File...");
    EXPECT_EQ(ui.Texts(), Texts{"\"" + wrongSize + "\" is not a valid DAT file."});

    ui.paths.clear();
    EXPECT_FALSE(compare.Browse());  // cancelled
}

TEST_F(CompareRun, ThePopupNamesTheCurrentTableOrTheDefaultFile) {
    MakeCurrent(a);
    // CurrentSide names the file the weapons table was loaded from. DefaultSide names weapons.dat
    // in the program folder's Default folder.
    EXPECT_EQ(compare.CurrentSide(KindWeapons), (CompareSide{a, KindWeapons}));
    EXPECT_EQ(compare.DefaultSide(KindWeapons), (CompareSide{ws.ProgramDir + "Default/weapons.dat", KindWeapons}));
}

}  // namespace
}  // namespace ostrel
