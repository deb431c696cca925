/*
 * Tests how the workspace opens DAT tables, folders and archives and saves tables back, checking
 * what the `ui` member records afterwards: message texts and types, events, dialogs, folder
 * captions and page switches. Each test writes files into the temporary `folder`, runs one
 * workspace command, then checks table state, `FileHistory` and `LastFolder`. The `Files` fixture
 * starts with every table unloaded. `Current` loads one table and then clears the recorded UI, so
 * later checks see only the next command. `Archives` builds archives through the export call, and
 * `LongArchiveSearch` puts one behind a large program to exercise the cancellable progress.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "archives/Export.h"
#include "support/DamagedArchives.h"
#include "support/LoadedWorkspace.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Expected when the open dialog gets a name that is neither .dat nor .mpq, and when save-as gets
// any extension but a lowercase .dat; texts are compared exactly, character for character.
constexpr const char* Unsupported = "Unsupported file type. Please choose a DAT or an MPQ file.";
// Expected after each successful save or save-as, including a save that was sent on to save-as.
constexpr const char* Saved = "File saved succesfully.";

// Shared fixture: the workspace `ws`, the recording `ui` and the temporary `folder` come from
// `LoadedWorkspace`, and `Image(kind, fill)` gives a table of exactly that kind's length.
class Files : public test::LoadedWorkspace, public testing::Test {
protected:
    Files() {
        // Marks every DAT kind unloaded, so a `Loaded()` check reflects only what the test itself
        // opened.
        for (int k = 0; k < DatKindCount; ++k) Table(k).SetLoaded(false);
    }
    // Messages quote paths in double quotes, so expected texts are built with this helper.
    std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
    // True when this exact event string was recorded anywhere in `ui.events`, in any position.
    bool Has(const std::string& event) const {
        return std::find(ui.events.begin(), ui.events.end(), event) != ui.events.end();
    }
    // Loads a table from a file of its kind in the mod folder and makes it current.
    std::string Current(int kind, const std::string& name, uint8_t fill = 0) {
        // The kind comes from the image's length, and `OpenDatFile` must return that same kind, so
        // a wrong length shows up here and not later in the test.
        std::string path = folder.Write("mod/" + name, Image(kind, fill));
        EXPECT_EQ(ws.OpenDatFile(path), kind);
        ws.CurrentKind = kind;
        // Clears the load's own messages, events and page-switch count, so the caller's checks
        // count only what the next command does.
        ui.messages.clear();
        ui.events.clear();
        ui.pageSwitches = 0;
        return path;
    }
};

// ---- folders ----

TEST_F(Files, FolderWithUnitsAndOrdersListsBothAndEndsOnUnits) {
    // Of these three files only the two .dat files count, and the message lists units before
    // orders.
    folder.Write("mod/units.dat", Image(KindUnits, 1));
    folder.Write("mod/orders.dat", Image(KindOrders, 2));
    folder.Write("mod/readme.txt", "x");
    std::string mod = folder.Path() + "mod";
    ws.OpenDatDirectory(mod);
    EXPECT_EQ(ui.Texts(), Texts{"DAT files found in " + Quoted(mod) + ":\nunits.dat, orders.dat."});
    EXPECT_EQ(ui.messages[0].type, MessageType::Information);
    EXPECT_TRUE(Table(KindUnits).Loaded());
    EXPECT_TRUE(Table(KindOrders).Loaded());
    // Every byte of the orders image is 2, so a two-byte field reads 0x0202; this shows the value
    // came from the file and not from earlier data.
    EXPECT_EQ(Table(KindOrders).Value(0, 0), 0x0202);
    EXPECT_EQ(ui.activePage, KindUnits);
    // `std::find` gives `end()` for a missing event, so this fails if "activate 10" was never
    // recorded or if it came after "activate 0".
    EXPECT_LT(std::find(ui.events.begin(), ui.events.end(), "activate 10"),
              std::find(ui.events.begin(), ui.events.end(), "activate 0"));
    EXPECT_EQ(Table(KindUnits).FileName(), mod + "/units.dat");
    // A folder load puts the folder itself in the history, not the files that were loaded from it.
    EXPECT_EQ(ws.FileHistory.Items(), Texts{mod});
}

TEST_F(Files, FolderFilesAreFoundWhateverTheirLetterCaseAndRecognisedBySize) {
    // A file named for weapons but as long as the units table goes to units.
    std::string upper = folder.Write("mod/WEAPONS.DAT", Image(KindUnits));
    std::string mod = folder.Path() + "mod/";
    ws.OpenDatDirectory(mod);
    // The listing shows the name in lowercase although the file on disk is upper case, and the
    // quoted folder keeps the trailing slash it was given.
    EXPECT_EQ(ui.Texts(), Texts{"DAT files found in " + Quoted(mod) + ":\nweapons.dat."});
    EXPECT_TRUE(Table(KindUnits).Loaded());
    EXPECT_FALSE(Table(KindWeapons).Loaded());
    EXPECT_EQ(Table(KindUnits).FileName(), upper);  // no doubled separator
}

TEST_F(Files, FolderMessages) {
    // Two failures in a row: a path that does not exist, then a folder whose only file is not a
    // .dat.
    std::string missing = folder.Path() + "nowhere";
    ws.OpenDatDirectory(missing);
    std::string empty = folder.MakeDir("empty");
    // It is named like a table, but the .txt extension keeps it out, so the folder counts as
    // having no DAT files.
    folder.Write("empty/units.txt", "x");
    ws.OpenDatDirectory(empty);
    EXPECT_EQ(ui.Texts(), (Texts{"The : " + Quoted(missing) + " directory does not exist!",
                                 "No DAT files found in: " + Quoted(empty)}));
    // Neither failure adds to the history or switches the page.
    EXPECT_TRUE(ws.FileHistory.Empty());
    EXPECT_EQ(ui.pageSwitches, 0);
}

TEST_F(Files, OpenDirectoryUsesTheChooserTheOptionAsksFor) {
    folder.Write("mod/sfxdata.dat", Image(KindSfxdata));
    // `ui.paths` holds the answers that the folder chooser gives, in order.
    ui.paths = {folder.Path() + "mod"};
    ws.OpenDirExecute();
    EXPECT_EQ(ui.folderCaptions, Texts{"Select a directory with DAT files to load from:"});
    EXPECT_TRUE(Table(KindSfxdata).Loaded());

    // With this option the older folder box is used, which can be told apart by its different
    // caption.
    ws.Options.UseOldOpenDirectory = true;
    ui.paths = {std::string()};  // the old box with an empty folder field
    ws.OpenDirExecute();
    EXPECT_EQ(ui.folderCaptions.back(), "Select a directory with DAT files to load:");
    EXPECT_EQ(ui.messages.size(), 1u);  // only the first folder's message
}

// ---- the open dialog ----

TEST_F(Files, OpenDialogOffersDatAndMpqFilesFromTheLastFolder) {
    // The open dialog should start in the last folder that was used.
    ws.LastFolder = "/somewhere";
    ws.OpenExecute();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].InitialDir, "/somewhere");
    ASSERT_EQ(ui.dialogs[0].Filters.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].Filters[0].Caption, "DAT and MPQ files (*.dat, *.mpq)");
    EXPECT_EQ(ui.dialogs[0].Filters[0].Patterns, "*.dat;*.mpq");
    EXPECT_EQ(ui.dialogs[0].Filters[1].Caption, "All Files (*.*)");
    EXPECT_EQ(ui.dialogs[0].DefaultExtension, "dat");
    // No path is queued in `ui.paths`, and opening the dialog alone adds no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Files, OpenDialogGoesByLengthNotName) {
    // The file is named units.dat but has the weapons length (fill 4).
    std::string path = folder.Write("mod/units.dat", Image(KindWeapons, 4));
    ui.paths = {path};
    ws.OpenExecute();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(Table(KindWeapons).Loaded());
    EXPECT_FALSE(Table(KindUnits).Loaded());
    // The last folder is the file's parent, with no trailing separator.
    EXPECT_EQ(ws.LastFolder, folder.Path() + "mod");
    EXPECT_EQ(ws.FileHistory.Items(), Texts{path});
}

TEST_F(Files, OpenDialogAcceptsCapitalDat) {
    std::string path = folder.Write("mod/X.DAT", Image(KindFlingy));
    // This calls the dialog's close check directly with a chosen path. Unlike save-as, opening
    // accepts an upper-case .DAT.
    ws.OpenDialogCanClose(path);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(Table(KindFlingy).Loaded());
}

// One failing case for the open dialog; `name` becomes the test's name and `file` is relative to
// the temporary folder.
struct OpenFailure {
    const char* name;
    const char* file;
    int size;  // -1: not written
    // Any "{path}" in this text is replaced with the file's full path before it is compared.
    const char* message;
};

class OpenDialogFailure : public Files, public testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenDialogFailure, SaysWhyAndChangesNothing) {
    const OpenFailure& c = GetParam();
    std::string path = folder.File(c.file);
    // Only the length matters here; the contents are whatever `Bytes(n)` holds.
    if (c.size >= 0) folder.Write(c.file, Bytes(static_cast<size_t>(c.size)));
    ws.OpenDialogCanClose(path);
    std::string expected = c.message;
    // 6 is the length of "{path}", so only that placeholder is replaced, and only its first
    // occurrence.
    if (auto at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, path);
    EXPECT_EQ(ui.Texts(), Texts{expected});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    // A failed open leaves the history and the last folder empty and does not switch the page.
    EXPECT_TRUE(ws.FileHistory.Empty());
    EXPECT_EQ(ws.LastFolder, "");
    EXPECT_EQ(ui.pageSwitches, 0);
}

// 5460 bytes is the weapons length, so "TextFile" and "NoExtension" would pass a length check and
// are refused by their names alone. "WrongLength" is one byte over, and the extra text gives both
// lengths.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDialogFailure,
    testing::Values(OpenFailure{"TextFile", "notes.txt", 5460, Unsupported},
                    OpenFailure{"NoExtension", "weapons", 5460, Unsupported},
                    OpenFailure{"MissingDat", "gone.dat", -1, "Target file does not exist!"},
                    OpenFailure{"WrongLength", "weapons.dat", 5461,
                                "\"{path}\" is not a valid DAT file that Ostrel can recognize.\n"
                                "weapons.dat is 5461 bytes; a weapons table is 5460 bytes."}),
    [](const auto& info) { return info.param.name; });

TEST_F(Files, OpenDialogUnreadableFile) {
    // Root ignores permission bits, so the file would open and the check would mean nothing.
    if (geteuid() == 0) GTEST_SKIP() << "every file is readable for root";
    std::string path = folder.Write("locked.dat", Image(KindWeapons));
    // The file exists but its owner cannot read it, so the "does not exist" message must not
    // appear.
    fs::permissions(path, fs::perms::none);
    ws.OpenDialogCanClose(path);
    EXPECT_EQ(ui.Texts(), Texts{Quoted(path) + " cannot be opened."});
    EXPECT_FALSE(Table(KindWeapons).Loaded());
}

// ---- archives ----

class Archives : public Files {
protected:
    // An archive holding a units table whose values are all `fill`.
    std::string Archive(const std::string& name, uint8_t fill = 6) {
        // Archive paths such as "mods/a.mpq" need their subfolder before the archive can be
        // written there.
        std::string path = folder.File(name);
        fs::create_directories(fs::path(path).parent_path());
        Bytes units = Image(KindUnits, fill);
        // The export call writes units.dat into an archive at `path`, and the test fails here if
        // the export reports failure.
        EXPECT_TRUE(AddFileToArchive(path, "units.dat", &units));
        return path;
    }
    // Only holds for archives made with the default fill of 6. An imported table's file name is
    // the synthetic "#units.dat imported from: <path>#" and not a path on disk.
    void ExpectImported(const std::string& path) {
        EXPECT_EQ(ui.Texts().back(), "Imported the following files from " + path + ":\nunits.dat");
        EXPECT_EQ(Table(KindUnits).Value(0, 0), 6);
        EXPECT_EQ(Table(KindUnits).FileName(), "#units.dat imported from: " + path + "#");
    }
};

TEST_F(Archives, OpenDialogImportsAnArchiveWhateverItsExtension) {
    // The contents decide, not the extension: even a .dat name that turns out to be an archive is
    // imported.
    for (const char* name : {"mods/a.mpq", "mods/b.bin", "mods/c.dat"}) {
        std::string path = Archive(name);
        // Each round clears the messages, so the checks see only that round's import.
        ui.messages.clear();
        ws.OpenDialogCanClose(path);
        ExpectImported(path);
        EXPECT_EQ(ws.FileHistory.Items().front(), path);
        EXPECT_EQ(ws.LastFolder, folder.Path() + "mods");
    }
}

TEST_F(Archives, DroppedCommandLineAndHistoryArchivesAreImported) {
    std::string dropped = Archive("drop/a.mpq");
    ws.OpenDroppedPaths({dropped});
    ExpectImported(dropped);

    std::string given = Archive("cli/b.mpq");
    ws.OpenCommandLinePath(given);
    ExpectImported(given);
    // The newest entry comes first: the command-line archive is ahead of the dropped one.
    EXPECT_EQ(ws.FileHistory.Items(), (Texts{given, dropped}));
    EXPECT_EQ(ws.LastFolder, folder.Path() + "cli");

    std::string old = Archive("old/c.mpq");
    // Replaces the whole history list, so index 1 is `old`.
    ws.FileHistory.Assign({dropped, old});
    ws.LoadHistoryItemExecute(1);
    ExpectImported(old);
    // Opening from the history changes neither the order of the history nor the last folder, which
    // is still "cli".
    EXPECT_EQ(ws.FileHistory.Items(), (Texts{dropped, old}));
    EXPECT_EQ(ws.LastFolder, folder.Path() + "cli");
}

TEST_F(Archives, ADamagedArchiveIsNamedSoWhereverItIsOpened) {
    // Field 14 gives the sector size; the library divided by what this one makes of it.
    std::string path = Archive("mods/broken.mpq");
    // Writes 23 as a 16-bit value at byte offset 14.
    test::PutU16(path, 14, 23);
    const std::string damaged = path + " is damaged: its sector size (field 14 of the header, 23) is impossible.";
    ws.OpenDialogCanClose(path);
    ws.OpenDroppedPaths({path});
    ws.OpenCommandLinePath(path);
    ws.FileHistory.Assign({path});
    ws.LoadHistoryItemExecute(0);
    // All four ways of opening give the same text, and nothing is imported.
    EXPECT_EQ(ui.Texts(), (Texts{damaged, damaged, damaged, damaged}));
    EXPECT_FALSE(Table(KindUnits).FromArchive());

    // A ".dat" file is a table first: the length decides, as for any DAT file.
    std::string dat = folder.File("mods/broken.dat");
    fs::copy_file(path, dat);
    ui.messages.clear();
    ws.OpenDialogCanClose(dat);
    ASSERT_EQ(ui.Texts().size(), 1u);
    // `rfind` from position 0 matches only at the start, so this checks that the message begins
    // with the invalid-DAT text; what follows it is not compared.
    EXPECT_EQ(ui.Texts()[0].rfind(InvalidDatMessage(dat), 0), 0u) << ui.Texts()[0];
}

// A long read can be given up: the search for the archive inside a large program shows its
// progress with Cancel, and a cancel at any time leaves everything as it was, without a message.
class LongArchiveSearch : public Archives {
protected:
    // A 5 MB program followed by the archive of a units table.
    std::string ProgramWithArchive(const std::string& name) {
        // 5 << 20 is 5,242,880 zero bytes, starting with "MZ" like a program, and the archive goes
        // after them, so finding it means a long search.
        Bytes file(5u << 20, 0);
        file[0] = 'M';
        file[1] = 'Z';
        // The archive is built on its own under parts/ and then copied in byte for byte.
        const Bytes archive = ReadWholeFile(Archive("parts/" + name + ".mpq"));
        file.insert(file.end(), archive.begin(), archive.end());
        return folder.Write("mods/" + name, file);
    }
};

TEST_F(LongArchiveSearch, ShowsProgressWithCancelAndImportsWhenNotCancelled) {
    const std::string path = ProgramWithArchive("mod.exe");
    // A threshold of zero shows the progress at once, so the first event is the cancellable
    // progress bar at 0 of 100.
    ws.ReadProgressAfter = std::chrono::milliseconds(0);
    ws.OpenDialogCanClose(path);
    ExpectImported(path);
    EXPECT_EQ(ui.events.front(), "progress cancellable Reading mod.exe... 0/100");
    // The search asked the UI at least once whether to cancel.
    EXPECT_GT(ui.cancelPolls, 0);

    // A search shorter than a moment shows nothing.
    ui.events.clear();
    // The search takes much less than an hour, so no cancellable progress is shown.
    ws.ReadProgressAfter = std::chrono::hours(1);
    ws.OpenDialogCanClose(path);
    ExpectImported(path);
    for (const std::string& event : ui.events) EXPECT_EQ(event.find("cancellable"), std::string::npos) << event;
}

// `cancelAt` is the poll on which the UI answers Cancel. The "open dialog" cases at 1 and 7 stop
// inside the open's own test (polls 1 to 5) and inside the import's search after it.
TEST_F(LongArchiveSearch, ACancelAnywhereChangesNothingAndSaysNothing) {
    const std::string path = ProgramWithArchive("mod.exe");
    ws.ReadProgressAfter = std::chrono::milliseconds(0);
    // The open's test of the file polls five times before it finds the archive; the import's own
    // opening of it polls after that.
    struct Case {
        const char* what;
        int cancelAt;
        // The history is set to this list before the call and must equal it afterwards.
        Texts history;  // before and after
        std::function<void()> open;
    };
    const Case cases[] = {
        {"open dialog, first poll", 1, {}, [&] { ws.OpenDialogCanClose(path); }},
        {"open dialog, during the import's search", 7, {}, [&] { ws.OpenDialogCanClose(path); }},
        {"dropped", 3, {}, [&] { ws.OpenDroppedPaths({path}); }},
        {"command line", 2, {}, [&] { ws.OpenCommandLinePath(path); }},
        {"history", 4, {path}, [&] { ws.LoadHistoryItemExecute(0); }},
        {"import itself", 1, {}, [&] { ws.ImportFromArchive(path); }},
    };
    for (const Case& c : cases) {
        // All cases share one workspace and one `ui`, so each one resets history, last folder,
        // messages, events and the poll counter first.
        ws.FileHistory.Assign(c.history);
        ws.LastFolder = "/before";
        ui.messages.clear();
        ui.events.clear();
        ui.cancelPolls = 0;
        ui.cancelAtPoll = c.cancelAt;
        c.open();
        // A count equal to `cancelAt` means no poll happened after the Cancel.
        EXPECT_EQ(ui.cancelPolls, c.cancelAt) << c.what << ": the search goes on after a cancel";
        // The streamed text is only built when the check fails, that is when there are messages,
        // so `front()` has an element to read.
        EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << ui.Texts().front();
        EXPECT_FALSE(Table(KindUnits).Loaded()) << c.what;
        EXPECT_FALSE(Table(KindUnits).FromArchive()) << c.what;
        EXPECT_FALSE(ws.Doc.ImportArchive()) << c.what;
        EXPECT_EQ(ws.LastFolder, "/before") << c.what;
        EXPECT_EQ(ws.FileHistory.Items(), c.history) << c.what;
        EXPECT_EQ(ui.pageSwitches, 0) << c.what;
        // Even after a cancel, the last event hides the progress.
        EXPECT_EQ(ui.events.back(), "progress hide") << c.what;
    }
}

// ---- saving ----

TEST_F(Files, SaveWritesTheTableOverItsFile) {
    std::string path = Current(KindWeapons, "w.dat");
    // Changes one field, so the file written must differ from the one that was loaded.
    Table(KindWeapons).SetValue(0, 14, 0x0102);
    ws.SaveExecute();
    EXPECT_EQ(ui.Texts(), Texts{Saved});
    Bytes saved = ReadWholeFile(path);
    // The save writes exactly the table's encoding over the file it was loaded from.
    EXPECT_EQ(saved, Table(KindWeapons).Encode());
}

TEST_F(Files, SaveWithNothingLoaded) {
    ws.CurrentKind = KindOrders;
    ws.SaveExecute();
    // -1 means no current kind; it gets the same message as a kind with no table loaded.
    ws.CurrentKind = -1;
    ws.SaveExecute();
    EXPECT_EQ(ui.Texts(), Texts(2, "No DAT File of the current type was loaded. Load a DAT file first."));
}

// `answer` is the reply to the confirmation; `written` says whether the default file gets the
// edit; `saveDialog` says whether the save-as dialog opens.
struct DefaultCase {
    const char* name;
    Button answer;
    bool written;
    bool saveDialog;
};

class SaveDefault : public Files, public testing::WithParamInterface<DefaultCase> {};

TEST_P(SaveDefault, AsksBeforeOverwriting) {
    const DefaultCase& c = GetParam();
    // Writes a default units table with fill 0; opening it sets `FromDefault`.
    std::string path = WriteDefault(KindUnits, 0);
    ws.OpenDatFile(path);
    ASSERT_TRUE(Table(KindUnits).FromDefault());
    ws.CurrentKind = KindUnits;
    // Record 0's first field becomes 9, so byte 0 of the file shows whether the save overwrote it.
    Table(KindUnits).SetValue(0, 0, 9);
    ui.answers = {c.answer};
    ws.SaveExecute();
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Are you sure that you want to overwrite the default \"units.dat\" file?");
    EXPECT_EQ(ui.messages[0].type, MessageType::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, Buttons{ButtonYes | ButtonNo | ButtonCancel});
    // Yes writes 9 over the 0; No and Cancel leave the default file as it was.
    EXPECT_EQ(ReadWholeFile(path)[0], c.written ? 9 : 0);
    EXPECT_EQ(ui.dialogs.size(), c.saveDialog ? 1u : 0u);
    if (c.saveDialog) {
        EXPECT_EQ(ui.dialogs[0].FileName, "units.dat");
    }
    if (c.written) {
        EXPECT_EQ(ui.Texts().back(), Saved);
    }
}

// No sends the user to save-as, which offers "units.dat" (with no path queued, nothing is
// written), while Cancel stops with no dialog at all.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDefault,
                         testing::Values(DefaultCase{"Yes", ButtonYes, true, false},
                                         DefaultCase{"No", ButtonNo, false, true},
                                         DefaultCase{"Cancel", ButtonCancel, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Files, SaveOfAnImportedTableGoesToSaveAs) {
    Current(KindTechdata, "t.dat");
    // The '#'-framed name marks an imported table, which has no file to write over.
    Table(KindTechdata).SetFileName("#techdata.dat imported from: /mods/a.mpq#");
    Table(KindTechdata).SetFromDefault(true);  // an import keeps the flag of the table it replaced
    std::string target = folder.File("mod/saved");
    ui.paths = {target};
    ws.SaveExecute();
    EXPECT_EQ(ui.Texts(), Texts{Saved});
    EXPECT_EQ(ui.dialogs.size(), 1u);
    // The typed name has no extension, so ".dat" is added. The table then takes the new path as
    // its file name, and the default-file confirmation is not asked.
    EXPECT_TRUE(FileExists(target + ".dat"));
    EXPECT_EQ(Table(KindTechdata).FileName(), target + ".dat");
}

TEST_F(Files, SaveThatCannotWriteSaysSoAndKeepsTheOldFile) {
    // Root can write into a read-only folder, so the save would succeed.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::string path = Current(KindMapdata, "m.dat", 7);
    Table(KindMapdata).SetValue(0, 0, 1);
    // Read and search only: the folder can be listed, but no file in it can be created or
    // replaced.
    fs::permissions(folder.Path() + "mod", fs::perms::owner_read | fs::perms::owner_exec);
    ws.SaveExecute();
    // Write access is restored before any ASSERT can end the test, so the temporary folder can
    // still be removed.
    fs::permissions(folder.Path() + "mod", fs::perms::owner_all);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_NE(ui.messages[0].text.find(path), std::string::npos);
    // The old file keeps its fill of 7, so a failed save does not damage it.
    EXPECT_EQ(ReadWholeFile(path), Image(KindMapdata, 7));
}

TEST_F(Files, SaveAsThatCannotWriteSaysSoAndDoesNotReopen) {
    std::string path = Current(KindMapdata, "m.dat");
    // The target's parent is a regular file, so nothing can be created there.
    std::string blocked = folder.Write("plainfile", "x") + "/table.dat";  // its folder is a file
    ws.FileSaveDialogCanClose(blocked);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_NE(ui.messages[0].text.find(blocked), std::string::npos);
    // After the failure the table keeps its old file name, and there is no page switch.
    EXPECT_EQ(Table(KindMapdata).FileName(), path);
    EXPECT_EQ(ui.pageSwitches, 0);
}

TEST_F(Files, SaveAsDialog) {
    ws.CurrentKind = KindSprites;
    ws.SaveAsExecute();  // nothing loaded: no dialog
    EXPECT_TRUE(ui.dialogs.empty());
    Current(KindSprites, "s.dat");
    ws.SaveAsExecute();
    ASSERT_EQ(ui.dialogs.size(), 1u);
    // The suggested name is the kind's standard name, not the "s.dat" that was loaded.
    EXPECT_EQ(ui.dialogs[0].FileName, "sprites.dat");
    ASSERT_EQ(ui.dialogs[0].Filters.size(), 2u);
    EXPECT_EQ(ui.dialogs[0].Filters[0].Caption, "DAT files (*.dat)");
    EXPECT_EQ(ui.dialogs[0].Filters[0].Patterns, "*.dat");
    EXPECT_EQ(ui.dialogs[0].DefaultExtension, "dat");
    EXPECT_TRUE(ui.messages.empty());
}

struct SaveAsCase {
    const char* name;
    const char* typed;
    const char* written;  // "" when nothing is written
};

class SaveAsName : public Files, public testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsName, ExtensionRules) {
    const SaveAsCase& c = GetParam();
    Current(KindPortdata, "p.dat", 3);
    // Makes the subfolder for the "mods.old/table" case; for the other cases it is the temporary
    // folder itself.
    fs::create_directories(fs::path(folder.File(c.typed)).parent_path());
    ws.FileSaveDialogCanClose(folder.File(c.typed));
    if (*c.written) {
        std::string target = folder.File(c.written);
        EXPECT_EQ(ui.Texts(), Texts{Saved});
        EXPECT_EQ(ReadWholeFile(target), Image(KindPortdata, 3));
        EXPECT_EQ(Table(KindPortdata).FileName(), target);
        EXPECT_EQ(ui.events.back(), "switch");
    } else {
        EXPECT_EQ(ui.Texts(), Texts{Unsupported});
        EXPECT_FALSE(FileExists(folder.File(c.typed)));
    }
}

// With no extension, ".dat" is added; ".DAT" and ".Dat" are refused as unsupported; a dot in a
// folder name is not an extension, so "mods.old/table" still gets ".dat".
INSTANTIATE_TEST_SUITE_P(Cases, SaveAsName,
                         testing::Values(SaveAsCase{"Plain", "mytable", "mytable.dat"},
                                         SaveAsCase{"WithDat", "mine.dat", "mine.dat"},
                                         SaveAsCase{"CapitalDat", "X.DAT", ""},
                                         SaveAsCase{"MixedCase", "x.Dat", ""},
                                         SaveAsCase{"Text", "x.txt", ""},
                                         SaveAsCase{"DotInFolderOnly", "mods.old/table", "mods.old/table.dat"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Files, SaveAsOverAnExistingFileAsksFirst) {
    Current(KindUpgrades, "u.dat", 5);
    std::string other = folder.Write("other.dat", "keep");
    ws.FileSaveDialogCanClose(other);  // the safe answer is No
    // An existing target makes the workspace ask first. With no answer queued, the file is not
    // replaced.
    EXPECT_EQ(ui.Texts(), Texts{"Are you sure you want to replace this DAT file?"});
    EXPECT_EQ(ui.messages[0].buttons, Buttons{ButtonYes | ButtonNo});
    EXPECT_EQ(ReadWholeFile(other), Bytes({'k', 'e', 'e', 'p'}));

    // With Yes queued, the second try replaces the file, and the table takes it as its file name.
    ui.answers = {ButtonYes};
    ws.FileSaveDialogCanClose(other);
    EXPECT_EQ(ReadWholeFile(other), Image(KindUpgrades, 5));
    EXPECT_EQ(Table(KindUpgrades).FileName(), other);
}

TEST_F(Files, SaveAsIntoTheDefaultFolderMakesADefaultTable) {
    Current(KindSfxdata, "x.dat");
    // A target inside the "Default" folder of the base path makes the table count as a default.
    std::string target = folder.Path() + "Default/sfxdata.dat";
    ws.FileSaveDialogCanClose(target);
    EXPECT_TRUE(Table(KindSfxdata).FromDefault());
}

TEST_F(Files, ReloadDefault) {
    Current(KindOrders, "o.dat", 9);
    // The default copy (fill 1) differs from the loaded one (fill 9), so the value shows which one
    // is in use.
    WriteDefault(KindOrders, 1);
    ws.ReloadDefaultExecute();
    EXPECT_TRUE(Table(KindOrders).FromDefault());
    EXPECT_EQ(Table(KindOrders).Value(0, 1), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// ---- history items ----

TEST_F(Files, HistoryItemForADeletedFileIsRemoved) {
    std::string kept = folder.Write("kept.dat", Image(KindWeapons));
    // Entry 1 names a file that was never written.
    ws.FileHistory.Assign({kept, folder.File("gone.dat")});
    ws.LoadHistoryItemExecute(1);
    EXPECT_EQ(ui.Texts(), Texts{"Target file does not exist!"});
    // A missing history file gets a message and is removed; the other entries stay.
    EXPECT_EQ(ws.FileHistory.Items(), Texts{kept});
    // An index past the end of the list does nothing: no message, no change.
    ws.LoadHistoryItemExecute(5);  // no such item
    EXPECT_EQ(ws.FileHistory.Items(), Texts{kept});
}

TEST_F(Files, HistoryFolderWithADotCountsAsAFile) {
    // The name of this folder contains a dot.
    std::string old = folder.Path() + "mods.old";
    folder.Write("mods.old/units.dat", Image(KindUnits));
    ws.FileHistory.Assign({old});
    ws.LoadHistoryItemExecute(0);
    // A history entry whose name has a dot is opened as a file, so this folder gets the "does not
    // exist" message and is removed even though it holds a units table.
    EXPECT_EQ(ui.Texts(), Texts{"Target file does not exist!"});
    EXPECT_TRUE(ws.FileHistory.Empty());
    EXPECT_FALSE(Table(KindUnits).Loaded());
}

TEST_F(Files, HistoryItemsOpenWithoutChangingHistoryOrLastFolder) {
    std::string mods = folder.Path() + "mods";
    folder.Write("mods/units.dat", Image(KindUnits));
    std::string dat = folder.Write("w.dat", Image(KindWeapons));
    std::string text = folder.Write("notes.txt", "x");
    ws.FileHistory.Assign({text, dat, mods});
    // Opened in the order folder, table, text file; only the folder load adds a message.
    ws.LoadHistoryItemExecute(2);
    ws.LoadHistoryItemExecute(1);
    ws.LoadHistoryItemExecute(0);  // neither DAT nor archive: ignored silently
    EXPECT_TRUE(Table(KindUnits).Loaded());
    EXPECT_TRUE(Table(KindWeapons).Loaded());
    EXPECT_EQ(ui.messages.size(), 1u);  // the folder's list
    EXPECT_EQ(ws.LastFolder, "");
    EXPECT_EQ(ws.FileHistory.Items(), (Texts{text, dat, mods}));
}

// ---- dropped files and the command line ----

TEST_F(Files, ThreeDroppedFilesOneOfThemText) {
    std::string a = folder.Write("drop/a.dat", Image(KindFlingy));
    std::string b = folder.Write("drop/b.txt", "text");
    std::string c = folder.Write("drop/c.dat", Image(KindSprites));
    // The missing .dat is skipped without a message, and only the .txt file is reported.
    ws.OpenDroppedPaths({a, b, c, folder.File("drop/missing.dat")});
    EXPECT_EQ(ui.Texts(), Texts{Quoted(b) + " is not a file that Ostrel can recognize or a dummy MPQ archive."});
    EXPECT_TRUE(Table(KindFlingy).Loaded());
    EXPECT_TRUE(Table(KindSprites).Loaded());
    // Only the two loaded tables enter the history, newest first; the last one loaded (sprites) is
    // the active page.
    EXPECT_EQ(ws.FileHistory.Items(), (Texts{c, a}));
    EXPECT_EQ(ws.LastFolder, folder.Path() + "drop");
    EXPECT_EQ(ui.activePage, KindSprites);
}

TEST_F(Files, DroppedFolderOpensItsDatFiles) {
    folder.Write("drop/images.dat", Image(KindImages));
    ws.OpenDroppedPaths({folder.Path() + "drop"});
    EXPECT_TRUE(Table(KindImages).Loaded());
    // The one message is the folder's listing of the files it found.
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(Files, CommandLine) {
    // On the command line, a folder and a missing file are both ignored without a message.
    ws.OpenCommandLinePath(folder.MakeDir("cli"));  // a folder is ignored
    ws.OpenCommandLinePath(folder.File("cli/none.dat"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.pageSwitches, 0);

    std::string text = folder.Write("cli/notes.txt", "x");
    ws.OpenCommandLinePath(text);
    // This wording differs from the message for a dropped file that is not recognised.
    EXPECT_EQ(ui.Texts(), Texts{Quoted(text) + " is not a file that Ostrel recognize."});

    std::string dat = folder.Write("cli/t.dat", Image(KindTechdata));
    ws.OpenCommandLinePath(dat);
    EXPECT_TRUE(Table(KindTechdata).Loaded());
    EXPECT_EQ(ws.FileHistory.Items(), Texts{dat});
    // A command-line file enters the history and sets the last folder, as an opened file does.
    EXPECT_EQ(ws.LastFolder, folder.Path() + "cli");
}

}  // namespace
}  // namespace ostrel
