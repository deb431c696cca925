/*
 * Tests how the workspace imports from an archive. It covers which files are taken (DAT tables,
 * string tables, command icons) and in what order, and the steps of the progress bar. It also
 * covers the messages for wrong sizes and for damaged entries and archives, framed page captions,
 * marks for lists that need refilling, keeping the archive open for previews, restoring after an
 * interrupted export, and the command-line tool's exit status. The `Import` fixture writes
 * archives from `ArchivedFile` entries whose data is pattern bytes seeded per kind, so each
 * imported table or string table can be compared byte for byte with what went in.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "archives/ArchiveJournal.h"
#include "archives/ArchiveNames.h"
#include "archives/ArchiveWrite.h"
#include "archives/Export.h"
#include "support/Archives.h"
#include "support/CraftedInputs.h"
#include "support/DamagedArchives.h"
#include "support/LoadedWorkspace.h"
#include "support/MemoryLimit.h"

namespace ostrel {
namespace {

using test::ArchivedFile;
using test::PatternBytes;

class Import : public test::LoadedWorkspace, public testing::Test {
protected:
    // The data is exactly as long as the kind's table, so it passes the size check; the seed makes
    // its contents different from other tables'.
    ArchivedFile Dat(int kind, uint8_t seed) const { return {DatInternalName(kind), PatternBytes(Image(kind).size(), seed)}; }
    // String tables get 40 bytes by default, seeded with their own kind number.
    ArchivedFile Tbl(int k, size_t size = 40) const { return {TblInternalName(k), PatternBytes(size, static_cast<uint8_t>(k))}; }
    ArchivedFile Icons() const { return {IconsInternalName, PatternBytes(300, 77)}; }
    std::string Archive(const std::string& name, const std::vector<ArchivedFile>& files) {
        return test::WriteArchive(folder.File(name), files);
    }
    std::vector<ArchivedFile> AllDats() const {
        std::vector<ArchivedFile> files;
        // Each kind's seed is kind + 1, so no two tables share contents, and `files[kind]` is that
        // kind's table.
        for (int kind = 0; kind < DatKindCount; ++kind) files.push_back(Dat(kind, static_cast<uint8_t>(kind + 1)));
        return files;
    }
    int Captions(int kind) const {
        int count = 0;
        for (const std::string& event : ui.events)
            if (event.rfind("caption " + std::to_string(kind) + " ", 0) == 0) ++count;
        return count;
    }
};


TEST_F(Import, CraftedStringTablesFromAModCostLittleMemoryWhenShown) {
    // Without working memory limits, the check below could not show anything.
    if (!test::MemoryLimitsWork()) GTEST_SKIP() << "the address sanitizer reserves too much address space";
    // Once, the weapons page over such a stat_txt.tbl asked for 8.6 GB and ended the program, and
    // the images list took 1.2 GB.
    std::string path = Archive("mod.mpq", {Dat(KindWeapons, 3), {TblInternalName(TblStatTxt), test::SharedStartsWithoutZero(60000)},
                                           {TblInternalName(TblImages), test::SharedStartsWithoutZero(60000)}});
    ASSERT_TRUE(ws.ImportFromArchive(path));
    ASSERT_TRUE(ws.Doc.TblFromArchive(TblStatTxt));
    // 64u << 20 is 64 MiB, far below the gigabytes the listed tables once asked for.
    EXPECT_TRUE(test::RunsWithinMemory(64u << 20, [this] {
        Lines statTxt = ws.FillFromTbl("stat_txt", KindWeapons);
        Lines images = ws.FillFromTbl("images", KindImages);
        // If either list has fewer than 28,000 lines, the run aborts, so a result that is small
        // because it is empty cannot pass.
        if (statTxt.size() < 28000 || images.size() < 28000) std::abort();
    }));
}

// An export into the archive was killed while it wrote (here, the program and its writer): the
// import opens the archive as it was before, and the person is told once.
TEST_F(Import, AnArchiveLeftByAKilledExportIsRestoredAndThePersonToldOnce) {
    const std::string path = Archive("mod.mpq", {Dat(KindUnits, 1)});
    const Bytes before = ReadWholeFile(path);
    // The export runs in a child process, so being stopped at the "written" fault point does not
    // end the test itself.
    pid_t child = fork();
    if (child == 0) {
        setenv(WriterFaultVariable, "export-killed-at:written", 1);
        const Bytes units = Image(KindUnits, 5);
        AddFileToArchive(path, "units.dat", &units);
        // `_exit` ends the child without running the test framework's exit handlers.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A journal left beside the archive shows that the export did not finish.
    ASSERT_TRUE(FileExists(JournalPathOf(path)));

    ASSERT_TRUE(ws.ImportFromArchive(path));
    // Imported twice, so the check can show the restore is announced only once.
    ASSERT_TRUE(ws.ImportFromArchive(path));
    const std::vector<std::string> texts = ui.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), ArchiveRestoredMessage(path)), 1);
    EXPECT_EQ(texts.front(), ArchiveRestoredMessage(path));
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    // The table is the seed-1 original, not the fill-5 table the export was writing.
    EXPECT_EQ(ws.Doc.Table(KindUnits).Encode(), Dat(KindUnits, 1).data);
    ws.Doc.CloseImportArchive();
    // After the import's hold on the archive is closed, the file equals its bytes from before the
    // export.
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(Import, AnArchiveWithoutDatFilesImportsNothing) {
    std::string path = Archive("strings.mpq", {Tbl(TblStatTxt), Icons()});
    // Clears every mark first, so the all-false comparison shows that this import marked nothing.
    ws.RefillLists.fill(false);
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{path + " does not contain any DAT files!"});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_FALSE(ws.Doc.TblFromArchive(TblStatTxt));
    EXPECT_FALSE(ws.Doc.IconsFromArchive());
    EXPECT_TRUE(ws.Doc.ArchiveTbl(TblStatTxt).Empty());
    EXPECT_EQ(ws.Doc.ImportArchiveName(), "");
    EXPECT_FALSE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.RefillLists, (std::array<bool, DatKindCount>{}));
    // The page still switches once, although nothing was taken from the archive.
    EXPECT_EQ(ui.pageSwitches, 1);
}

TEST_F(Import, ElevenDatFilesAdvanceTheBarByFourEach) {
    std::vector<ArchivedFile> files = AllDats();
    std::string path = Archive("dats.mpq", files);
    EXPECT_TRUE(ws.ImportFromArchive(path));
    // 50 / 11 rounded down is 4, so the eleven tables reach 44 and never 50.
    EXPECT_EQ(ui.progressPositions, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44}));
    EXPECT_EQ(ui.events.front(), "progress Importing Progress... 0/50");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "Imported the following files from " + path + ":\n" +
                              "orders.dat, mapdata.dat, portdata.dat, sfxdata.dat, techdata.dat, upgrades.dat, "
                              "images.dat, sprites.dat, flingy.dat, weapons.dat, units.dat"});
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    for (int kind = 0; kind < DatKindCount; ++kind) {
        const FileData& table = Table(kind);
        EXPECT_EQ(table.Encode(), files[static_cast<size_t>(kind)].data) << kind;
        EXPECT_TRUE(table.FromArchive());
        EXPECT_EQ(table.FileName(), "#" + DatFileName(kind) + ".dat imported from: " + path + "#");
        // An imported table's page caption is framed in '='.
        EXPECT_EQ(ws.PageCaptions[static_cast<size_t>(kind)], "=" + PageCaption(kind) + "=");
    }
    EXPECT_EQ(ws.Doc.ImportArchiveName(), path);
    EXPECT_EQ(ui.pageSwitches, 1);
}

TEST_F(Import, StringTablesThenIconsThenDatFilesFromOrdersDown) {
    std::vector<ArchivedFile> files = {Dat(KindUnits, 1), Dat(KindOrders, 2), Icons()};
    // String tables are added last and in reverse, but the summary still lists them first, in kind
    // order.
    for (int k = TblKindCount - 1; k >= 0; --k) files.push_back(Tbl(k));
    std::string path = Archive("mod.mpq", files);
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_EQ(ui.Texts().back(), "Imported the following files from " + path + ":\n" +
                                     "stat_txt.tbl, images.tbl, portdata.tbl, sfxdata.tbl, mapdata.tbl, cmdicons.grp, "
                                     "orders.dat, units.dat");
    // n = 5 string tables + the icons + 11 kinds: a step of 2.
    EXPECT_EQ(ui.progressPositions, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16}));
    for (int k = 0; k < TblKindCount; ++k) {
        EXPECT_TRUE(ws.Doc.TblFromArchive(k));
        EXPECT_EQ(ws.Doc.ArchiveTbl(k).Data, Tbl(k).data);
        EXPECT_EQ(ws.Doc.ArchiveTbl(k).Name, "Mpq import");
    }
    EXPECT_TRUE(ws.Doc.IconsFromArchive());
    EXPECT_EQ(ws.Doc.ArchiveIcons().Data, Icons().data);
    EXPECT_TRUE(ws.Doc.GameTbl(TblStatTxt).Empty()) << "the disk copies stay as they were";
}

TEST_F(Import, AFileOfTheWrongSizeIsReportedAndTheRestImported) {
    // 5459 bytes, one short of the weapons length.
    Bytes shortWeapons(Image(KindWeapons).size() - 1, 9);
    Table(KindWeapons).SetValue(3, 0, 42);
    Table(KindWeapons).SetFileName("weapons-before.dat");
    std::string path = Archive("mixed.mpq", {Dat(KindUnits, 5), {DatInternalName(KindWeapons), shortWeapons}});
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Tried to import weapons.dat from " + path + ",but the size of the file was incorrect.\n"
                              "weapons.dat is 5459 bytes; a weapons table is 5460 bytes.",
                              "Imported the following files from " + path + ":\nunits.dat"}));
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    // The weapons table keeps its value, file name, source flag and plain caption.
    EXPECT_EQ(Table(KindWeapons).Value(3, 0), 42);
    EXPECT_EQ(Table(KindWeapons).FileName(), "weapons-before.dat");
    EXPECT_FALSE(Table(KindWeapons).FromArchive());
    EXPECT_EQ(ws.PageCaptions[KindWeapons], PageCaption(KindWeapons));
    // Only units.dat moves the bar; the refused weapons file adds no step.
    EXPECT_EQ(ui.progressPositions, (std::vector<int>{4}));
}

TEST_F(Import, EveryDatOfTheWrongSizeLeavesAnEmptySummary) {
    std::string path = Archive("bad.mpq", {{DatInternalName(KindUnits), Bytes(10, 1)}});
    EXPECT_TRUE(ws.ImportFromArchive(path));
    // When nothing was imported, the summary still appears, with an empty list after the newline.
    EXPECT_EQ(ui.Texts().back(), "Imported the following files from " + path + ":\n");
}

TEST_F(Import, ImportingTwiceFramesTheCaptionOnce) {
    std::string path = Archive("mod.mpq", {Dat(KindTechdata, 1)});
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_TRUE(ws.ImportFromArchive(path));
    // A second import does not add a second frame of '=' around the caption.
    EXPECT_EQ(ws.PageCaptions[KindTechdata], "=Tech=");
    // Only one caption event for techdata was recorded across both imports.
    EXPECT_EQ(Captions(KindTechdata), 1);
}

TEST_F(Import, ListsFedByImportedFilesAreMarkedForRefilling) {
    struct Case {
        std::vector<ArchivedFile> extra;
        std::array<bool, DatKindCount> marked;
    };
    // Each case imports its extra file plus flingy.dat, so the archive has a DAT file and the
    // import runs.
    const bool T = true, F = false;
    const std::vector<Case> cases = {
        {{Tbl(TblStatTxt)}, {T, T, F, F, F, T, T, F, F, F, T}},
        {{Tbl(TblImages)}, {F, F, F, F, T, F, F, F, F, F, F}},
        {{Tbl(TblPortdata)}, {F, F, F, F, F, F, F, F, T, F, F}},
        {{Tbl(TblSfxdata)}, {F, F, F, F, F, F, F, T, F, F, F}},
        {{Tbl(TblMapdata)}, {F, F, F, F, F, F, F, F, F, T, F}},
        // The icons mark only weapons, upgrades and techdata whose tables came from an archive
        // before this import: here the techdata table of the case's first import.
        {{Icons()}, {F, F, F, F, F, F, T, F, F, F, F}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Set again before each case, because the check for the icons depends on which tables came
        // from an archive before the import.
        Table(KindTechdata).SetFromArchive(true);
        std::vector<ArchivedFile> files = cases[i].extra;
        files.push_back(Dat(KindFlingy, 1));
        std::string path = Archive("marks" + std::to_string(i) + ".mpq", files);
        // Clears the marks, so each case sees only its own import's marks.
        ws.RefillLists.fill(false);
        EXPECT_TRUE(ws.ImportFromArchive(path));
        EXPECT_EQ(ws.RefillLists, cases[i].marked) << "case " << i;
    }
}

TEST_F(Import, TheArchiveIsKeptOpenOnlyWhenPreviewsMayUseIt) {
    // "unit\\thing.grp" is only in the first archive, so reading it shows which archive is kept
    // open.
    std::string first = Archive("first.mpq", {Dat(KindUnits, 1), {"unit\\thing.grp", Bytes{1}}});
    std::string second = Archive("second.mpq", {Dat(KindUnits, 2)});
    ws.Options.LoadGRPFromMPQ = true;
    EXPECT_TRUE(ws.ImportFromArchive(first));
    ASSERT_TRUE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.Doc.ImportArchive()->Path(), first);
    // The kept archive is registered at the import priority for game-file reads.
    EXPECT_EQ(ws.Doc.ImportArchive()->Priority(), PriorityImport);
    EXPECT_EQ(ws.ReadGameFile("unit\\thing.grp"), Bytes{1});

    EXPECT_TRUE(ws.ImportFromArchive(second));
    ASSERT_TRUE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.Doc.ImportArchive()->Path(), second);
    // The second import replaced the kept archive, so the first one's file can no longer be read.
    EXPECT_FALSE(ws.ReadGameFile("unit\\thing.grp"));

    ws.Options.LoadGRPFromMPQ = false;
    EXPECT_TRUE(ws.ImportFromArchive(first));
    // With previews from archives off, nothing is kept open, but the archive's name is still
    // recorded.
    EXPECT_FALSE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.Doc.ImportArchiveName(), first);
}

TEST_F(Import, AFileThatDoesNotOpenOnlyClosesTheKeptArchive) {
    ws.Options.LoadGRPFromMPQ = true;
    EXPECT_TRUE(ws.ImportFromArchive(Archive("kept.mpq", {Dat(KindUnits, 1)})));
    ASSERT_TRUE(ws.Doc.ImportArchive());
    ui.messages.clear();
    // A file that is not an archive makes the import return false without a message; it also
    // closes the archive kept from before and clears its name.
    EXPECT_FALSE(ws.ImportFromArchive(folder.Write("not.mpq", "plain text")));
    EXPECT_FALSE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.Doc.ImportArchiveName(), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Import, AFileThatCannotBeReadKeepsTheCopyInUse) {
    std::string path = Archive("broken.mpq", {Tbl(TblStatTxt, 9000), Tbl(TblImages, 9000), Dat(KindUnits, 1)});
    // Damages stat_txt.tbl inside the archive.
    test::BreakArchivedFile(path, TblInternalName(TblStatTxt));
    {
        // The scope opens the archive to confirm the file is listed but cannot be read, then
        // closes it before the import runs.
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
        ASSERT_TRUE(archive && archive->HasFile(TblInternalName(TblStatTxt)));
        ASSERT_FALSE(archive->ReadFile(TblInternalName(TblStatTxt)));
    }
    ws.RefillLists.fill(false);
    EXPECT_TRUE(ws.ImportFromArchive(path));
    // The summary comes first, then one error that names each unread file and why it could not be
    // read.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Imported the following files from " + path + ":\nimages.tbl, units.dat",
                              path + " is damaged: these files could not be read and were not imported:\n"
                                     "stat_txt.tbl: its sector table is damaged."}));
    EXPECT_EQ(ui.messages.back().type, MessageType::Error);
    EXPECT_FALSE(ws.Doc.TblFromArchive(TblStatTxt)) << "the string table in use stays the disk copy";
    // The archive copy of stat_txt stays empty and the copy in use stays the disk one, while
    // images.tbl still comes from the archive.
    EXPECT_TRUE(ws.Doc.ArchiveTbl(TblStatTxt).Empty());
    EXPECT_TRUE(ws.Doc.TblFromArchive(TblImages));
    EXPECT_FALSE(ws.RefillLists[KindOrders]);
}

TEST_F(Import, EveryFileThatCouldNotBeReadIsNamedWithItsReason) {
    std::string path = Archive("damaged.mpq", {Dat(KindUnits, 1), Dat(KindOrders, 2), Dat(KindWeapons, 3)});
    // orders.dat: a sector table that would steer a copy; weapons.dat: an entry the library drops,
    // known only from the file list.
    test::EditSectorTable(path, test::BlockIndexOf(path, DatInternalName(KindOrders)), 0, 0x0F);
    test::EditBlockEntry(path, test::BlockIndexOf(path, DatInternalName(KindWeapons)),
                         [](std::array<uint32_t, 4>& entry) { entry[0] = 0x7FFFFF00; });
    const Bytes ordersBefore = Table(KindOrders).Encode();
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Imported the following files from " + path + ":\nunits.dat",
                              path + " is damaged: these files could not be read and were not imported:\n"
                                     "weapons.dat: its entry in the archive's tables is damaged.\n"
                                     "orders.dat: its sector table is damaged."}));
    // The damaged orders.dat leaves the orders table as it was; only units.dat is imported.
    EXPECT_EQ(Table(KindOrders).Encode(), ordersBefore);
    EXPECT_FALSE(Table(KindOrders).FromArchive());
    EXPECT_TRUE(Table(KindUnits).FromArchive());
}

TEST_F(Import, ADatFileClaimingAnotherSizeIsRefusedBeforeItIsRead) {
    std::string path = Archive("claims.mpq", {Dat(KindUnits, 1), Dat(KindOrders, 2)});
    test::EditBlockEntry(path, test::BlockIndexOf(path, DatInternalName(KindOrders)),
                         [](std::array<uint32_t, 4>& entry) { entry[2] = 1900000000; });
    EXPECT_TRUE(ws.ImportFromArchive(path));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Tried to import orders.dat from " + path + ",but the size of the file was incorrect.\n"
                              "orders.dat is 1900000000 bytes; an orders table is 4158 bytes.",
                              "Imported the following files from " + path + ":\nunits.dat"}));
}

TEST_F(Import, AnArchiveMadeByAnotherToolImports) {
    std::string path = folder.File("smpq.mpq");
    ArchivedFile units = Dat(KindUnits, 3), statTxt = Tbl(TblStatTxt, 5000);
    // The archive is written by `test::SmpqCreate`, not by this program's own writer.
    test::SmpqCreate(folder, path, {units, statTxt});
    EXPECT_TRUE(ws.ImportFromArchive(path));
    // The table and the string table read back byte for byte, so the other tool's archive is read
    // fully.
    EXPECT_EQ(Table(KindUnits).Encode(), units.data);
    EXPECT_EQ(ws.Doc.ArchiveTbl(TblStatTxt).Data, statTxt.data);
}

TEST_F(Import, ADamagedArchiveGivesMessagesNotACrash) {
    Bytes good = ReadWholeFile(Archive("good.mpq", AllDats()));
    // Archives cut off at a quarter, at a half, and 100 bytes before the end. The results are
    // ignored, and only a crash would fail the test.
    for (size_t cut : {good.size() / 4, good.size() / 2, good.size() - 100}) {
        // The cast gives the signed type used to move the iterator.
        std::string path = folder.Write("cut" + std::to_string(cut) + ".mpq", Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
        ws.ImportFromArchive(path);
    }
    Bytes flipped = good;
    // XORs every seventh byte from 200 up to 3999 with 0x5A, which damages the headers and tables
    // at the start.
    for (size_t i = 200; i < 4000 && i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
    ws.ImportFromArchive(folder.Write("flipped.mpq", flipped));
    SUCCEED();
}

// The command line says the same and ends with a failure status, having written what it could read.
TEST(ImportCommand, APartialImportExitsWithAFailure) {
    test::TempDir dir;
    const std::string cli = std::string(OSTREL_BUILD_DIR) + "/ostrel-cli";
    // Both lengths are the tables' own (4158 is the orders length quoted in the size message
    // above), so only the sector damage stops orders.dat.
    Bytes units(19876, 3);
    Bytes orders(4158, 4);
    std::string path = test::WriteArchive(dir.File("mod.mpq"), {{DatInternalName(KindUnits), units},
                                                                 {DatInternalName(KindOrders), orders}});
    test::EditSectorTable(path, test::BlockIndexOf(path, DatInternalName(KindOrders)), 0, 0x0F);
    test::ToolResult result =
        test::RunTool(test::ShellQuote(cli) + " import " + test::ShellQuote(path) + " --to " + test::ShellQuote(dir.File("out")));
    // Exit status 1 marks a partial import, even though units.dat was written.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadWholeFile(dir.File("out/units.dat")), units);
    EXPECT_FALSE(FileExists(dir.File("out/orders.dat")));
}

}  // namespace
}  // namespace ostrel
