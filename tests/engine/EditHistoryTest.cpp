/*
 * Tests the undo history both on its own and through the workspace. The EditSteps fixture loads
 * every kind's format and pushes hand-made cell steps, checking merging by key, the saved mark,
 * table replacements and groups. WorkspaceEdits runs real commands on a loaded workspace and
 * checks three things: each records exactly the cells it changed, undo restores the encoded bytes,
 * and undo switches to the edited page. Later tests open, import and close with unsaved changes;
 * the queued ui answers decide whether to save, discard or cancel. The last tests check how the
 * binding merges keystrokes, companion lists and up-down clicks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BindingFixture.h"
#include "archives/ArchiveNames.h"
#include "editor/Clipboard.h"
#include "support/Archives.h"
#include "support/LoadedWorkspace.h"

namespace ostrel {
namespace {

// ---- the history alone ----

class EditSteps : public testing::Test {
protected:
    // Loads the format for every kind index from the fixture folder, so each table has its layout
    // before the first Edit diffs it.
    EditSteps() {
        for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(tables[static_cast<size_t>(k)], k, folder.Path());
    }
    FileData& Weapons() { return tables[KindWeapons]; }
    // Writes `value` into weapon 2's variable `v` as one step with the given merge key.
    void Edit(int v, int32_t value, const std::string& mergeKey = "") {
        // The snapshot holds one value per cell, OutputEntrycount × Varcount of them in the
        // table's order, and is taken before SetValue so ChangedCells can compare it with the
        // edited table.
        std::vector<int32_t> before(Weapons().Values(),
                                    Weapons().Values() + Weapons().OutputEntrycount() * Weapons().Varcount());
        Weapons().SetValue(2, v, value);
        // The place is kind, entry 2 and -1; only the cells that ChangedCells reports go into the
        // step.
        history.PushCells("Damage", mergeKey, {KindWeapons, 2, -1}, ChangedCells(before, Weapons()));
    }

    test::ProgramFolderFixture folder;
    EditHistory::Tables tables;
    EditHistory history;
};

// Three edits with one key become one step whose single cell keeps the first Old (0) and the last
// New (123).
TEST_F(EditSteps, KeystrokesMergeUntilTheMergeIsClosed) {
    Edit(14, 1, "damage");
    Edit(14, 12, "damage");
    Edit(14, 123, "damage");
    EXPECT_EQ(history.Size(), 1u);
    ASSERT_EQ(history.UndoStep()->Changes.front().Cells.size(), 1u);
    EXPECT_EQ(history.UndoStep()->Changes.front().Cells.front().Old, 0);
    EXPECT_EQ(history.UndoStep()->Changes.front().Cells.front().New, 123);

    // After CloseMerge even the same key starts a new step, so 1234 is step two; "another box" and
    // the empty key add steps three and four.
    history.CloseMerge();
    Edit(14, 1234, "damage");
    Edit(15, 7, "another box");
    Edit(15, 8, "");  // no key: never merged
    EXPECT_EQ(history.Size(), 4u);

    // Undo returns a null step once nothing is left, so this loop rolls back all four steps to the
    // starting zeros.
    while (history.Undo(tables)) {}
    EXPECT_EQ(Weapons().Value(2, 14), 0);
    EXPECT_EQ(Weapons().Value(2, 15), 0);
}

// Merging 4 and then 0 under one key leaves a cell with Old 0 and New 0, and the history drops the
// whole step together with its modified mark.
TEST_F(EditSteps, TypingBackToTheStartLeavesNoStepAndNoMark) {
    Edit(14, 4, "damage");
    EXPECT_TRUE(history.Modified(KindWeapons));
    Edit(14, 0, "damage");
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Modified(KindWeapons));
}

// MarkSaved remembers the current position for one kind, and Modified compares against it. One
// undo lands on that position and reads unmodified, a second goes past it and reads modified, and
// redo comes back to it.
TEST_F(EditSteps, SavedStateIsFoundAgainByUndoAndRedo) {
    Edit(14, 5);
    history.MarkSaved(KindWeapons);
    Edit(14, 6);
    EXPECT_TRUE(history.Modified(KindWeapons));
    // Marks are kept per kind, so the untouched units table stays unmodified.
    EXPECT_FALSE(history.Modified(KindUnits));
    history.Undo(tables);
    EXPECT_FALSE(history.Modified(KindWeapons));
    history.Undo(tables);
    EXPECT_TRUE(history.Modified(KindWeapons));
    history.Redo(tables);
    EXPECT_FALSE(history.Modified(KindWeapons));
    // A new step after an undo drops the redo; the saved state it led to cannot come back.
    history.Undo(tables);
    Edit(14, 9);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.Modified(KindWeapons));
}

// A save closes the merge, so the second keyed edit is a separate step and undoing it returns to
// the saved value 4.
TEST_F(EditSteps, MergingStopsAtASave) {
    Edit(14, 4, "damage");
    history.MarkSaved(KindWeapons);
    Edit(14, 45, "damage");
    EXPECT_EQ(history.Size(), 2u);
    history.Undo(tables);
    EXPECT_EQ(Weapons().Value(2, 14), 4);
    EXPECT_FALSE(history.Modified(KindWeapons));
}

// A replacement step keeps the whole table state before and after: values, file name, archive
// flag, caption and whether it matched its file.
TEST_F(EditSteps, ReplacementBringsBackTheOldTableWithItsFileAndSavedState) {
    Weapons().SetFileName("old.dat");
    Weapons().SetLoaded(true);
    Edit(14, 5);  // modified before the replacement
    TableState before = TableState::Of(Weapons(), "Weapons");
    Weapons().Decode(Bytes(Weapons().FileSize(), 1));
    Weapons().SetFileName("new.dat");
    Weapons().SetFromArchive(true);
    // The after state carries the caption "=Weapons="; a freshly replaced table counts as matching
    // its file, so it is not modified.
    history.PushReplacement("Open new.dat", {KindWeapons, -1, -1}, KindWeapons, std::move(before),
                            TableState::Of(Weapons(), "=Weapons="));
    EXPECT_FALSE(history.Modified(KindWeapons)) << "a loaded table matches its file";
    EXPECT_EQ(history.UndoName(), "Open new.dat");

    // Undo returns the step it undid, and that step's Before state still has the old caption.
    const EditStep* undone = history.Undo(tables);
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->Changes.front().Before->Caption, "Weapons");
    EXPECT_EQ(Weapons().FileName(), "old.dat");
    EXPECT_FALSE(Weapons().FromArchive());
    EXPECT_EQ(Weapons().Value(2, 14), 5);
    EXPECT_EQ(Weapons().Value(3, 14), 0);
    EXPECT_TRUE(history.Modified(KindWeapons)) << "the old table had unsaved edits";

    history.Redo(tables);
    EXPECT_EQ(Weapons().FileName(), "new.dat");
    EXPECT_EQ(Weapons().Value(3, 14), 0x0101);
    EXPECT_FALSE(history.Modified(KindWeapons));
}

// While a group is open every push joins it and Undo is refused. EndGroup leaves one named step;
// undo reverts its edits in reverse order (14 goes 6, 5, 0), and redo replays them up to the last
// values.
TEST_F(EditSteps, AGroupIsOneStepUndoneInReverse) {
    history.BeginGroup("Import mod.mpq", {KindWeapons, -1, -1});
    Edit(14, 5);
    Edit(14, 6);
    Edit(15, 7);
    EXPECT_FALSE(history.Undo(tables)) << "no undo while a group is open";
    history.EndGroup();
    EXPECT_EQ(history.Size(), 1u);
    EXPECT_EQ(history.UndoName(), "Import mod.mpq");
    history.Undo(tables);
    EXPECT_EQ(Weapons().Value(2, 14), 0);
    EXPECT_EQ(Weapons().Value(2, 15), 0);
    history.Redo(tables);
    EXPECT_EQ(Weapons().Value(2, 14), 6);
    EXPECT_EQ(Weapons().Value(2, 15), 7);
}

// ---- every command of the workspace records exactly the cells it changes ----

class WorkspaceEdits : public test::LoadedWorkspace, public testing::Test {
protected:
    // Gives entry e the values e*1000+v+1, so entry 3 holds 3001, 3002, ... and entry 7 holds
    // 7001, 7002, ...; because the two entries differ in every cell, a copy changes each of them.
    void Number(int kind, int e) {
        for (int v = 0; v < Table(kind).Varcount(); ++v) Table(kind).SetValue(e, v, e * 1000 + v + 1);
    }
    std::vector<int32_t> Values(int kind) {
        const FileData& t = Table(kind);
        return {t.Values(), t.Values() + t.OutputEntrycount() * t.Varcount()};
    }
};

// Before prepare runs, kind and unitPage become the workspace's current page; run then acts on
// entry 7, which the test expects as the step's place.
struct CommandCase {
    const char* name;  // the step's name
    int kind;
    int unitPage;
    std::function<void(test::LoadedWorkspace&)> prepare;  // runs before the values are taken
    std::function<void(Workspace&)> run;
};

class Commands : public WorkspaceEdits, public testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, RecordExactlyTheirCellsAndUndoRedoRestoreTheBytes) {
    const CommandCase& c = GetParam();
    // Variable 1, for example, is 3002 in entry 3 and 7002 in entry 7, so pasting 3 over 7 must
    // record that cell.
    Number(c.kind, 3);
    Number(c.kind, 7);
    Table(c.kind).SetValue(7, 0, 3001);  // one cell that a paste of entry 3 leaves as it is
    ws.CurrentKind = c.kind;
    ws.CurrentUnitPage = c.unitPage;
    if (c.prepare) c.prepare(*this);
    const std::vector<int32_t> before = Values(c.kind);
    // The encoded image also lets the test compare bytes after undo, not only the value array.
    const Bytes beforeImage = Table(c.kind).Encode();

    c.run(ws);
    const std::vector<int32_t> after = Values(c.kind);
    ASSERT_NE(before, after);
    ASSERT_EQ(ws.Doc.History().Size(), 1u);
    const EditStep& step = *ws.Doc.History().UndoStep();
    EXPECT_EQ(step.Name, c.name);
    EXPECT_EQ(step.Place.Kind, c.kind);
    EXPECT_EQ(step.Place.Entry, 7);
    // Indices are collected in ascending order, and the equality at 190 requires the step to list
    // exactly these cells in that order, with none missing or extra.
    std::vector<uint32_t> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(static_cast<uint32_t>(i));
    std::vector<uint32_t> recorded;
    for (const CellChange& cell : step.Changes.front().Cells) {
        recorded.push_back(cell.Index);
        EXPECT_EQ(cell.Old, before[cell.Index]);
        EXPECT_EQ(cell.New, after[cell.Index]);
    }
    EXPECT_EQ(recorded, changed);
    EXPECT_TRUE(ws.Modified(c.kind));

    // Undo switches the ui to the page of the edited kind; this shows as a last "switch" event and
    // as activePage.
    ASSERT_TRUE(ws.UndoExecute());
    EXPECT_EQ(Table(c.kind).Encode(), beforeImage);
    EXPECT_FALSE(ws.Modified(c.kind));
    EXPECT_EQ(ui.events.back(), "switch");
    EXPECT_EQ(ui.activePage, c.kind);
    ASSERT_TRUE(ws.RedoExecute());
    EXPECT_EQ(Values(c.kind), after);
    // There is only one step, so a second redo has nothing to do and returns false.
    EXPECT_FALSE(ws.RedoExecute());
}

INSTANTIATE_TEST_SUITE_P(
    EachCommand, Commands,
    testing::Values(
        CommandCase{"Paste Entry", KindWeapons, -1, [](auto& f) { f.ws.CopyExecute(3); },
                    [](Workspace& ws) { ws.PasteExecute(7); }},
        CommandCase{"Paste Tab", KindUnits, 2, [](auto& f) { f.ws.CopyTabExecute(3); },
                    [](Workspace& ws) { ws.PasteTabExecute(7); }},
        CommandCase{"Paste Mixed", KindUnits, 0, [](auto& f) { f.ws.CopyExecute(3); },
                    [](Workspace& ws) { ws.PasteMixedExecute(7); }},
        CommandCase{"Reload Entry", KindFlingy, -1, [](auto& f) { f.WriteDefault(KindFlingy, 2); },
                    [](Workspace& ws) { ws.ReloadEntryExecute(7); }},
        CommandCase{"Paste from Clipboard", KindOrders, -1, nullptr,
                    [](Workspace& ws) { ws.ClipPasteRecord(ws.ClipCopyRecord(3), 7); }}),
    [](const auto& info) {
        // Test names may not contain spaces, so "Paste Entry" becomes "PasteEntry".
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

// Pasting entry 3 onto itself changes no cell, so no step is pushed and no mark is set.
TEST_F(WorkspaceEdits, ACommandThatChangesNothingLeavesNoStep) {
    Number(KindWeapons, 3);
    ws.CurrentKind = KindWeapons;
    ws.CopyExecute(3);
    ws.PasteExecute(3);
    EXPECT_FALSE(ws.Doc.History().CanUndo());
    EXPECT_FALSE(ws.Modified(KindWeapons));
}

// ---- replacing tables ----

TEST_F(WorkspaceEdits, OpenIsAStepAndAskedAboutWhenItReplacesUnsavedChanges) {
    std::string first = folder.Write("mod/weapons.dat", Image(KindWeapons, 1));
    std::string second = folder.Write("other/weapons.dat", Image(KindWeapons, 2));
    // Opening returns the loaded kind and pushes a step named after the file; right after it the
    // table matches its file.
    ASSERT_EQ(ws.OpenDatFile(first), KindWeapons);
    EXPECT_EQ(ws.Doc.History().UndoName(), "Open weapons.dat");
    EXPECT_FALSE(ws.Modified(KindWeapons));
    ws.CurrentKind = KindWeapons;
    Table(KindWeapons).SetValue(1, 14, 99);  // a change outside the history is not seen ...
    ws.CopyExecute(1);
    ws.PasteExecute(2);                     // ... but this one is
    ASSERT_TRUE(ws.Modified(KindWeapons));

    // Each question takes the next queued answer. Cancel makes OpenDatFile return -1 and keeps the
    // first file, after one question that offers Save, Discard and Cancel and names the kind with
    // its path.
    ui.answers = {ButtonCancel};
    EXPECT_EQ(ws.OpenDatFile(second), -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages.back().buttons, ButtonSave | ButtonDiscard | ButtonCancel);
    EXPECT_NE(ui.messages.back().text.find("Weapons: " + first), std::string::npos);
    EXPECT_EQ(Table(KindWeapons).FileName(), first);

    // Discard lets the replacement go ahead, and the new table starts unmodified.
    ui.answers = {ButtonDiscard};
    EXPECT_EQ(ws.OpenDatFile(second), KindWeapons);
    EXPECT_EQ(Table(KindWeapons).FileName(), second);
    EXPECT_FALSE(ws.Modified(KindWeapons));

    // Undo brings the edited table back with its name and its mark.
    ASSERT_TRUE(ws.UndoExecute());
    EXPECT_EQ(Table(KindWeapons).FileName(), first);
    EXPECT_EQ(Table(KindWeapons).Value(2, 14), 99);
    EXPECT_TRUE(ws.Modified(KindWeapons));
    ASSERT_TRUE(ws.UndoExecute());  // the paste
    EXPECT_FALSE(ws.Modified(KindWeapons));
}

// Each of the three ways of opening asks once. Cancel must leave the file history empty, the last
// folder blank and the edited value 9 in place.
TEST_F(WorkspaceEdits, ACancelledOpenLeavesNoTraceInHistoryOrLastFolder) {
    ws.OpenDatFile(folder.Write("mod/weapons.dat", Image(KindWeapons, 1)));
    ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 9); });
    std::string other = folder.Write("other/weapons.dat", Image(KindWeapons, 2));
    const std::vector<std::function<void()>> ways = {[&] { ws.OpenDialogCanClose(other); },
                                                     [&] { ws.OpenDroppedPaths({other}); },
                                                     [&] { ws.OpenCommandLinePath(other); }};
    for (const auto& open : ways) {
        ui.answers = {ButtonCancel};
        open();
        EXPECT_EQ(ws.FileHistory.Size(), 0u);
        EXPECT_EQ(ws.LastFolder, "");
        EXPECT_EQ(Table(KindWeapons).Value(6, 14), 9);
    }
    EXPECT_EQ(ui.messages.size(), ways.size()) << "one question each, and no other message";
}

// The Save answer writes the first file before the second is opened; on disk, the byte at
// Position(6, 14) then reads the edited 8.
TEST_F(WorkspaceEdits, SaveAnswerSavesFirstAndStopsWhenTheSaveIsRefused) {
    std::string first = folder.Write("mod/weapons.dat", Image(KindWeapons, 1));
    std::string second = folder.Write("other/weapons.dat", Image(KindWeapons, 2));
    ws.OpenDatFile(first);
    ws.CurrentKind = KindWeapons;
    ws.ClipPasteRecord(ws.ClipCopyRecord(5), 6);
    Table(KindWeapons).SetValue(6, 14, 7);  // make the paste differ from the file
    ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 8); });
    ASSERT_TRUE(ws.Modified(KindWeapons));

    ui.answers = {ButtonSave};
    EXPECT_EQ(ws.OpenDatFile(second), KindWeapons);
    EXPECT_EQ(ReadWholeFile(first)[static_cast<size_t>(Table(KindWeapons).Position(6, 14))], 8);
    EXPECT_EQ(ui.Texts().back(), "File saved succesfully.");
    EXPECT_EQ(Table(KindWeapons).FileName(), second);

    // A default file: "overwrite the default?" answered Cancel stops the open.
    ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 9); });
    // A table marked as from the default file asks a second question before it is saved. Answering
    // Save and then Cancel stops the open: it returns -1 after two messages and leaves the table
    // still modified.
    Table(KindWeapons).SetFromDefault(true);
    ui.messages.clear();
    ui.answers = {ButtonSave, ButtonCancel};
    EXPECT_EQ(ws.OpenDatFile(first), -1);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(Table(KindWeapons).FileName(), second);
    EXPECT_TRUE(ws.Modified(KindWeapons));
}

// Save As writes the path with ".dat" appended and clears the mark without adding a step. Undoing
// the edit moves away from the saved position, so the table is modified again.
TEST_F(WorkspaceEdits, SaveAsIsASaveNotAStep) {
    ws.OpenDatFile(folder.Write("mod/weapons.dat", Image(KindWeapons, 1)));
    ws.CurrentKind = KindWeapons;
    ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 9); });
    const size_t steps = ws.Doc.History().Size();
    ws.FileSaveDialogCanClose(folder.File("saved"));
    EXPECT_EQ(Table(KindWeapons).FileName(), folder.File("saved.dat"));
    EXPECT_EQ(ws.Doc.History().Size(), steps);
    EXPECT_FALSE(ws.Modified(KindWeapons));
    ws.UndoExecute();
    EXPECT_TRUE(ws.Modified(KindWeapons));
}

// Opening a folder shows one message, answered Ok, and then a single question that lists both
// modified kinds. Discard replaces both tables as one step named after the folder.
TEST_F(WorkspaceEdits, AFolderIsAskedAboutOnceAndUndoneAsOneStep) {
    ws.OpenDatFile(folder.Write("a/units.dat", Image(KindUnits, 1)));
    ws.OpenDatFile(folder.Write("a/orders.dat", Image(KindOrders, 1)));
    ws.CurrentKind = KindUnits;
    ws.EditTable("Armor", "", {KindUnits, 1, 0}, [&] { Table(KindUnits).SetValue(1, 27, 9); });
    ws.CurrentKind = KindOrders;
    ws.EditTable("Label", "", {KindOrders, 1, -1}, [&] { Table(KindOrders).SetValue(1, 3, 9); });
    folder.Write("b/units.dat", Image(KindUnits, 2));
    folder.Write("b/orders.dat", Image(KindOrders, 2));
    ui.messages.clear();
    ui.answers = {ButtonOk, ButtonDiscard};

    ws.OpenDatDirectory(folder.File("b"));
    ASSERT_EQ(ui.messages.size(), 2u) << "the folder's message, then one question";
    EXPECT_NE(ui.messages[1].text.find("Units: "), std::string::npos);
    EXPECT_NE(ui.messages[1].text.find("Orders: "), std::string::npos) << ui.messages[1].text;
    EXPECT_EQ(Table(KindOrders).FileName(), folder.File("b/orders.dat"));
    EXPECT_EQ(ws.Doc.History().UndoName(), "Open b");

    // One undo brings back both edited tables, activates the units page and lists units before
    // orders as modified.
    ws.UndoExecute();
    EXPECT_EQ(Table(KindUnits).Value(1, 27), 9);
    EXPECT_EQ(Table(KindOrders).Value(1, 3), 9);
    EXPECT_EQ(ui.activePage, KindUnits);
    EXPECT_EQ(ws.ModifiedKinds(), (std::vector<int>{KindUnits, KindOrders}));
}

// ImportFromArchive returns true even when Cancel stops it, and then nothing changes, not even the
// orders caption.
TEST_F(WorkspaceEdits, AnImportIsOneStepThatBringsBackTablesAndCaptions) {
    std::string units = folder.Write("mod/units.dat", Image(KindUnits, 1));
    ws.OpenDatFile(units);
    ws.EditTable("Armor", "", {KindUnits, 1, 0}, [&] { Table(KindUnits).SetValue(1, 27, 9); });
    std::string archive = test::WriteArchive(folder.File("mod.mpq"), {{DatInternalName(KindUnits), Image(KindUnits, 2)},
                                                                      {DatInternalName(KindOrders), Image(KindOrders, 2)}});
    ui.messages.clear();
    ui.answers = {ButtonCancel};
    EXPECT_TRUE(ws.ImportFromArchive(archive));
    EXPECT_EQ(ui.messages.size(), 1u) << "asked, and nothing imported";
    EXPECT_EQ(Table(KindUnits).Value(1, 27), 9);
    EXPECT_EQ(ws.PageCaptions[KindOrders], "Orders");

    // With Discard, the import is one step that also renames the page captions. Undo restores the
    // units table with its file and edit, zeroes orders again and restores both captions. Redo
    // reapplies all of it.
    ui.answers = {ButtonDiscard};
    EXPECT_TRUE(ws.ImportFromArchive(archive));
    EXPECT_EQ(ws.Doc.History().UndoName(), "Import mod.mpq");
    EXPECT_EQ(ws.PageCaptions[KindUnits], "=Units=");
    EXPECT_FALSE(ws.Modified(KindUnits));

    ws.UndoExecute();
    EXPECT_EQ(Table(KindUnits).Value(1, 27), 9);
    EXPECT_EQ(Table(KindUnits).FileName(), units);
    EXPECT_EQ(Table(KindOrders).Value(0, 1), 0);
    EXPECT_EQ(ws.PageCaptions[KindUnits], "Units");
    EXPECT_EQ(ws.PageCaptions[KindOrders], "Orders");
    EXPECT_EQ(ws.ModifiedKinds(), std::vector<int>{KindUnits});
    ws.RedoExecute();
    EXPECT_EQ(ws.PageCaptions[KindOrders], "=Orders=");
    EXPECT_EQ(Table(KindOrders).Value(0, 1), 2);
    EXPECT_TRUE(ws.ModifiedKinds().empty());
}

// With no queued answers, the open of a replacing file is refused and returns -1. Closing discards
// and closes without asking ConfirmOnExit, so exactly two messages appear.
TEST_F(WorkspaceEdits, HeadlessRunsCancelReplacementsAndDiscardAtExit) {
    std::string first = folder.Write("mod/weapons.dat", Image(KindWeapons, 1));
    ws.OpenDatFile(first);
    ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 9); });
    ws.Options.ConfirmOnExit = true;
    ui.messages.clear();
    EXPECT_EQ(ws.OpenDatFile(folder.Write("x/weapons.dat", Image(KindWeapons, 3))), -1);
    EXPECT_TRUE(ws.FormCloseQuery()) << "Discard, and ConfirmOnExit is not asked after it";
    EXPECT_EQ(ui.messages.size(), 2u);
}

// HeadlessUi answers with the button passed last and reports both the question and the answer on
// standard error.
TEST(HeadlessAnswers, AreSaidOnStandardError) {
    HeadlessUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui.Message(MessageType::Confirmation, "Save?", ButtonSave | ButtonDiscard | ButtonCancel, ButtonDiscard),
              ButtonDiscard);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ostrel: question: Save?\nostrel: answered: Discard\n");
}

// questions is the expected number of Confirmation messages; closes is what FormCloseQuery must
// return.
struct CloseCase {
    const char* name;
    bool modified;
    bool confirmOnExit;
    std::vector<Button> answers;
    bool closes;
    size_t questions;
};

class CloseQuestion : public WorkspaceEdits, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AsksOnceAndFollowsTheAnswer) {
    const CloseCase& c = GetParam();
    std::string path = folder.Write("mod/weapons.dat", Image(KindWeapons, 1));
    ws.OpenDatFile(path);
    ws.CurrentKind = KindWeapons;
    if (c.modified)
        ws.EditTable("Damage", "", {KindWeapons, 6, -1}, [&] { Table(KindWeapons).SetValue(6, 14, 9); });
    ws.Options.ConfirmOnExit = c.confirmOnExit;
    ui.messages.clear();
    ui.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(ws.FormCloseQuery(), c.closes);
    size_t questions = 0;
    for (const auto& m : ui.messages) questions += m.type == MessageType::Confirmation;
    EXPECT_EQ(questions, c.questions);
    // Only a single Save answer checks the disk, where the byte for entry 6, variable 14 must hold
    // the edited 9.
    if (c.answers.size() == 1 && c.answers[0] == ButtonSave) {
        EXPECT_EQ(ReadWholeFile(path)[static_cast<size_t>(Table(KindWeapons).Position(6, 14))], 9);
    }
}

// A modified table is asked about once, whatever ConfirmOnExit is. An unmodified one is asked only
// when ConfirmOnExit is set, and Cancel keeps the form open.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestion,
    testing::Values(CloseCase{"Save", true, true, {ButtonSave}, true, 1},
                    CloseCase{"Discard", true, true, {ButtonDiscard}, true, 1},
                    CloseCase{"Cancel", true, false, {ButtonCancel}, false, 1},
                    CloseCase{"UnmodifiedAsksConfirmOnExit", false, true, {ButtonCancel}, false, 1},
                    CloseCase{"UnmodifiedWithoutConfirmOnExit", false, false, {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the binding's edits ----

class BindingEdits : public test::BindingFixture {};

// With entries 4 and 5 selected, typing "12" is one "Armor" step holding both entries' cells. A
// different selection starts a new step, and so does leaving the box; clicking another control
// adds a step of its own, so the count goes from 3 to 5.
TEST_F(BindingEdits, KeystrokesMergePerBoxAndEntrySetAndUndoShowsTheEntry) {
    Show(KindUnits, std::vector<int>{4, 5});
    TypeKeys("UnitArmor", "12");
    EXPECT_EQ(ws.Doc.History().Size(), 1u);
    EXPECT_EQ(ws.Doc.History().UndoName(), "Armor");
    EXPECT_EQ(ws.Doc.History().UndoStep()->Changes.front().Cells.size(), 2u) << "both selected entries";
    Show(KindUnits, std::vector<int>{4});
    TypeKeys("UnitArmor", "13");
    EXPECT_EQ(ws.Doc.History().Size(), 2u) << "another set of entries";
    binding.ExitEdit("UnitArmor");
    TypeKeys("UnitArmor", "132");
    EXPECT_EQ(ws.Doc.History().Size(), 3u) << "typing after leaving the box";
    binding.ExitEdit("UnitArmor");
    Click("UnitMov01");
    TypeKeys("UnitArmor", "14");
    EXPECT_EQ(ws.Doc.History().Size(), 5u);

    // Moving to another page first makes the page switch made by the undo visible.
    Show(KindWeapons, 0);
    while (ws.UndoExecute()) {}
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 0);
    EXPECT_EQ(Table(KindUnits).Value(5, 27), 0);
    EXPECT_EQ(ui.activePage, KindUnits);
    EXPECT_FALSE(ws.Modified(KindUnits));
}

// Choosing from a list writes through its box as a single step named after the box. Two up-down
// changes merge into one step, so one undo returns variable 47 from 2 to 0.
TEST_F(BindingEdits, ACompanionListAndAnUpDownAreNamedAfterTheirBox) {
    Show(KindUnits, 0);
    Choose("UnitWeaponGroundList", 3);
    ASSERT_EQ(Table(KindUnits).Value(0, 17), 3);
    EXPECT_EQ(ws.Doc.History().Size(), 1u) << "the list and the box it writes through are one step";
    EXPECT_NE(ws.Doc.History().UndoName(), "UnitWeaponGroundList");
    binding.UnitTimeSecUpDownChangingEx("UnitTimeSecUpDown", 1);
    binding.UnitTimeSecUpDownChangingEx("UnitTimeSecUpDown", 1);
    EXPECT_EQ(Table(KindUnits).Value(0, 47), 2);
    EXPECT_EQ(ws.Doc.History().Size(), 2u) << "steps of one up-down merge";
    ws.UndoExecute();
    EXPECT_EQ(Table(KindUnits).Value(0, 47), 0);
}

}  // namespace
}  // namespace ostrel
