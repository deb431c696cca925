/*
 * Tests the workspace's startup in FormCreate, the start page chosen from options, the exit
 * confirmation, switching pages, and the removal of stale temporary files. The Startup fixture
 * builds a Workspace over a test::StartupFolder holding default, data and format files, with a
 * ScriptedUi that records messages and RecordingActions that log the startup callbacks in order.
 * Tests delete or rewrite files before FormCreate, then check its result, the error messages,
 * endRequested, which tables loaded and which callbacks ran. PageSwitchTest starts from a
 * successful FormCreate with recorded UI events cleared, then drives ChangeTab, SetSorting and
 * PropertySort.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/MemoryLimit.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

// Logs each callback's name, so tests can check the order: faq first, labels once per kind,
// bookmarks last.
class RecordingActions : public StartupActions {
public:
    void LoadFAQ() override { calls.push_back("faq"); }
    void ReadLabels() override { calls.push_back("labels"); }
    void ReadBookmarks() override { calls.push_back("bookmarks"); }
    std::vector<std::string> calls;
};

// `ws` is declared after `folder` and `ui` because members are built in declaration order, and the
// Workspace constructor takes both.
class Startup : public testing::Test {
protected:
    // Keeps only Error messages, so the checks ignore confirmations and other message types.
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        for (const auto& m : ui.messages)
            if (m.type == MessageType::Error) texts.push_back(m.text);
        return texts;
    }
    // remove_all accepts files and folders alike, so one helper removes either.
    void Remove(const std::string& relative) { std::filesystem::remove_all(folder.File(relative)); }

    test::StartupFolder folder;
    test::ScriptedUi ui;
    RecordingActions actions;
    Workspace ws{ui, folder.Path()};
};

// A complete folder loads every kind from Default without a message. Each entry list has one more
// line than the format's InputEntrycount. The callbacks run as faq, one labels call per kind, then
// bookmarks.
TEST_F(Startup, LoadsEveryKindFromTheDefaultFolderSilently) {
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_FALSE(ui.endRequested);
    for (int k = 0; k < DatKindCount; ++k) {
        const FileData& table = ws.Doc.Table(k);
        EXPECT_TRUE(table.Loaded()) << k;
        EXPECT_TRUE(table.FromDefault()) << k;
        EXPECT_EQ(table.Kind(), k);
        EXPECT_EQ(ws.EntryLists[k].size(), static_cast<size_t>(table.InputEntrycount()) + 1) << k;
        EXPECT_FALSE(ws.FormatLines[k].empty());
    }
    // Each default file load activates its own page. The active page therefore ends on orders, and
    // there are as many page switches as kinds.
    EXPECT_EQ(ui.activePage, KindOrders) << "each default file activates its page; orders come last";
    EXPECT_EQ(ui.pageSwitches, DatKindCount);
    EXPECT_FALSE(ws.Origins.empty());
    EXPECT_FALSE(ws.Hints.empty());
    EXPECT_FALSE(ws.Faq.empty());
    std::vector<std::string> expected = {"faq"};
    for (int k = 0; k < DatKindCount; ++k) expected.push_back("labels");
    expected.push_back("bookmarks");
    EXPECT_EQ(actions.calls, expected);
}

// Both missing folders are reported in order, default first. The end is requested, no callback
// runs and no format is read.
TEST_F(Startup, MissingDefaultAndDataFoldersGiveTwoMessagesInOrder) {
    Remove("Default");
    Remove("Data");
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "The default DAT directory not found.\n       Ostrel will terminate.",
                              "The program Data directory not found.\n       Ostrel will terminate."}));
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_TRUE(ui.endRequested);
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_FALSE(ws.Doc.Table(0).FormatLoaded());
}

// A second workspace over a fresh folder lets the Data-only case run without the first case's
// state.
TEST_F(Startup, EachMissingFolderAlone) {
    Remove("Default");
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The default DAT directory not found.\n       Ostrel will terminate."});

    test::StartupFolder other;
    test::ScriptedUi otherUi;
    Workspace otherWs{otherUi, other.Path()};
    std::filesystem::remove_all(other.File("Data"));
    EXPECT_FALSE(otherWs.FormCreate(actions));
    EXPECT_EQ(otherUi.Texts(),
              std::vector<std::string>{"The program Data directory not found.\n       Ostrel will terminate."});
    EXPECT_TRUE(otherUi.endRequested);
}

// A missing format file is fatal and named by its full path, yet every other kind still loads.
// Labels are still read ten times and bookmarks last.
TEST_F(Startup, AMissingFormatFileIsNamedAndTheOtherKindsStillLoad) {
    Remove("Formats/weapons.def");
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Could not find a DAT format file: " + folder.Path() +
                                                 "Formats/weapons.def.\nOstrel will terminate."});
    EXPECT_TRUE(ui.endRequested);
    for (int k = 0; k < DatKindCount; ++k) EXPECT_EQ(ws.Doc.EditableTable(k).Loaded(), k != KindWeapons) << k;
    EXPECT_EQ(std::count(actions.calls.begin(), actions.calls.end(), "labels"), 10);
    EXPECT_EQ(actions.calls.back(), "bookmarks") << "the bookmarks are still read";
}

// Each missing entry list gets its own error, units before orders. A kind without its list stays
// unloaded, while the others load.
TEST_F(Startup, MissingEntryListsAreEachReported) {
    Remove("Data/units.txt");
    Remove("Data/orders.txt");
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Could not find a DAT entry list: " + folder.Path() + "Data/units.txt.\nOstrel will terminate.",
                            "Could not find a DAT entry list: " + folder.Path() + "Data/orders.txt.\nOstrel will terminate."}));
    EXPECT_FALSE(ws.Doc.EditableTable(KindUnits).Loaded());
    EXPECT_TRUE(ws.Doc.EditableTable(KindWeapons).Loaded());
}

// The lookup ignores case, so Units.TXT satisfies units.txt.
TEST_F(Startup, ProgramFilesAreFoundWithoutRegardToCase) {
    std::filesystem::rename(folder.File("Data/units.txt"), folder.File("Data/Units.TXT"));
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_TRUE(Errors().empty());
}

// Hints, origins and the FAQ are optional. Without them the lists stay empty, no message is shown
// and the start succeeds.
TEST_F(Startup, MissingHintsOriginsAndFaqLeaveEmptyListsWithoutAMessage) {
    Remove("Data/Hints.txt");
    Remove("Data/Origins.txt");
    Remove("Data/FAQ.txt");
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ws.Hints.empty());
    EXPECT_TRUE(ws.Origins.empty());
    EXPECT_TRUE(ws.Faq.empty());
}

// The sparse files exceed the 4 MB list limit: 5u << 20 is 5242880 bytes and 100u << 20 is
// 104857600 bytes. Each is refused with its size while the start goes on. The units table still
// loads with an empty entry list, so its tree names entries by number.
TEST_F(Startup, TextFilesTooLargeToBeWhatTheyAreAreRefusedAndTheStartGoesOn) {
    const std::string hints = test::WriteSparseFile(folder.File("Data/Hints.txt"), 5u << 20);
    const std::string units = test::WriteSparseFile(folder.File("Data/units.txt"), 100u << 20, "Marine\n");
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            hints + " is too large for a list file: it has 5242880 bytes, the limit is 4 MB.",
                            units + " is too large for a list file: it has 104857600 bytes, the limit is 4 MB."}));
    EXPECT_FALSE(ui.endRequested);
    EXPECT_TRUE(ws.Hints.empty());
    EXPECT_TRUE(ws.EntryLists[KindUnits].empty()) << "the tree names the entries by number";
    EXPECT_TRUE(ws.Doc.EditableTable(KindUnits).Loaded());
    EXPECT_FALSE(ws.Origins.empty());
}

// A format file has a 1 MB limit. 2u << 20 is 2097152 bytes, so this one is refused and the start
// stops.
TEST_F(Startup, AFormatFileTooLargeToBeOneStopsTheStart) {
    const std::string path = test::WriteSparseFile(folder.File("Formats/flingy.def"), 2u << 20);
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), std::vector<std::string>{path + " is too large for a DAT format file: it has 2097152 bytes, "
                                                        "the limit is 1 MB."});
}

// A bad integer in flingy.def stops the start at that kind. Weapons, processed earlier, is loaded,
// sprites after it has no format, and bookmarks are never read.
TEST_F(Startup, ABrokenFormatFileStopsTheStart) {
    folder.Write("Formats/flingy.def", "InputEntrycount=abc\n");
    EXPECT_FALSE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_TRUE(ui.endRequested);
    EXPECT_TRUE(ws.Doc.EditableTable(KindWeapons).Loaded());
    EXPECT_FALSE(ws.Doc.Table(KindSprites).FormatLoaded()) << "the kinds after it are not processed";
    EXPECT_EQ(std::count(actions.calls.begin(), actions.calls.end(), "bookmarks"), 0);
}

// A file at flingy.dat with the size of a weapons file is loaded as weapons. Flingy stays unloaded
// and no error is shown.
TEST_F(Startup, ADefaultFileOfAnotherKindsSizeLoadsIntoThatKind) {
    folder.Write("Default/flingy.dat", Bytes(test::StartupFolder::DatSize(KindWeapons), 1));
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_FALSE(ws.Doc.EditableTable(KindFlingy).Loaded());
    EXPECT_EQ(ws.Doc.Table(KindWeapons).FileName(), folder.Path() + "Default/flingy.dat");
    EXPECT_TRUE(Errors().empty());
}

// A missing default DAT file is reported but is not fatal, and its table stays unloaded.
TEST_F(Startup, AMissingDefaultFileLeavesItsTableUnloaded) {
    Remove("Default/sprites.dat");
    EXPECT_TRUE(ws.FormCreate(actions));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Target file does not exist!"});
    EXPECT_FALSE(ws.Doc.EditableTable(KindSprites).Loaded());
    EXPECT_FALSE(ui.endRequested);
}

// No startup runs here, so "/nowhere/" is never read. StartEditor values from 0 to 10 map to the
// same page. Anything else, such as 11, -1 or 1000000, gives page 0.
TEST(StartPage, ANumberOutsideThePagesMeansUnits) {
    test::ScriptedUi ui;
    Workspace ws{ui, "/nowhere/"};
    for (auto [option, page] : {std::pair{0, 0}, {10, 10}, {4, 4}, {11, 0}, {-1, 0}, {1000000, 0}}) {
        ws.Options.StartEditor = option;
        EXPECT_EQ(ws.StartPage(), page) << option;
    }
}

// With ConfirmOnExit off, the window closes without a question. With it on, answers are taken in
// order: Cancel keeps the window and OK closes it. With no answer left, the window stays.
TEST(FormCloseQuery, AsksOnlyWhenConfirmOnExitIsOn) {
    test::ScriptedUi ui;
    Workspace ws{ui, "/nowhere/"};
    ws.Options.ConfirmOnExit = false;
    EXPECT_TRUE(ws.FormCloseQuery());
    EXPECT_TRUE(ui.messages.empty());

    ws.Options.ConfirmOnExit = true;
    ui.answers = {ButtonCancel, ButtonOk};
    EXPECT_FALSE(ws.FormCloseQuery());
    EXPECT_TRUE(ws.FormCloseQuery());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Are you sure you want to exit Ostrel?");
    EXPECT_EQ(ui.messages[0].type, MessageType::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, ButtonOk | ButtonCancel);
    EXPECT_FALSE(ws.FormCloseQuery()) << "nobody to ask: the window stays";
}

// ---- the page switch ----

class PageSwitchTest : public Startup {
protected:
    // FormCreate records its own events and page switches. Clearing them leaves only those of the
    // switch under test.
    void SetUp() override {
        ASSERT_TRUE(ws.FormCreate(actions));
        ui.events.clear();
        ui.pageSwitches = 0;
    }
};

// The first switch to flingy builds its empty tree, and the second reuses it. Setting RebuildTree
// forces a rebuild, and the switch clears the flag. CurrentUnitPage is -1 on any page but units.
TEST_F(PageSwitchTest, BuildsATreeOnlyWhenEmptyOrFlagged) {
    PageSwitch first = ws.ChangeTab(KindFlingy, 0);
    EXPECT_EQ(first.Kind, KindFlingy);
    EXPECT_EQ(ws.CurrentKind, KindFlingy);
    EXPECT_EQ(ws.CurrentUnitPage, -1);
    EXPECT_TRUE(first.TreeRebuilt);
    EXPECT_FALSE(ws.EntryTrees[KindFlingy].Empty());
    EXPECT_FALSE(ws.ChangeTab(KindFlingy, 0).TreeRebuilt);

    ws.RebuildTree[KindFlingy] = true;
    EXPECT_TRUE(ws.ChangeTab(KindFlingy, 0).TreeRebuilt);
    EXPECT_FALSE(ws.RebuildTree[KindFlingy]);
}

// The units page keeps the sub-page it was given, allows multiple selection, and shows the table's
// file path as status. Weapons and orders show used-by but mapdata does not. Upgrades sorted by
// data lose multiple selection and get a grouped tree.
TEST_F(PageSwitchTest, ReportsWhatTheWindowShows) {
    PageSwitch units = ws.ChangeTab(KindUnits, 3);
    EXPECT_EQ(ws.CurrentUnitPage, 3);
    EXPECT_FALSE(units.ShowUsedBy);
    EXPECT_TRUE(units.MultiSelect);
    EXPECT_EQ(units.StatusText, folder.Path() + "Default/units.dat");

    EXPECT_TRUE(ws.ChangeTab(KindWeapons, 3).ShowUsedBy);
    EXPECT_FALSE(ws.ChangeTab(KindMapdata, 0).ShowUsedBy);
    EXPECT_TRUE(ws.ChangeTab(KindOrders, 0).ShowUsedBy);

    ws.SortMode[KindUpgrades] = SortByData;
    EXPECT_FALSE(ws.ChangeTab(KindUpgrades, 0).MultiSelect);
    EXPECT_TRUE(ws.EntryTrees[KindUpgrades].Grouped);
}

// An unloaded table is reloaded from Default on the switch. OpenDatFile activates the page and
// runs the switch itself, so the result reports HandedOver and two events are recorded.
TEST_F(PageSwitchTest, LoadsAnUnloadedTableFromTheDefaultFolder) {
    ws.Doc.EditableTable(KindImages).SetLoaded(false);
    PageSwitch step = ws.ChangeTab(KindImages, 0);
    EXPECT_TRUE(ws.Doc.EditableTable(KindImages).Loaded());
    EXPECT_TRUE(step.HandedOver) << "OpenDatFile ran the page switch itself";
    EXPECT_EQ(ui.events, (std::vector<std::string>{"activate 4", "switch"}));
}

// When the default file is missing, the error is shown and ChangeTab finishes the switch itself,
// building the tree for the still-unloaded table.
TEST_F(PageSwitchTest, AMissingDefaultFileIsReportedAndTheSwitchGoesOn) {
    ws.Doc.EditableTable(KindImages).SetLoaded(false);
    Remove("Default/images.dat");
    PageSwitch step = ws.ChangeTab(KindImages, 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Target file does not exist!"});
    EXPECT_FALSE(step.HandedOver);
    EXPECT_TRUE(step.TreeRebuilt);
    EXPECT_FALSE(ws.Doc.EditableTable(KindImages).Loaded());
}

// Weapons does not offer SortByData, so that request is refused and leaves SortById and the
// rebuild flag untouched. SortByOrigin is accepted and marks a rebuild, and the next switch builds
// the origin-grouped tree.
TEST_F(PageSwitchTest, SortingOnlyWithTheModesAKindOffers) {
    ws.ChangeTab(KindWeapons, 0);
    EXPECT_FALSE(ws.SetSorting(SortByData));
    EXPECT_EQ(ws.SortMode[KindWeapons], SortById);
    EXPECT_FALSE(ws.RebuildTree[KindWeapons]);

    EXPECT_TRUE(ws.SetSorting(SortByOrigin));
    EXPECT_EQ(ws.SortMode[KindWeapons], SortByOrigin);
    EXPECT_TRUE(ws.RebuildTree[KindWeapons]);
    ws.ChangeTab(KindWeapons, 0);
    EXPECT_EQ(ws.EntryTrees[KindWeapons].Nodes.front().Caption, "Zerg Weapons");
}

// Property 0 of entries 0, 1 and 2 is set to 10, 9 and 8, while later entries hold 0. The
// ascending property sort puts entry 3 first and entry 0 last. A flagged rebuild keeps that order
// instead of falling back to ID order.
TEST_F(PageSwitchTest, ARebuildInPropertySortKeepsTheProperty) {
    ws.ChangeTab(KindFlingy, 0);
    for (int id = 0; id < 3; ++id) ws.Doc.EditableTable(KindFlingy).SetValue(id, 0, 10 - id);
    ws.PropertySort({0, -1});
    EXPECT_EQ(ws.SortMode[KindFlingy], SortByProperty);
    auto& nodes = ws.EntryTrees[KindFlingy].Nodes;
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].EntryId, 3) << "the zeros of entries 3 on come first, entries 2, 1, 0 (8, 9, 10) last";

    ws.RebuildTree[KindFlingy] = true;
    ws.ChangeTab(KindFlingy, 0);
    EXPECT_EQ(ws.EntryTrees[KindFlingy].Nodes[0].EntryId, 3);
    EXPECT_EQ(ws.EntryTrees[KindFlingy].Nodes.back().EntryId, 0);
}

// What saves and exports that were killed left behind goes, in the folders the history names (of
// files and of folders), each looked through once; the temporary file of a program still running stays.
TEST_F(Startup, StaleTemporaryFilesGoFromTheFoldersOfTheHistory) {
    // The child exits at once and is reaped, so its pid belongs to a process that has ended.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    // Temporary names append ".~ostrel-<pid>-7.tmp" to the target's name. The stale one carries
    // the ended pid, and the live one carries this test's own pid.
    const std::string stale = ".~ostrel-" + std::to_string(dead) + "-7.tmp";
    const std::string live = ".~ostrel-" + std::to_string(getpid()) + "-7.tmp";
    namespace fs = std::filesystem;
    fs::create_directories(folder.File("mods/a"));
    fs::create_directories(folder.File("mods/b"));
    for (const char* name : {"mods/a/units.dat", "mods/a/weapons.dat", "mods/b/x.dat"})
        std::ofstream(folder.File(name)) << "x";
    for (const std::string& name : {"mods/a/units.dat" + stale, "mods/a/weapons.dat" + live, "mods/b/x.dat" + stale})
        std::ofstream(folder.File(name)) << "half";
    // The history names two files in mods/a and the folder mods/b. mods/a is reached twice but
    // looked through once, and mods/b is reached as a folder.
    ws.FileHistory.Add(folder.File("mods/a/units.dat"));
    ws.FileHistory.Add(folder.File("mods/a/weapons.dat"));
    ws.FileHistory.Add(folder.File("mods/b"));
    ws.RemoveStaleTemporaryFiles();
    EXPECT_FALSE(fs::exists(folder.File("mods/a/units.dat" + stale)));
    EXPECT_FALSE(fs::exists(folder.File("mods/b/x.dat" + stale)));
    // The file tied to this running process stays, and so does the target file the stale copy sat
    // beside.
    EXPECT_TRUE(fs::exists(folder.File("mods/a/weapons.dat" + live)));
    EXPECT_TRUE(fs::exists(folder.File("mods/a/units.dat")));
}

}  // namespace
}  // namespace ostrel
