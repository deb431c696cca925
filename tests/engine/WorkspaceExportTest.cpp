/*
 * Tests exporting edited tables, string tables and the command icons into MPQ archives and into
 * self-extracting executable patches. ExportOKClick takes the chosen file names, and
 * ExportSaveDialogCanClose takes the chosen path. It returns the path actually written, or an
 * empty string when it asks, refuses or fails. For executables, FinishExeExport then runs the
 * patch setup through a callback. Results are read back with SMPQ listing and extraction helpers.
 * The Export fixture sets up disk copies under other names and edited table values, so the
 * exported bytes show where each file came from.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archives/ArchiveNames.h"
#include "archives/Export.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/LoadedWorkspace.h"

namespace ostrel {
namespace {

using test::PatternBytes;

// The exact confirmation text shown before an existing archive is written into. Tests compare
// whole message texts.
const std::string ConfirmText = "Are you sure you want to export the selected files into this archive?";

// Only the last path part after either kind of slash counts, and the match is case-sensitive. A
// .dat goes under arr\. stat_txt, mytxt, network and gluAll tables go under rez\, and the other
// .tbl files go under arr\. Any name starting with cmdicons becomes unit\cmdbtns\cmdicons.grp.
// Anything else has no internal name.
TEST(ExportNames, TheFolderComesFromTheName) {
    struct Case {
        const char* name;
        std::optional<std::string> internal;
    };
    for (const Case& c : {
             Case{"units.dat", "arr\\units.dat"},
             Case{"/mods/x/orders.dat", "arr\\orders.dat"},
             Case{"C:\\mods\\weapons.dat", "arr\\weapons.dat"},
             Case{"stat_txt.tbl", "rez\\stat_txt.tbl"},
             Case{"/any/where/images.tbl", "arr\\images.tbl"},
             Case{"mytxt.tbl", "rez\\mytxt.tbl"},
             Case{"network.tbl", "rez\\network.tbl"},  // the game's other string tables stand in rez\ too
             Case{"/mod/gluAll.tbl", "rez\\gluAll.tbl"},
             Case{"C:\\mod\\portdata.tbl", "arr\\portdata.tbl"},
             Case{"sfxdata-new.tbl", "arr\\sfxdata-new.tbl"},
             Case{"cmdicons.grp", "unit\\cmdbtns\\cmdicons.grp"},
             Case{"/x/cmdicons-custom.bin", "unit\\cmdbtns\\cmdicons.grp"},
             Case{"UNITS.DAT", std::nullopt},  // the test counts letter case
             Case{"readme.txt", std::nullopt},
             Case{"/folder.dat/readme", std::nullopt},
         })
        EXPECT_EQ(ExportInternalName(c.name), c.internal) << c.name;
}

// The first DatKindCount names are all DAT files; the failing-add test relies on this to choose
// every DAT file.
TEST(ExportNames, TheBoxListsSeventeenFiles) {
    const Lines& names = ExportFileNames();
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names.front(), "units.dat");
    EXPECT_EQ(names[10], "orders.dat");
    EXPECT_EQ(names[11], "stat_txt.tbl");
    EXPECT_EQ(names.back(), "cmdicons.grp");
}

// SetUp points stat_txt.tbl and the icons at disk files under other names with distinct pattern
// bytes. It also edits a units value and an orders value, so the exported tables differ from the
// defaults.
class Export : public test::LoadedWorkspace, public testing::Test {
protected:
    void SetUp() override {
        // Disk copies in use, under names of their own.
        statTxt = PatternBytes(3000, 1);
        icons = PatternBytes(2000, 2);
        test::SetGameFile(ws, TblStatTxt, CustomFile{folder.Write("mine/my_strings.tbl", statTxt), statTxt});
        test::SetGameFile(ws, CustomIconsFile, CustomFile{folder.Write("mine/icons.grp", icons), icons});
        Table(KindUnits).SetValue(0, 8, 123456);
        Table(KindOrders).SetValue(5, 0, 7);
    }
    // ExportOKClick returns how many names it took; asserting equality makes every listed name
    // count.
    void Choose(const Lines& names) { ASSERT_EQ(ws.ExportOKClick(names), static_cast<int>(names.size())); }
    // The expected success text, spelled exactly as the program shows it.
    std::string Success(const std::string& path) const { return "Succesful export to file: " + path; }

    Bytes statTxt, icons;
};

// A choice without any DAT file is refused with a count of 0 and a message, and the earlier
// selection is left untouched. An accepted choice replaces the whole selection, so units.dat is
// then deselected.
TEST_F(Export, NothingIsChosenWithoutADatFile) {
    ws.ExportDat[KindUnits] = true;
    EXPECT_EQ(ws.ExportOKClick({"stat_txt.tbl", "cmdicons.grp"}), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "No DAT files selected for exporting. It's Ostrel, allright? Please choose at least 1 "
                              "DAT file for export.Thank you."});
    EXPECT_TRUE(ws.ExportDat[KindUnits]) << "the earlier choice stays";
    EXPECT_FALSE(ws.ExportIcons);
    EXPECT_EQ(ws.ExportOKClick({"cmdicons.grp", "orders.dat", "images.tbl"}), 3);
    EXPECT_FALSE(ws.ExportDat[KindUnits]);
    EXPECT_TRUE(ws.ExportDat[KindOrders]);
    EXPECT_TRUE(ws.ExportTbl[TblImages]);
    EXPECT_TRUE(ws.ExportIcons);
    EXPECT_EQ(ws.ExportCount(), 3);
}

// SmpqList returns sorted internal names. Progress starts at 0 of 50 and moves by 12 for each of
// the four files: 12, 24, 36, 48.
TEST_F(Export, SmpqFindsEveryFileUnderTheGamesNames) {
    Choose({"units.dat", "orders.dat", "stat_txt.tbl", "cmdicons.grp"});
    std::string path = folder.File("out/mod.mpq");
    std::filesystem::create_directories(folder.File("out"));
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), path);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Success(path)});
    EXPECT_EQ(test::SmpqList(path), (std::vector<std::string>{"arr\\orders.dat", "arr\\units.dat", "rez\\stat_txt.tbl",
                                                              "unit\\cmdbtns\\cmdicons.grp"}));
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), Table(KindUnits).Encode());
    EXPECT_EQ(test::SmpqExtract(path, "arr\\orders.dat"), Table(KindOrders).Encode());
    EXPECT_EQ(test::SmpqExtract(path, "rez\\stat_txt.tbl"), statTxt);
    EXPECT_EQ(test::SmpqExtract(path, "unit\\cmdbtns\\cmdicons.grp"), icons);
    EXPECT_EQ(ui.events.front(), "progress Exporting Progress... 0/50");
    EXPECT_EQ(ui.progressPositions, (std::vector<int>{12, 24, 36, 48}));
}

// Files set from an imported archive and marked in use are exported from their bytes in memory,
// not from any disk file.
TEST_F(Export, CopiesTakenFromAnArchiveAreWrittenFromMemory) {
    Bytes imported = PatternBytes(500, 9);
    test::SetArchiveFile(ws, TblImages, imported);
    test::UseArchiveFile(ws, TblImages, true);
    test::SetArchiveFile(ws, CustomIconsFile, Bytes{1, 2, 3});
    test::UseArchiveFile(ws, CustomIconsFile, true);
    Choose({"weapons.dat", "images.tbl", "cmdicons.grp"});
    std::string path = folder.File("mod.mpq");
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), path);
    EXPECT_EQ(test::SmpqExtract(path, "arr\\images.tbl"), imported);
    EXPECT_EQ(test::SmpqExtract(path, "unit\\cmdbtns\\cmdicons.grp"), (Bytes{1, 2, 3}));
}

// An MPQ export always ends in lower-case .mpq, replacing any other extension. An executable
// export first writes a .tempmpq beside the chosen name and shows no success message, since
// finishing the patch comes later. Each round chooses again and clears messages, because the same
// workspace is reused.
TEST_F(Export, ANewFileGetsTheExtensionOfItsKind) {
    struct Case {
        const char* chosen;
        bool exe;
        const char* written;
    };
    for (const Case& c : {Case{"plain", false, "plain.mpq"}, Case{"caps.MPQ", false, "caps.mpq"},
                          Case{"other.zip", false, "other.mpq"}, Case{"right.mpq", false, "right.mpq"},
                          Case{"patch.exe", true, "patch.tempmpq"}, Case{"patch2", true, "patch2.tempmpq"}}) {
        ws.ExportAsExe = c.exe;
        Choose({"techdata.dat"});
        ui.messages.clear();
        EXPECT_EQ(ws.ExportSaveDialogCanClose(folder.File(c.chosen)), folder.File(c.written)) << c.chosen;
        EXPECT_TRUE(IsMpqArchive(folder.File(c.written))) << c.chosen;
        EXPECT_EQ(ui.Texts(), c.exe ? std::vector<std::string>{} : std::vector<std::string>{Success(folder.File(c.written))});
    }
}

// No leaves the archive byte for byte as it was and returns an empty path. Yes adds flingy.dat,
// replaces units.dat with the encoded table, and keeps keep.txt.
TEST_F(Export, AnExistingArchiveIsExtendedOnlyAfterYes) {
    std::string path = test::WriteArchive(folder.File("mod.mpq"), {{"arr\\units.dat", Bytes(10, 1)}, {"keep.txt", Bytes{5}}});
    Bytes before = ReadWholeFile(path);
    Choose({"units.dat", "flingy.dat"});

    ui.answers = {ButtonNo};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), "");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ConfirmText});
    EXPECT_EQ(ui.messages[0].type, MessageType::Confirmation);
    EXPECT_EQ(ReadWholeFile(path), before);

    ui.messages.clear();
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), path);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{ConfirmText, Success(path)}));
    EXPECT_EQ(test::SmpqList(path), (std::vector<std::string>{"arr\\flingy.dat", "arr\\units.dat", "keep.txt"}));
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), Table(KindUnits).Encode()) << "replaced";
}

// Content that is not an archive is refused and left unchanged. An empty file is taken as a new
// archive and keeps its .dat name.
TEST_F(Export, AFileThatIsNoArchiveIsRefusedAndAnEmptyOneTaken) {
    Choose({"units.dat"});
    std::string text = folder.Write("notes.mpq", "my notes");
    EXPECT_EQ(ws.ExportSaveDialogCanClose(text), "");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Unsupported file type. Please choose an MPQ file."});
    EXPECT_EQ(ReadWholeFile(text), (Bytes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));

    ui.messages.clear();
    std::string empty = folder.Write("empty.dat", "");
    EXPECT_EQ(ws.ExportSaveDialogCanClose(empty), empty) << "an empty file keeps its name";
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Success(empty)});
    EXPECT_EQ(test::SmpqList(empty), std::vector<std::string>{"arr\\units.dat"});
}

// The sfxdata path lies in a folder that does not exist, so that file cannot be added. One error
// names the file and the archive path, no new archive is created, and progress is hidden. Into an
// existing archive, the confirmation plus the error make two messages. The archive stays unchanged
// and no .tmp file is left in the folder.
TEST_F(Export, AFileThatCannotGoInIsReportedAndNothingIsWritten) {
    test::SetGameFile(ws, TblSfxdata, CustomFile{folder.File("gone/sfxdata.tbl"), Bytes{1}});
    Choose({"units.dat", "sfxdata.tbl"});

    std::string fresh = folder.File("fresh.mpq");
    EXPECT_EQ(ws.ExportSaveDialogCanClose(fresh), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    const std::string& text = ui.messages[0].text;
    EXPECT_NE(text.find("sfxdata.tbl"), std::string::npos) << text;
    EXPECT_NE(text.find(fresh), std::string::npos) << text;
    EXPECT_EQ(text.find("Succesful"), std::string::npos);
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ(ui.events.back(), "progress hide");

    ui.messages.clear();
    std::string existing = test::WriteArchive(folder.File("existing.mpq"), {{"arr\\units.dat", Bytes(3, 3)}});
    Bytes before = ReadWholeFile(existing);
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(existing), "");
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ReadWholeFile(existing), before) << "the archive stays as it was";
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// A mod's archive made by other tools: a file its list does not name, and tables to replace.
TEST_F(Export, AModsArchiveWithAnUnnamedFileTakesTheExport) {
    // Distinct sizes and patterns let each file be told apart after the export.
    Bytes hidden = PatternBytes(7000, 4), notes = PatternBytes(300, 5);
    std::string path = test::WriteArchive(folder.File("mod.mpq"), {{"arr\\units.dat", Bytes(19876, 1)},
                                                                   {"secret\\hidden.bin", hidden},
                                                                   {"notes.txt", notes}});
    // With its name gone from the archive's list, the hidden file appears only as
    // File00000001.xxx, and its bytes must survive the export.
    test::DropListedName(path, "secret\\hidden.bin");
    Choose({"units.dat", "orders.dat", "stat_txt.tbl"});
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), path);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{ConfirmText, Success(path)}));
    EXPECT_EQ(test::SmpqList(path), (std::vector<std::string>{"File00000001.xxx", "arr\\orders.dat", "arr\\units.dat",
                                                              "notes.txt", "rez\\stat_txt.tbl"}));
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), Table(KindUnits).Encode());
    EXPECT_EQ(test::SmpqExtract(path, "arr\\orders.dat"), Table(KindOrders).Encode());
    EXPECT_EQ(test::SmpqExtract(path, "rez\\stat_txt.tbl"), statTxt);
    EXPECT_EQ(test::SmpqExtract(path, "File00000001.xxx"), hidden);
    EXPECT_EQ(test::SmpqExtract(path, "notes.txt"), notes);
}

// Exports write into the archive without rewriting it: the copies they replace stay until their
// space passes half of the archive, which is then given back. Exporting again and again keeps the
// archive within a few times its size.
TEST_F(Export, ExportingAgainAndAgainKeepsTheArchiveSmall) {
    std::string path = test::WriteArchive(folder.File("mod.mpq"), {{"notes.txt", PatternBytes(300, 5)}});
    // Filling images.dat with pattern bytes makes it large after compression, so rewritten copies
    // would soon grow the archive.
    Table(KindImages).Decode(PatternBytes(Table(KindImages).FileSize(), 7));  // tens of kilobytes compressed
    Choose({"units.dat", "images.dat"});
    auto exportOnce = [&] {
        ui.answers = {ButtonYes};
        ASSERT_EQ(ws.ExportSaveDialogCanClose(path), path) << ui.Texts().back();
    };
    exportOnce();
    auto size = std::filesystem::file_size(path);
    for (int round = 0; round < 8; ++round) {
        // A new value each round makes every export write a different units.dat.
        Table(KindUnits).SetValue(3, 8, 77 + round);
        exportOnce();
        EXPECT_LE(std::filesystem::file_size(path), 3 * size) << round;
    }
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), Table(KindUnits).Encode());
}

// The library refuses a file: the archive stays byte for byte as it was, and the message names the
// file and the archive.
TEST_F(Export, AnAddThatFailsLeavesTheArchiveByteIdentical) {
    // Into an archive written this way, adding all the DAT files fails with the library's no-room
    // error.
    std::string path = test::WriteArchive(folder.File("full.mpq"), {{"arr\\units.dat", Bytes(10, 1)},
                                                                    {"secret\\hidden.bin", PatternBytes(50, 6)}},
                                          4);
    test::DropListedName(path, "secret\\hidden.bin");
    Bytes before = ReadWholeFile(path);
    Lines all(ExportFileNames().begin(), ExportFileNames().begin() + DatKindCount);
    Choose(all);
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), "");
    // The first message is the confirmation; the second is the error.
    ASSERT_EQ(ui.messages.size(), 2u);
    const std::string& text = ui.messages[1].text;
    EXPECT_EQ(ui.messages[1].type, MessageType::Error);
    EXPECT_NE(text.find("Could not export "), std::string::npos) << text;
    EXPECT_NE(text.find(".dat into \"" + path + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("The archive has no room for more files (error 28)."), std::string::npos) << text;
    EXPECT_EQ(ReadWholeFile(path), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// After an import with LoadGRPFromMPQ, the document keeps the archive open. Exporting into that
// same path must reopen it, so reads give the new units.dat. The archive is also left open when
// the answer is No and nothing is written.
TEST_F(Export, TheArchiveKeptFromTheImportIsClosedAndOpenedAgain) {
    ws.Options.LoadGRPFromMPQ = true;
    std::string path = test::WriteArchive(folder.File("mod.mpq"), {{DatInternalName(KindUnits), Image(KindUnits, 4)}});
    ASSERT_TRUE(ws.ImportFromArchive(path));
    ASSERT_TRUE(ws.Doc.ImportArchive());
    Table(KindUnits).SetValue(1, 8, 999);
    Choose({"units.dat"});
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), path);
    ASSERT_TRUE(ws.Doc.ImportArchive());
    EXPECT_EQ(ws.Doc.ImportArchive()->Path(), path);
    EXPECT_EQ(ws.Doc.ImportArchive()->ReadFile(DatInternalName(KindUnits)), Table(KindUnits).Encode());

    // Also when nothing is written.
    ui.answers = {ButtonNo};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(path), "");
    EXPECT_TRUE(ws.Doc.ImportArchive());
}

// Written back into the archive it came from, an imported table is saved; the description of
// where it came from is shown without the program's marks.
TEST_F(Export, AnImportedTableExportedIntoItsArchiveCountsAsSaved) {
    // A second archive lets the test tell exporting into the table's own archive apart from
    // exporting elsewhere.
    std::string path = test::WriteArchive(folder.File("mod.mpq"), {{DatInternalName(KindUnits), Image(KindUnits, 4)},
                                                                   {DatInternalName(KindOrders), Image(KindOrders, 5)}});
    std::string other = test::WriteArchive(folder.File("other.mpq"), {{"x.txt", Bytes{1}}});
    ASSERT_TRUE(ws.ImportFromArchive(path));
    ws.EditTable("HP", "", {KindUnits, 1, -1}, [&] { Table(KindUnits).SetValue(1, 8, 999); });
    ws.EditTable("Label", "", {KindOrders, 1, -1}, [&] { Table(KindOrders).SetValue(1, 0, 3); });
    ASSERT_TRUE(ws.Modified(KindUnits));
    // The display name says where the table came from, and the status text of its tab matches it.
    EXPECT_EQ(ws.TableDisplayName(KindUnits), "units.dat imported from: " + path);
    EXPECT_EQ(ws.ChangeTab(KindUnits, 0).StatusText, "units.dat imported from: " + path);

    // Into another archive: still unsaved.
    Choose({"units.dat"});
    ui.answers = {ButtonYes};
    ASSERT_EQ(ws.ExportSaveDialogCanClose(other), other);
    EXPECT_TRUE(ws.Modified(KindUnits));

    // Into its own archive: saved; a table not exported stays unsaved.
    ui.answers = {ButtonYes};
    ASSERT_EQ(ws.ExportSaveDialogCanClose(path), path);
    EXPECT_FALSE(ws.Modified(KindUnits));
    EXPECT_TRUE(ws.Modified(KindOrders));

    // The question about it names it as the person knows it.
    ui.messages.clear();
    ui.answers = {ButtonCancel};
    // Cancel makes ConfirmReplacing return false. Its message names the unsaved orders table by
    // its display name, on a line of its own, with no '#' in the text.
    EXPECT_FALSE(ws.ConfirmReplacing({KindOrders}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Orders: orders.dat imported from: " + path + "\n"), std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].text.find('#'), std::string::npos) << ui.messages[0].text;
}

// ---- executables ----

class ExportExe : public Export {
protected:
    // Records each call's paths and then hands them to PatchSetupOK with empty extra options and
    // the scripted ui, so tests can check both what was asked and the result.
    bool RunPatchSetup(const PatchPaths& paths) {
        setups.push_back(paths);
        return PatchSetupOK(paths, {}, ui);
    }
    std::vector<PatchPaths> setups;
};

// The save step writes mymod.tempmpq. FinishExeExport calls the setup once with the chosen
// executable and that archive, removes the temporary file, and reports success under the
// executable's name. The archive found inside the executable equals the temporary archive byte for
// byte, from its offset to the end.
TEST_F(ExportExe, ATemporaryArchiveBecomesThePatch) {
    ws.ExportAsExe = true;
    Choose({"units.dat", "stat_txt.tbl"});
    std::string chosen = folder.File("mymod.exe");
    EXPECT_EQ(ws.ExportSaveDialogCanClose(chosen), folder.File("mymod.tempmpq"));
    Bytes archive = ReadWholeFile(folder.File("mymod.tempmpq"));
    ws.FinishExeExport(chosen, [this](const PatchPaths& paths) { return RunPatchSetup(paths); });
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].Executable, chosen);
    EXPECT_EQ(setups[0].Archive, folder.File("mymod.tempmpq"));
    EXPECT_FALSE(FileExists(folder.File("mymod.tempmpq")));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Success(chosen)});
    std::optional<uint64_t> offset = FindArchiveInFile(chosen);
    ASSERT_TRUE(offset);
    Bytes patch = ReadWholeFile(chosen);
    EXPECT_EQ(Bytes(patch.begin() + static_cast<long>(*offset), patch.end()), archive);
}

// An executable that already holds an archive is written into directly after confirmation. The
// patch setup is not called and no success message follows. keep.txt survives, and the stub's
// bytes from offset 28 on are unchanged.
TEST_F(ExportExe, AnExistingPatchIsWrittenDirectlyWithoutThePatchSetup) {
    ws.ExportAsExe = true;
    Choose({"units.dat"});
    std::string exe = folder.File("old.exe");
    std::string archive = test::WriteArchive(folder.File("old.mpq"), {{"keep.txt", Bytes{1}}});
    WritePatch(exe, archive, {});
    ui.answers = {ButtonYes};
    EXPECT_EQ(ws.ExportSaveDialogCanClose(exe), exe);
    ws.FinishExeExport(exe, [this](const PatchPaths& paths) { return RunPatchSetup(paths); });
    EXPECT_TRUE(setups.empty());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{ConfirmText});
    MpqArchivePtr inside = MpqArchive::Open(exe, PriorityTestOpen);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->ReadFile("arr\\units.dat"), Table(KindUnits).Encode());
    EXPECT_EQ(inside->ReadFile("keep.txt"), Bytes{1});
    Bytes patch = ReadWholeFile(exe);
    Bytes stub(PatchStubImage().begin(), PatchStubImage().end());
    EXPECT_TRUE(std::equal(stub.begin() + 28, stub.end(), patch.begin() + 28)) << "the program in front stays";
}

// When the setup callback returns false, the temporary archive is removed, no executable is
// written, and no message is shown.
TEST_F(ExportExe, ClosingThePatchSetupWithoutOkWritesNothing) {
    ws.ExportAsExe = true;
    Choose({"units.dat"});
    std::string chosen = folder.File("mod.exe");
    ws.ExportSaveDialogCanClose(chosen);
    ws.FinishExeExport(chosen, [](const PatchPaths&) { return false; });
    EXPECT_FALSE(FileExists(folder.File("mod.tempmpq")));
    EXPECT_FALSE(FileExists(chosen));
    EXPECT_TRUE(ui.Texts().empty());
}

}  // namespace
}  // namespace ostrel
