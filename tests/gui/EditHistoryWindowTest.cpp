// Undo, redo, the modified marks and the questions about unsaved tables in the running window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "archives/Placeholders.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"

// PrintTo sits in Qt's namespace so gtest finds it by argument-dependent lookup and prints QString
// values in failure messages as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace ostrel {
namespace {

// Fixture that builds the main window on a scripted UI and a startup folder. Its helpers reach
// controls by name, select entries and type the way a person does.
class EditHistoryWindow : public testing::Test {
protected:
    void Start() {
        window = std::make_unique<MainWindow>(ui, folder.Path());
        // A failing start reports the window's first message. Messages are cleared at the end so
        // each test counts only its own questions.
        ASSERT_TRUE(window->Start()) << (ui.messages.empty() ? "" : ui.messages.front().text);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Activating the window lets key clicks such as Ctrl+Z reach its shortcuts.
        window->activateWindow();
        ui.messages.clear();
    }
    Workspace& ws() { return window->workspace(); }
    FileData& Table(int kind) { return ws().Doc.EditableTable(kind); }
    QLineEdit* Edit(const char* name) { return static_cast<QLineEdit*>(window->Pages().EnsureControl(name)); }
    QAction* Item(const char* name) { return window->MenuItem(name); }
    QString Tab(int kind) { return window->Editors->tabText(kind); }
    void Show(int kind, int id, int unitPage = UnitPageBasic) {
        // Units have a second row of tabs, so their sub-page is switched too. The assertion stops
        // a test whose selection did not take.
        window->Editors->setCurrentIndex(kind);
        if (kind == KindUnits) window->UnitTabs->setCurrentIndex(unitPage);
        window->SelectEntry(kind, id);
        ASSERT_EQ(window->SelectedEntryId(), id);
    }
    void Type(QLineEdit* edit, const QString& text) {
        // Focus and select-all make the keystrokes replace the whole text.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Armor of unit 4 typed as 12, key by key.
    void EditArmor() {
        // Unit 4's armor is value 27. The assertion confirms the typing reached the table.
        Show(KindUnits, 4);
        Type(Edit("UnitArmor"), "12");
        ASSERT_EQ(Table(KindUnits).Value(4, 27), 12);
    }
    size_t Questions() const {
        // Counts only confirmation messages, not plain notices.
        size_t count = 0;
        for (const auto& m : ui.messages) count += m.type == MessageType::Confirmation;
        return count;
    }

    test::StartupFolder folder;
    test::ScriptedUi ui;
    // window is declared last, so it is destroyed first, while ui and folder still exist.
    std::unique_ptr<MainWindow> window;
};

TEST_F(EditHistoryWindow, TypingIsOneStepThatUndoAndRedoTakeBackAndShowAgain) {
    Start();
    EXPECT_FALSE(Item("Undo1")->isEnabled());
    EditArmor();
    EXPECT_EQ(Item("Undo1")->text(), "Undo Armor");
    EXPECT_EQ(Tab(KindUnits), "Units*");
    EXPECT_TRUE(window->isWindowModified());
    // "[*]" in the title is Qt's place for the modified mark, so the title string is the same
    // either way. The tab's "*" and isWindowModified carry the state.
    EXPECT_EQ(window->windowTitle(), "units.dat[*] - Ostrel v1.5d");

    // Ctrl+Z while the box still has the focus: the window's undo, not the box's own.
    QTest::keyClick(Edit("UnitArmor"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 0) << "both keystrokes are one step";
    EXPECT_EQ(Edit("UnitArmor")->text(), "0");
    EXPECT_EQ(Tab(KindUnits), "Units");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Item("Redo1")->text(), "Redo Armor");
    EXPECT_FALSE(Item("Undo1")->isEnabled());

    // Redo from another page brings the units page, its unit page and the entry back.
    Show(KindWeapons, 2);
    EXPECT_FALSE(window->isWindowModified());
    // Redo must first bring back the page, unit sub-page and entry the edit was made on.
    Item("Redo1")->trigger();
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
    EXPECT_EQ(window->UnitTabs->currentIndex(), UnitPageBasic);
    EXPECT_EQ(window->SelectedEntryId(), 4);
    EXPECT_EQ(Edit("UnitArmor")->text(), "12");
    EXPECT_EQ(Tab(KindUnits), "Units*");
    EXPECT_EQ(Item("Undo1")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Item("Redo1")->shortcuts().front(), QKeySequence("Ctrl+Shift+Z"));
}

TEST_F(EditHistoryWindow, SavingClearsTheMarkAndUndoingPastTheSaveSetsItAgain) {
    Start();
    EditArmor();
    ui.answers = {ButtonYes};  // overwrite the default units.dat
    Item("FileSave")->trigger();
    EXPECT_EQ(Tab(KindUnits), "Units");
    EXPECT_FALSE(window->isWindowModified());
    // Undoing the saved edit makes the table differ from the saved file, so the mark returns.
    Item("Undo1")->trigger();
    EXPECT_EQ(Tab(KindUnits), "Units*");
}

// One close scenario: the scripted answers in order, whether the window should close, and how many
// confirmations should have been asked.
struct CloseCase {
    const char* name;
    bool modified;
    std::vector<Button> answers;
    bool closes;
    size_t questions;
};

// Parameterized fixture that reuses EditHistoryWindow's helpers.
class CloseWindow : public EditHistoryWindow, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWindow, AsksAboutUnsavedTablesInsteadOfConfirmOnExit) {
    const CloseCase& c = GetParam();
    Start();
    // ConfirmOnExit is on in every case. With unsaved changes only the unsaved-tables question
    // comes, and Save leads to the overwrite-default question as a second one.
    ws().Options.ConfirmOnExit = true;
    if (c.modified) EditArmor();
    ui.answers.assign(c.answers.begin(), c.answers.end());
    window->close();
    // A refused close leaves the window visible.
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(Questions(), c.questions);
    if (c.modified) {
        EXPECT_EQ(ui.messages.front().buttons, ButtonSave | ButtonDiscard | ButtonCancel);
        EXPECT_NE(ui.messages.front().text.find("Units: " + folder.Path() + "Default/units.dat"), std::string::npos);
    }
}

// Each case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseWindow,
    testing::Values(CloseCase{"SaveThenOverwriteTheDefault", true, {ButtonSave, ButtonYes}, true, 2},
                    CloseCase{"SaveRefusedAtTheDefaultQuestion", true, {ButtonSave, ButtonCancel}, false, 2},
                    CloseCase{"Discard", true, {ButtonDiscard}, true, 1},
                    CloseCase{"Cancel", true, {ButtonCancel}, false, 1},
                    CloseCase{"NothingModifiedAsksConfirmOnExit", false, {ButtonOk}, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditHistoryWindow, OpeningOverUnsavedChangesAsksAndCanBeUndone) {
    Start();
    EditArmor();
    // A units-sized file of byte 3, so every one-byte field, armor among them, reads 3.
    std::string other = folder.Write("mod/units.dat", Bytes(test::StartupFolder::DatSize(KindUnits), 3));

    // Cancel at the unsaved question stops the open before anything is loaded.
    ui.answers = {ButtonCancel};
    ui.paths = {other};
    Item("OpenFile")->trigger();
    ASSERT_EQ(Questions(), 1u);
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 12);
    EXPECT_EQ(Tab(KindUnits), "Units*");

    ui.answers = {ButtonDiscard};
    ui.paths = {other};
    Item("OpenFile")->trigger();
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 3);
    EXPECT_EQ(Tab(KindUnits), "Units");
    EXPECT_EQ(window->windowTitle(), "units.dat[*] - Ostrel v1.5d");
    // The open is one undo step. Undoing it restores the edited table, its path in the status
    // panel and the mark.
    EXPECT_EQ(Item("Undo1")->text(), "Undo Open units.dat");
    EXPECT_EQ(window->StatusPanel->text(), ToQt(other));

    Item("Undo1")->trigger();
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 12);
    EXPECT_EQ(window->StatusPanel->text(), ToQt(folder.Path() + "Default/units.dat"));
    EXPECT_EQ(Tab(KindUnits), "Units*");
}

TEST_F(EditHistoryWindow, PlaceholderDefaultsAreOfferedOnceAndNamedBeforeAReload) {
    // With default units.dat replaced by a placeholder, the first start offers extraction, and No
    // declines it.
    std::filesystem::remove(folder.Path() + "Default/units.dat");
    WriteMissingPlaceholders(folder.Path());
    ui.answers = {ButtonNo};  // the offer at the first start
    window = std::make_unique<MainWindow>(ui, folder.Path());
    ASSERT_TRUE(window->Start());
    ASSERT_EQ(Questions(), 1u);
    EXPECT_NE(ui.messages.front().text.find("Extract the game's own tables"), std::string::npos);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ui.messages.clear();

    ASSERT_NE(Item("ExtractDefaults"), nullptr);
    EXPECT_TRUE(Item("ExtractDefaults")->isEnabled());
    Show(KindUnits, 1);
    // Reloading the default over a placeholder asks first. Cancel leaves the undo history empty.
    ui.answers = {ButtonCancel};
    Item("LoadDefault")->trigger();
    ASSERT_EQ(Questions(), 1u);
    EXPECT_NE(ui.messages.front().text.find("placeholders"), std::string::npos);
    EXPECT_FALSE(Item("Undo1")->isEnabled()) << "Cancel reloads nothing";

    ui.answers = {ButtonOk};  // "Are you sure you want to exit Ostrel?"
    ASSERT_TRUE(window->close());
    // A second window on the same folder, with a fresh scripted UI, must start without asking
    // again.
    test::ScriptedUi second;
    MainWindow again(second, folder.Path());
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(second.messages.empty()) << "offered once";
}

}  // namespace
}  // namespace ostrel
