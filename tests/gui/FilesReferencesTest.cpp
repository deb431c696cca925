// The main window's files, cross references, clipboard and export box, driven through its widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "archives/ArchiveWrite.h"
#include "archives/Export.h"
#include "archives/Mpq.h"
#include "editor/Clipboard.h"
#include "gui/EditorBinding.h"
#include "gui/ExportBox.h"
#include "gui/MainWindow.h"
#include "gui/OpenDirBox.h"
#include "gui/PatchSaveForm.h"
#include "gui/QtText.h"
#include "support/Archives.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// Fixture for driving one MainWindow through its menus and widgets; the window is built over a
// fresh StartupFolder and talks to the user only through the ScriptedUi, whose paths feed file
// dialogs, whose answers reply to questions in order, and whose messages and dialogs record what
// was shown. Each test calls StartAndShow before touching window.
class Editor : public testing::Test {
protected:
    // Start must succeed before anything else runs; on failure the first recorded message is
    // printed as the reason. Waiting for exposure makes isVisible checks meaningful, and clearing
    // the messages leaves each test seeing only what its own actions produced.
    void StartAndShow(QStringList arguments = {}) {
        window = std::make_unique<MainWindow>(ui, folder.Path(), arguments);
        ASSERT_TRUE(window->Start()) << (ui.messages.empty() ? "" : ui.messages.front().text);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ui.messages.clear();
    }
    Workspace& ws() { return window->workspace(); }
    // Gives the writable table of the current document for a kind, so tests can change values
    // without going through the widgets.
    FileData& Table(int kind) { return ws().Doc.EditableTable(kind); }
    // Relies on the page index of Editors equalling the kind constant, which the tests also check
    // by comparing currentIndex with KindUnits and the others.
    void PickPage(int kind) { window->Editors->setCurrentIndex(kind); }
    // The page is chosen before the entry so that the selection lands in that page's list.
    void Show(int kind, int id) {
        PickPage(kind);
        window->SelectEntry(kind, id);
    }
    // Asserting that the action exists and is enabled makes a test fail on a missing or greyed
    // command instead of triggering it silently.
    void Trigger(const char* item) {
        QAction* action = window->MenuItem(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // Fetches a named control through EnsureControl; callers cast it and check for null before
    // use.
    QWidget* Control(const std::string& name) { return window->Pages().EnsureControl(name); }
    // A table image of exactly the size StartupFolder gives for a kind, every byte set to fill;
    // the open tests show that this length alone decides which table a file loads into.
    Bytes Image(int kind, uint8_t fill = 0) { return Bytes(test::StartupFolder::DatSize(kind), fill); }
    // Reads the lines of the used-by list top to bottom as std::string.
    Texts UsedItems() {
        Texts items;
        for (int i = 0; i < window->UsedList->count(); ++i) items.push_back(FromQt(window->UsedList->item(i)->text()));
        return items;
    }
    // Matches by prefix so "[W12]" finds a line like "[W12] name"; the item is made current and
    // the double-click signal emitted directly, with no mouse event.
    void DoubleClick(const std::string& text) {
        auto found = window->UsedList->findItems(ToQt(text), Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty()) << text;
        window->UsedList->setCurrentItem(found.front());
        emit window->UsedList->itemDoubleClicked(found.front());
    }

    // Declared before window, as is ui, so that members are destroyed in reverse order and the
    // window goes first while the folder and the ui it was built with still exist.
    test::StartupFolder folder;
    test::ScriptedUi ui;
    std::unique_ptr<MainWindow> window;
};

// ---- opening and saving ----

TEST_F(Editor, FolderWithUnitsAndOrdersEndsOnTheUnitsPage) {
    StartAndShow();
    // The files are written after startup, so only the open command can load them.
    folder.Write("mod/units.dat", Image(KindUnits, 1));
    folder.Write("mod/orders.dat", Image(KindOrders, 2));
    // Starts on another page so the test can see the open command switch to units.
    PickPage(KindTechdata);
    // The folder the open dialog returns.
    ui.paths = {folder.Path() + "mod"};
    Trigger("OpenDirectory");
    EXPECT_EQ(ui.Texts(), Texts{"DAT files found in \"" + folder.Path() + "mod\":\nunits.dat, orders.dat."});
    // Of the two files found, the units page ends up current, and the status bar names units.dat.
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
    EXPECT_EQ(ws().CurrentKind, KindUnits);
    EXPECT_EQ(window->StatusPanel->text(), ToQt(folder.Path() + "mod/units.dat"));
    // Orders is loaded as well even though its page is not shown.
    EXPECT_EQ(Table(KindOrders).FileName(), folder.Path() + "mod/orders.dat");
}

TEST_F(Editor, OpenGoesByLengthAndSaveAsGoesByExtension) {
    StartAndShow();
    // Named units.dat but sized as a weapons table; the test expects it to land in weapons,
    // leaving units on its default file.
    std::string named = folder.Write("mod/units.dat", Image(KindWeapons, 3));
    ui.paths = {named};
    Trigger("OpenFile");
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons);
    EXPECT_EQ(Table(KindWeapons).FileName(), named);
    EXPECT_EQ(Table(KindUnits).FileName(), folder.Path() + "Default/units.dat");

    // An upper-case extension is accepted when opening.
    std::string capital = folder.Write("mod/X.DAT", Image(KindFlingy));
    ui.paths = {capital};
    Trigger("OpenFile");
    EXPECT_EQ(window->Editors->currentIndex(), KindFlingy);
    EXPECT_TRUE(ui.messages.empty());

    // Saving as Y.DAT is refused with a message and writes nothing, unlike opening X.DAT above.
    ui.paths = {folder.Path() + "mod/Y.DAT"};
    Trigger("FileSaveAs");
    EXPECT_EQ(ui.Texts(), Texts{"Unsupported file type. Please choose a DAT or an MPQ file."});
    EXPECT_FALSE(FileExists(folder.Path() + "mod/Y.DAT"));

    ui.messages.clear();
    // A name with no extension gets ".dat" appended; the saved bytes are the flingy table, the
    // page left current by the previous open.
    ui.paths = {folder.Path() + "mod/mytable"};
    Trigger("FileSaveAs");
    EXPECT_EQ(ui.Texts(), Texts{"File saved succesfully."});
    EXPECT_EQ(ReadWholeFile(folder.Path() + "mod/mytable.dat"), Image(KindFlingy));
    EXPECT_EQ(window->StatusPanel->text(), ToQt(folder.Path() + "mod/mytable.dat"));
}

TEST_F(Editor, NoToTheDefaultQuestionOpensTheSaveDialog) {
    StartAndShow();
    PickPage(KindUnits);
    // Answering No to the overwrite question leads to a save dialog suggesting the same file name.
    ui.answers = {ButtonNo};
    Trigger("FileSave");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Are you sure that you want to overwrite the default \"units.dat\" file?");
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].FileName, "units.dat");
}

TEST_F(Editor, HistoryItemsOfMissingTargetsAreRemoved) {
    StartAndShow();
    std::string kept = folder.Write("kept.dat", Image(KindSprites));
    folder.MakeDir("mods.old");
    // One missing file, one folder and one real file, in menu order.
    ws().FileHistory.Assign({folder.Path() + "gone.dat", folder.Path() + "mods.old", kept});
    // The recent-files submenu is rebuilt when the file menu is about to show, giving one action
    // per history item.
    emit window->MenuItem("FileMenu")->menu()->aboutToShow();
    ASSERT_EQ(window->MRUD->actions().size(), 3);
    window->MRUD->actions()[1]->trigger();  // the folder with a dot counts as a file
    // Each missing target gives the same message and is dropped from the history.
    window->MRUD->actions()[0]->trigger();
    EXPECT_EQ(ui.Texts(), Texts(2, "Target file does not exist!"));
    EXPECT_EQ(ws().FileHistory.Items(), Texts{kept});
    // The menu shrinks without another aboutToShow, so removing a history item rebuilds it
    // directly.
    ASSERT_EQ(window->MRUD->actions().size(), 1);
    // The remaining item opens and switches to its page, found again by file length.
    window->MRUD->actions()[0]->trigger();
    EXPECT_EQ(window->Editors->currentIndex(), KindSprites);
}

TEST_F(Editor, ThreeDroppedFilesOneOfThemText) {
    StartAndShow();
    std::string a = folder.Write("drop/a.dat", Image(KindImages, 1));
    std::string b = folder.Write("drop/b.txt", "text");
    std::string c = folder.Write("drop/c.dat", Image(KindPortdata, 1));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(ToQt(a)), QUrl::fromLocalFile(ToQt(b)), QUrl::fromLocalFile(ToQt(c))});
    // The drag must be accepted on enter before a drop is delivered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // Only the text file is rejected, with a message naming it; both DAT files still open.
    EXPECT_EQ(ui.Texts(), Texts{"\"" + b + "\" is not a file that Ostrel can recognize or a dummy MPQ archive."});
    EXPECT_EQ(Table(KindImages).FileName(), a);
    EXPECT_EQ(Table(KindPortdata).FileName(), c);
    // The last dropped file decides the current page, and history lists the most recent first: c,
    // then a.
    EXPECT_EQ(window->Editors->currentIndex(), KindPortdata);
    EXPECT_EQ(ws().FileHistory.Items(), (Texts{c, a}));
}

TEST_F(Editor, ACommandLineFolderIsIgnoredAndAFileOpened) {
    folder.Write("cli/weapons.dat", Image(KindWeapons));
    // A folder on the command line opens nothing, shows no message and adds no history.
    StartAndShow({ToQt(folder.Path() + "cli")});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Table(KindWeapons).FileName(), folder.Path() + "Default/weapons.dat");
    EXPECT_TRUE(ws().FileHistory.Empty());

    // The first window is destroyed before the second is built over the same folder and ui.
    window.reset();
    // A file argument is opened at startup like the open command.
    StartAndShow({ToQt(folder.Path() + "cli/weapons.dat")});
    EXPECT_EQ(Table(KindWeapons).FileName(), folder.Path() + "cli/weapons.dat");
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons);
}

TEST(OldFolderDialog, GivesTheFolderInItsFieldOnOkOnly) {
    test::TempDir dir;
    const QString mods = ToQt(dir.MakeDir("mods"));
    OpenDirBox box;
    EXPECT_EQ(box.windowTitle(), "Load Directory");
    EXPECT_EQ(box.OpenDirText->text(), "Select a directory with DAT files to load:");
    box.ShowFolder(QDir::cleanPath(mods));
    EXPECT_EQ(box.OpenDirLabel->text(), QDir::toNativeSeparators(QDir::cleanPath(mods)));
    // exec blocks in its own event loop, so the click is queued with a zero timer to run inside
    // it.
    QTimer::singleShot(0, [&box] { box.OpenDirCancel->click(); });
    box.exec();
    // Cancel yields an empty folder whatever the label shows.
    EXPECT_EQ(box.ChosenFolder(), "");
    // OK returns the label text as it stands, even when it was typed rather than picked.
    QTimer::singleShot(0, [&box] {
        box.OpenDirLabel->setText("/typed/by/hand");
        box.OpenDirOK->click();
    });
    box.exec();
    EXPECT_EQ(box.ChosenFolder(), "/typed/by/hand");
}

// ---- export ----

class Export : public Editor {
protected:
    // Runs "Export file(s)..." choosing `files` in the export box.
    void ExportFiles(const Texts& files, bool asExe = false) {
        // Queued before the trigger so it runs inside the export box's modal loop; each name must
        // match exactly one item of the file list, and the chosen files are moved to the export
        // list before OK.
        QTimer::singleShot(0, [this, files, asExe] {
            ExportBox* box = window->ExportDialog();
            box->FileList->clearSelection();
            for (const std::string& file : files) {
                auto found = box->FileList->findItems(ToQt(file), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << file;
                found.front()->setSelected(true);
            }
            box->AddToExportList->click();
            // Ticking the EXE option makes OK go on to the patch setup that the EXE test drives.
            if (asExe) box->ExportAsEXE->setChecked(true);
            box->ExportOK->click();
        });
        Trigger("FileExportButton");
    }
};

// The question before writing a mod with errors names a field by the caption its page shows, as the
// check window does.
TEST_F(Export, TheQuestionAboutErrorsNamesTheFieldAsItsPageShowsIt) {
    StartAndShow();
    // Weapon 4, field 1 set to 300.
    Table(KindWeapons).SetValue(4, 1, 300);  // graphics past the flingy table
    window->Pages().EnsureControl("WeapGraphics");
    // The caption ends in a colon, while the expected text reads ": Missile 300: ", so the
    // question uses the caption without it.
    window->findChild<QLabel*>("LabelWeapGraphics")->setText("Missile:");  // as Data/Labels.txt gives it
    // The ".mpq" extension is added to this name; the folder must exist before the export writes
    // there.
    ui.paths = {folder.Path() + "out/mod"};
    std::filesystem::create_directories(folder.Path() + "out");
    ExportFiles({"weapons.dat"});
    ASSERT_EQ(ui.Texts().size(), 1u);
    // No answer is scripted, and the test expects the single question and no archive afterwards.
    EXPECT_NE(ui.Texts().front().find(": Missile 300: "), std::string::npos) << ui.Texts().front();
    EXPECT_FALSE(FileExists(folder.Path() + "out/mod.mpq")) << "the safe answer writes nothing";
}

TEST_F(Export, IntoANewArchiveThatSmpqReads) {
    StartAndShow();
    // Changes weapon 3 so the exported bytes differ from the default table.
    Table(KindWeapons).SetValue(3, 14, 250);
    ui.paths = {folder.Path() + "out/mod"};
    std::filesystem::create_directories(folder.Path() + "out");
    ExportFiles({"weapons.dat", "stat_txt.tbl"});
    std::string archive = folder.Path() + "out/mod.mpq";
    EXPECT_EQ(ui.Texts(), Texts{"Succesful export to file: " + archive});
    // Files go into the archive under "arr\" for DAT tables and "rez\" for the string table, and
    // an external reader sees exactly the encoded table.
    EXPECT_EQ(test::SmpqList(archive), (Texts{"arr\\weapons.dat", "rez\\stat_txt.tbl"}));
    EXPECT_EQ(test::SmpqExtract(archive, "arr\\weapons.dat"), Table(KindWeapons).Encode());
    // The EXE option stays off because ExportFiles did not tick it.
    EXPECT_EQ(ws().ExportAsExe, false);
}

TEST_F(Export, IntoTheArchiveKeptFromAnImport) {
    StartAndShow();
    // A one-file archive opened as a document keeps its archive for later export.
    std::string archive = test::WriteArchive(folder.Path() + "mod.mpq", {{"arr\\orders.dat", Image(KindOrders, 5)}});
    ui.paths = {archive};
    Trigger("OpenFile");
    ASSERT_NE(ws().Doc.ImportArchive(), nullptr);
    // A page whose table came from the archive shows its tab name between equals signs.
    EXPECT_EQ(window->Editors->tabText(KindOrders), "=Orders=");

    Table(KindOrders).SetValue(0, 1, 9);
    ui.messages.clear();
    ui.paths = {archive};
    // Exporting into the archive that is already open asks first; Yes lets it go ahead.
    ui.answers = {ButtonYes};
    ExportFiles({"orders.dat"});
    EXPECT_EQ(ui.Texts(), (Texts{"Are you sure you want to export the selected files into this archive?",
                                 "Succesful export to file: " + archive}));
    // After the write the document still holds an archive, and reading through it gives the new
    // table, matching what an outside reader extracts.
    ASSERT_NE(ws().Doc.ImportArchive(), nullptr) << "reopened after the export";
    EXPECT_EQ(ws().Doc.ImportArchive()->ReadFile("arr\\orders.dat"), Table(KindOrders).Encode());
    EXPECT_EQ(test::SmpqExtract(archive, "arr\\orders.dat"), Table(KindOrders).Encode());
}

// The MPQ library writes in a process of its own: when it crashes, the export is named as failed,
// and the window, its edits and the archive stay as they were.
TEST_F(Export, ACrashOfTheArchiveWriterCostsTheExportOnly) {
    StartAndShow();
    std::string archive = test::WriteArchive(folder.Path() + "mod.mpq", {{"arr\\orders.dat", Image(KindOrders, 5)}});
    const Bytes before = ReadWholeFile(archive);
    Table(KindWeapons).SetValue(3, 14, 250);
    Table(KindOrders).SetValue(0, 1, 9);
    // Sets the fault variable for this scope only, so the writer process crashes during this
    // export.
    test::ScopedEnv faulty(WriterFaultVariable, "crash");
    ui.paths = {archive};
    ui.answers = {ButtonYes};
    ExportFiles({"weapons.dat", "orders.dat"});
    // The failure message replaces the success line after the confirmation.
    EXPECT_EQ(ui.Texts(), (Texts{"Are you sure you want to export the selected files into this archive?",
                                 LibraryFailedMessage(archive)}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Table(KindWeapons).Value(3, 14), 250);
    EXPECT_EQ(Table(KindOrders).Value(0, 1), 9);
    // The archive is byte for byte the same, and neither a ".tmp" file nor a "mod.mpq.~" file is
    // left beside it.
    EXPECT_EQ(ReadWholeFile(archive), before);
    EXPECT_FALSE(std::filesystem::exists(archive + ".tmp"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find("mod.mpq.~"), std::string::npos) << entry.path();
}

TEST_F(Export, NoDatFileKeepsTheBoxOpenAndEscapeCloses) {
    StartAndShow();
    // Only the string table is chosen, so OK refuses: the box shows a message and stays open until
    // Escape closes it.
    QTimer::singleShot(0, [this] {
        ExportBox* box = window->ExportDialog();
        box->FileList->clearSelection();
        box->FileList->findItems("stat_txt.tbl", Qt::MatchExactly).front()->setSelected(true);
        box->AddToExportList->click();
        box->ExportOK->click();
        EXPECT_TRUE(box->isVisible());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    Trigger("FileExportButton");
    EXPECT_EQ(ui.Texts(), Texts{"No DAT files selected for exporting. It's Ostrel, allright? Please choose at least 1 "
                                "DAT file for export.Thank you."});
    // No save dialog was opened, so the refusal came before any file was picked.
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(Export, KeptListsComeBackAndTheRestStartOver) {
    StartAndShow();
    // The same box object is reused by every run of the command, so one pointer serves all three
    // checks.
    ExportBox* box = window->ExportDialog();
    // With "keep" ticked, the third file is moved to the export list and the box cancelled.
    QTimer::singleShot(0, [box] {
        box->KeepExportList->setChecked(true);
        box->FileList->clearSelection();
        box->FileList->item(2)->setSelected(true);
        box->AddToExportList->click();
        box->ExportCancel->click();
    });
    Trigger("FileExportButton");
    QTimer::singleShot(0, [box] {
        // The kept list returns with flingy.dat, and the file list is one shorter, 16 of 17.
        EXPECT_EQ(box->ExportList->count(), 1);
        EXPECT_EQ(box->ExportList->item(0)->text(), "flingy.dat");
        EXPECT_EQ(box->FileList->count(), 16);
        // Unticking keep means the next opening starts over.
        box->KeepExportList->setChecked(false);
        box->ExportCancel->click();
    });
    Trigger("FileExportButton");
    QTimer::singleShot(0, [box] {
        // Everything is back in the file list, with the first row current.
        EXPECT_EQ(box->ExportList->count(), 0);
        EXPECT_EQ(box->FileList->count(), 17);
        EXPECT_EQ(box->FileList->currentRow(), 0);
        box->ExportCancel->click();
    });
    Trigger("FileExportButton");
}

TEST_F(Export, APatchWithoutPluginsWhosePluginButtonExplainsWindows) {
    StartAndShow();
    ui.paths = {folder.Path() + "patch.exe"};
    // This timer is queued before ExportFiles queues its own, so it fires first and only queues
    // the inner one; that one runs after OK, once the patch form is showing.
    QTimer::singleShot(0, [this] {
        // The export box first, then the patch setup.
        QTimer::singleShot(0, [this] {
            PatchSaveForm* form = window->PatchDialog();
            EXPECT_TRUE(form->isVisible());
            // Adding a plugin adds nothing to the list here.
            form->AddQDP->click();
            EXPECT_EQ(form->QDPList->count(), 0);
            form->PatchSetupOK->click();
        });
    });
    ExportFiles({"units.dat"}, true);
#ifndef _WIN32
    // Outside Windows the plugin button's message comes first.
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.front().text, PluginsNeedWindowsMessage);
#endif
    EXPECT_EQ(ui.Texts().back(), "Succesful export to file: " + folder.Path() + "patch.exe");
    // The temporary archive is removed, and the EXE itself opens as an MPQ holding the units
    // table.
    EXPECT_FALSE(FileExists(folder.Path() + "patch.tempmpq"));
    auto archive = MpqArchive::Open(folder.Path() + "patch.exe", PriorityTestOpen);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ReadFile("arr\\units.dat"), Table(KindUnits).Encode());
}

// ---- cross references ----

TEST_F(Editor, DoubleClickOnWeapon12) {
    StartAndShow();
    // Weapon 12, field 6 set to 4.
    Table(KindWeapons).SetValue(12, 6, 4);  // weapon 12 uses damage upgrade 4
    Show(KindUpgrades, 4);
    // Upgrade 4's used-by list is showing and lists weapon 12, whose line opens that weapon.
    EXPECT_TRUE(window->UsedList->isVisible());
    DoubleClick("[W12]");
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons);
    EXPECT_EQ(window->SelectedEntryId(), 12);
}

TEST_F(Editor, DoubleClickOnUnit0FromWeaponsOpensTheBasicUnitPage) {
    StartAndShow();
    // The unit page is left on AI so the test can see the jump switch it.
    window->UnitTabs->setCurrentIndex(UnitPageAI);
    Show(KindWeapons, 0);  // every unit of the zeroed tables carries weapon 0
    ASSERT_FALSE(UsedItems().empty());
    EXPECT_EQ(UsedItems().front().substr(0, 5), "[U0] ");
    DoubleClick("[U0]");
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
    // A jump from weapons lands on the basic unit page, and the workspace records that page too.
    EXPECT_EQ(window->UnitTabs->currentIndex(), UnitPageBasic);
    EXPECT_EQ(ws().CurrentUnitPage, UnitPageBasic);
    EXPECT_EQ(window->SelectedEntryId(), 0);
}

TEST_F(Editor, ADisabledTargetPageCannotBeJumpedTo) {
    StartAndShow();
    Show(KindWeapons, 0);
    // With the units tab disabled, the jump shows a message and the page stays on weapons.
    window->Editors->setTabEnabled(KindUnits, false);
    DoubleClick("[U3]");
    EXPECT_EQ(ui.Texts(), Texts{"Jump to the target editor is impossible."});
    EXPECT_EQ(window->Editors->currentIndex(), KindWeapons);
}

TEST_F(Editor, SelectionCircleJumpOpensImage564) {
    StartAndShow();
    // Sprite 140, field 4 set to 3; the circle box shows that value.
    Table(KindSprites).SetValue(140, 4, 3);
    Show(KindSprites, 140);
    auto* circle = qobject_cast<QLineEdit*>(Control("SpriteSelCircle"));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->text(), "3");
    // The jump button next to the box goes to images and selects 564.
    qobject_cast<QPushButton*>(Control("SpriteSelCircleJump"))->click();
    EXPECT_EQ(window->Editors->currentIndex(), KindImages);
    EXPECT_EQ(window->SelectedEntryId(), 564);
    // Image 564 is used by sprite 140's circle (and by every sprite's image 0 is not).
    EXPECT_EQ(UsedItems(), Texts{"[S140] " + ws().EntryLists[KindSprites][140]});
}

TEST_F(Editor, JumpFromAnEditBoxWithoutANumberSaysSo) {
    StartAndShow();
    Show(KindUnits, 1);
    auto* ground = qobject_cast<QLineEdit*>(Control("UnitWeaponGround"));
    ASSERT_NE(ground, nullptr);
    {
        // Blocking signals leaves the table unchanged while the box holds text that is not a
        // number.
        const QSignalBlocker quiet(ground);  // no write into the table
        ground->setText("x1");
    }
    // The jump reads the box text, not the table, so it reports the bad integer and stays on
    // units.
    qobject_cast<QPushButton*>(Control("UnitWeaponGroundJump"))->click();
    EXPECT_EQ(ui.Texts(), Texts{"'x1' is not a valid integer value"});
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
}

TEST_F(Editor, CheckListsTheImagesSharingTheGrpFileOrTheIscript) {
    StartAndShow();
    // Images 2, 9 and 700 share the value 55 in field 0.
    for (int e : {2, 9, 700}) Table(KindImages).SetValue(e, 0, 55);
    Show(KindImages, 9);
    qobject_cast<QPushButton*>(Control("ImgGRPRef"))->click();
    const auto& names = ws().EntryLists[KindImages];
    // The list holds every image sharing the value, the selected one included, in ascending id
    // order.
    EXPECT_EQ(UsedItems(), (Texts{"[I2] " + names[2], "[I9] " + names[9], "[I700] " + names[700]}));
    // A row is chosen so the next check can see a fresh list drop it.
    window->UsedList->setCurrentRow(2);

    // Images 9 and 30 share the value 4 in field 7.
    for (int e : {9, 30}) Table(KindImages).SetValue(e, 7, 4);
    window->SelectEntry(KindImages, 30);
    qobject_cast<QPushButton*>(Control("ImgIscriptRef"))->click();
    EXPECT_EQ(UsedItems(), (Texts{"[I9] " + names[9], "[I30] " + names[30]}));
    EXPECT_EQ(window->UsedList->currentRow(), -1) << "a new list has no chosen line";
    EXPECT_TRUE(window->UsedList->selectedItems().isEmpty());
}

// ---- clipboard ----

TEST_F(Editor, ARecordCopiedInOneWindowIsPastedInAnotherTwice) {
    StartAndShow();
    // Every field of weapon 3 gets 10 plus its index, so each pasted value can be checked.
    for (int v = 0; v < Table(KindWeapons).Varcount(); ++v) Table(KindWeapons).SetValue(3, v, 10 + v);
    Show(KindWeapons, 3);
    Trigger("ClipCopy");
    // The copy puts the record on the system clipboard in its own format, which a second window
    // can read.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(ClipMimeType));

    // A second window with its own folder and ui, sharing only the clipboard.
    test::StartupFolder otherFolder;
    test::ScriptedUi otherUi;
    MainWindow other(otherUi, otherFolder.Path());
    ASSERT_TRUE(other.Start());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    FileData& weapons = other.workspace().Doc.EditableTable(KindWeapons);

    // On the units page the weapons record does not fit.
    other.SelectEntry(KindUnits, 1);
    emit other.MenuItem("EditMenu")->menu()->aboutToShow();
    EXPECT_FALSE(other.MenuItem("ClipPaste")->isEnabled());

    other.Editors->setCurrentIndex(KindWeapons);
    other.SelectEntry(KindWeapons, 7);
    emit other.MenuItem("EditMenu")->menu()->aboutToShow();
    ASSERT_TRUE(other.MenuItem("ClipPaste")->isEnabled());
    other.MenuItem("ClipPaste")->trigger();
    // The clipboard still holds the record after the first paste, so a second paste restores field
    // 0.
    weapons.SetValue(7, 0, 0);
    other.MenuItem("ClipPaste")->trigger();
    for (int v = 0; v < weapons.Varcount(); ++v) EXPECT_EQ(weapons.Value(7, v), 10 + v) << v;
    // 24 is 10 plus 14, so the damage box shows field 14 of the pasted record.
    EXPECT_EQ(qobject_cast<QLineEdit*>(other.Pages().Control("WeapDamageAmount"))->text(), "24");
    EXPECT_TRUE(otherUi.messages.empty());
}

TEST_F(Editor, PastingWithoutARecordSaysSo) {
    StartAndShow();
    // Plain text holds no record in the expected format.
    QGuiApplication::clipboard()->setText("not an entry");
    Show(KindWeapons, 2);
    Trigger("ClipPaste");
    EXPECT_EQ(ui.Texts(), Texts{"Failed to find an object in the clipboard, pasting aborted!"});
}

TEST_F(Editor, EditAndPopupMenusFollowTheSelectionAndTheCopies) {
    StartAndShow();
    Show(KindWeapons, 2);
    emit window->MenuItem("EditMenu")->menu()->aboutToShow();
    // With an entry selected, copy is enabled while paste and copy tab are not.
    EXPECT_TRUE(window->MenuItem("Copy1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("Paste1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("CopyTab1")->isEnabled());
    emit window->MenuItem("EditMenu")->menu()->aboutToHide();

    Trigger("Copy1");
    // After copying, field 14 is changed; pasting brings back the copied 0 of the default table.
    Table(KindWeapons).SetValue(2, 14, 77);
    // Trigger only checks that the action is enabled, so the copy has already enabled paste.
    Trigger("Paste1");  // the shortcut works whatever the menu showed
    EXPECT_EQ(Table(KindWeapons).Value(2, 14), 0);

    // The popup menu enables its entry commands on aboutToShow the same way.
    emit window->PopupMenu->aboutToShow();
    EXPECT_TRUE(window->MenuItem("PasteEntry1")->isEnabled());
    EXPECT_TRUE(window->MenuItem("ReloadEntry1")->isEnabled());
    emit window->PopupMenu->aboutToHide();

    // A group node: no entry commands in the popup menu.
    PickPage(KindUnits);
    // Sort mode 0 with a requested rebuild makes ChangeTabExecute rebuild the units tree, where
    // node 0 is a group rather than an entry.
    ws().SortMode[KindUnits] = 0;
    ws().RebuildTree[KindUnits] = true;
    window->ChangeTabExecute();
    window->SelectNode(KindUnits, 0);
    emit window->PopupMenu->aboutToShow();
    EXPECT_FALSE(window->MenuItem("CopyEntry1")->isEnabled());
    EXPECT_FALSE(window->MenuItem("ReloadEntry1")->isEnabled());
}

}  // namespace
}  // namespace ostrel
