/*
 * Checks the export box's two name lists and the "Export file(s)..." command. ExportBoxLists::Show
 * either refills FileList with all 17 names and empties ExportList, or keeps both lists.
 * MoveSelectedItems moves chosen positions from one list to the end of another and returns the
 * position to select next. The ExportCommand fixture loads a workspace, picks units.dat for export
 * and edits one of its values. It then drives FileExportExecute through a fake ui that records
 * dialogs and messages and hands back prepared paths and answers, with a patch-setup callback that
 * records each call.
 */
#include <gtest/gtest.h>

#include "archives/Export.h"
#include "archives/Mpq.h"
#include "archives/Patch.h"
#include "support/Archives.h"
#include "support/LoadedWorkspace.h"
#include "workspace/ExportBoxLists.h"

namespace ostrel {
namespace {

using Texts = std::vector<std::string>;

// ---- the export box's lists ----

TEST(ExportBoxLists, ShowingStartsWithEveryFileUnlessTheListsAreKept) {
    // Show(false) discards whatever the lists held, so the export list starts empty and the file
    // list holds every name in a fixed order.
    ExportBoxLists lists;
    lists.Show(false);
    ASSERT_EQ(lists.FileList.size(), 17u);
    EXPECT_EQ(lists.FileList.front(), "units.dat");
    EXPECT_EQ(lists.FileList[11], "stat_txt.tbl");
    EXPECT_EQ(lists.FileList.back(), "cmdicons.grp");
    EXPECT_TRUE(lists.ExportList.empty());

    lists.FileList = {"a"};
    lists.ExportList = {"units.dat"};
    // Kept lists that are not empty come through Show(true) untouched.
    lists.Show(true);
    EXPECT_EQ(lists.FileList, Texts{"a"});
    EXPECT_EQ(lists.ExportList, Texts{"units.dat"});
    // Show(false) drops kept lists again, even after they were kept once.
    lists.Show(false);
    EXPECT_EQ(lists.FileList.size(), 17u);
    EXPECT_TRUE(lists.ExportList.empty());

    // ExportList is already empty from the Show(false) just above, so clearing FileList leaves
    // both lists empty.
    lists.FileList.clear();
    lists.Show(true);  // kept, but both empty: filled again
    EXPECT_EQ(lists.FileList.size(), 17u);
}

// One move: the positions selected and the current one, the source and target expected afterwards,
// and the position MoveSelectedItems should return.
struct MoveCase {
    const char* name;
    std::vector<int> selected;
    int current;
    Texts source;
    Texts target;
    int next;
};

class MoveItems : public testing::TestWithParam<MoveCase> {};

// Every case starts from source a to e and target x, so each expected target begins with x.
TEST_P(MoveItems, MovesTheSelectionToTheEndAndSelectsTheFollowingItem) {
    const MoveCase& c = GetParam();
    Texts source{"a", "b", "c", "d", "e"};
    Texts target{"x"};
    EXPECT_EQ(MoveSelectedItems(source, target, c.selected, c.current), c.next);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(target, c.target);
}

// The returned position is where the item after the current one now sits, the new last item when
// none followed, or -1 once the source is empty. For example, in SeveralInSourceOrder, b and d
// leave in source order and the current d was followed by e, now at 2; in Last, e leaves and d, at
// 3, is last.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveItems,
    testing::Values(MoveCase{"First", {0}, 0, {"b", "c", "d", "e"}, {"x", "a"}, 0},
                    MoveCase{"Middle", {2}, 2, {"a", "b", "d", "e"}, {"x", "c"}, 2},
                    MoveCase{"Last", {4}, 4, {"a", "b", "c", "d"}, {"x", "e"}, 3},
                    MoveCase{"SeveralInSourceOrder", {3, 1}, 3, {"a", "c", "e"}, {"x", "b", "d"}, 2},
                    MoveCase{"All", {0, 1, 2, 3, 4}, 1, {}, {"x", "a", "b", "c", "d", "e"}, -1},
                    MoveCase{"NoSelection", {}, 2, {"a", "b", "c", "d", "e"}, {"x"}, 2},
                    MoveCase{"PositionsOutsideAreIgnored", {-1, 9, 1}, 1, {"a", "c", "d", "e"}, {"x", "b"}, 1}),
    [](const auto& info) { return info.param.name; });

// ---- "Export file(s)..." ----

class ExportCommand : public test::LoadedWorkspace, public testing::Test {
protected:
    // Marks units.dat for export and edits one of its values, then clears setup's messages so each
    // test sees only what the command itself reports.
    ExportCommand() {
        ws.ExportOKClick({"units.dat"});
        Table(KindUnits).SetValue(0, 0, 7);
        ui.messages.clear();
    }
    // The callback stands in for the patch setup dialog: it records the paths it is given, writes
    // the patch from them and reports success.
    std::function<bool(const PatchPaths&)> PatchSetup() {
        return [this](const PatchPaths& paths) {
            setups.push_back(paths);
            WritePatch(paths.Executable, paths.Archive, {});
            return true;
        };
    }
    // Paths of each setup call in call order; empty means the command never asked for a patch.
    std::vector<PatchPaths> setups;
};

TEST_F(ExportCommand, NothingChosenAsksForNothing) {
    // With 0 as the first argument, the command opens no dialog at all.
    ws.FileExportExecute(0, PatchSetup());
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(ExportCommand, AnArchiveUnderTheNameChosen) {
    std::string chosen = folder.File("out");
    // The save dialog will return this path; "out" has no extension, so the dialog's default
    // extension makes the archive out.mpq.
    ui.paths = {chosen};
    ws.FileExportExecute(1, PatchSetup());
    ASSERT_EQ(ui.dialogs.size(), 1u);
    const FileDialogOptions& dialog = ui.dialogs[0];
    ASSERT_EQ(dialog.Filters.size(), 3u);
    EXPECT_EQ(dialog.Filters[0].Caption, "MPQ archives (*.mpq)");
    EXPECT_EQ(dialog.Filters[1].Caption, "Executable files (*.exe)");
    EXPECT_EQ(dialog.Filters[1].Patterns, "*.exe");
    EXPECT_EQ(dialog.Filters[2].Caption, "All Files (*.*)");
    // ExportAsExe is not set here, so the MPQ filter comes first.
    EXPECT_EQ(dialog.FilterIndex, 0);
    EXPECT_EQ(dialog.DefaultExtension, "mpq");

    EXPECT_EQ(ui.Texts(), Texts{"Succesful export to file: " + chosen + ".mpq"});
    // The archive holds only the file marked in the fixture, under its archive path, with the
    // edited table's encoding.
    EXPECT_EQ(test::SmpqList(chosen + ".mpq"), Texts{"arr\\units.dat"});
    EXPECT_EQ(test::SmpqExtract(chosen + ".mpq", "arr\\units.dat"), Table(KindUnits).Encode());
    // An archive export never goes through the patch setup.
    EXPECT_TRUE(setups.empty());
}

TEST_F(ExportCommand, APatchThroughTheSetupDialog) {
    ws.ExportAsExe = true;
    std::string chosen = folder.File("mod.exe");
    ui.paths = {chosen};
    ws.FileExportExecute(1, PatchSetup());
    EXPECT_EQ(ui.dialogs[0].FilterIndex, 1);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].Executable, chosen);
    // The setup gets a working archive beside the executable, named after it with a .tempmpq
    // extension; the command removes it afterwards.
    EXPECT_EQ(setups[0].Archive, folder.File("mod.tempmpq"));
    EXPECT_FALSE(FileExists(folder.File("mod.tempmpq")));
    EXPECT_EQ(ui.Texts(), Texts{"Succesful export to file: " + chosen});
    auto archive = MpqArchive::Open(chosen, PriorityTestOpen);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ReadFile("arr\\units.dat"), Table(KindUnits).Encode());
}

TEST_F(ExportCommand, NoPatchWhenNothingWasWritten) {
    ws.ExportAsExe = true;
    std::string chosen = folder.File("mod.exe");
    test::WriteArchive(chosen, {{"arr\\orders.dat", Bytes(4158)}});
    // A temporary archive an earlier export left behind must not become a patch.
    test::WriteArchive(folder.File("mod.tempmpq"), {{"arr\\units.dat", Bytes(19876)}});
    ui.paths = {chosen};
    // The chosen executable already holds an archive, so the command asks before writing into it,
    // and ButtonNo stops it there.
    ui.answers = {ButtonNo};
    ws.FileExportExecute(1, PatchSetup());
    EXPECT_EQ(ui.Texts(), Texts{"Are you sure you want to export the selected files into this archive?"});
    EXPECT_TRUE(setups.empty());
}

TEST_F(ExportCommand, CancelledSaveDialogWritesNothing) {
    // No prepared path stands for a cancelled save dialog: the dialog opens once and no message
    // follows.
    ws.FileExportExecute(1, PatchSetup());
    EXPECT_EQ(ui.dialogs.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace ostrel
