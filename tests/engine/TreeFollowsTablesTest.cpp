// Trees drawn from a table's values or from stat_txt are built again when either is replaced.
#include <gtest/gtest.h>

#include "archives/ArchiveNames.h"
#include "dat/FormatFiles.h"
#include "editor/References.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/DocumentSetup.h"
#include "support/LoadedWorkspace.h"

namespace ostrel {
namespace {

class TreeFollowsTables : public test::LoadedWorkspace, public testing::Test {
protected:
    TreeFollowsTables() { test::SetGameFile(ws, TblStatTxt, MakeTbl(Strings("disk"))); }

    // "<prefix>0" .. "<prefix>299".
    static Lines Strings(const std::string& prefix) {
        Lines texts;
        for (int i = 0; i < 300; ++i) texts.push_back(prefix + std::to_string(i));
        return texts;
    }
    // A DAT file of the kind whose variable `v` is `value` in every entry that has it.
    std::string DatFile(int kind, int v, int value) {
        FileData table;
        LoadFormatFile(table, kind, folder.Path());
        for (int e = 0; e < table.OutputEntrycount(); ++e)
            if (table.HasValue(e, v)) table.SetValue(e, v, value);
        return folder.Write("mod/" + DatFileName(kind) + ".dat", table.Encode());
    }
    std::vector<std::string> Captions(int kind) {
        ws.ChangeTab(kind, 0);
        std::vector<std::string> captions;
        for (const TreeNode& node : ws.EntryTrees[static_cast<size_t>(kind)].Nodes) captions.push_back(node.Caption);
        return captions;
    }
};

struct OpenCase {
    const char* what;
    int kind;
    int sortMode;
    bool customLabels;
    int variable;  // written into every entry of the opened file
    int value;
    bool rebuilt;
    std::string firstCaption;  // of the tree shown afterwards
};

class OpenedTable : public TreeFollowsTables, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenedTable, RebuildsTheTreesDrawnFromItsValues) {
    const OpenCase& c = GetParam();
    ws.Options.UseCustomLabels = c.customLabels;
    ws.SortMode[static_cast<size_t>(c.kind)] = c.sortMode;
    Captions(c.kind);
    ASSERT_EQ(ws.OpenDatFile(DatFile(c.kind, c.variable, c.value)), c.kind);
    EXPECT_EQ(ws.RebuildTree[static_cast<size_t>(c.kind)], c.rebuilt);
    EXPECT_EQ(Captions(c.kind).front(), c.firstCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenedTable,
    testing::Values(
        // Label 3 is string 2 counted from 0: the weapons list has "None" in front.
        OpenCase{"WeaponLabels", KindWeapons, SortById, true, 0, 3, true, "[0] disk2"},
        OpenCase{"UpgradeLabels", KindUpgrades, SortById, true, 8, 5, true, "[0] disk4"},
        OpenCase{"TechLabels", KindTechdata, SortById, true, 6, 7, true, "[0] disk6"},
        // Data sort groups upgrades by race: every upgrade is Protoss now.
        OpenCase{"UpgradeRaces", KindUpgrades, SortByData, false, 9, 2, true, "Protoss Upgrades"},
        // Property sort orders by the values (all equal here, so by ID).
        OpenCase{"PropertySort", KindWeapons, SortByProperty, false, 0, 3, true, "[0] weapons 0"},
        // Names from the entry list in ID sort do not follow the table: the tree is kept.
        OpenCase{"ListNames", KindWeapons, SortById, false, 0, 3, false, "[0] weapons 0"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TreeFollowsTables, UnitNamesComeFromStatTxtByIdNotFromTheTable) {
    ws.Options.UseCustomLabels = true;
    Captions(KindUnits);
    ws.OpenDatFile(DatFile(KindUnits, 0, 4));
    EXPECT_FALSE(ws.RebuildTree[KindUnits]);
}

TEST_F(TreeFollowsTables, AStatTxtImportRenamesTheLabelledTrees) {
    ws.Options.UseCustomLabels = true;
    for (int kind : {KindUnits, KindWeapons, KindUpgrades, KindTechdata, KindFlingy}) Captions(kind);
    EXPECT_EQ(Captions(KindUnits).front(), "[0] disk0");

    std::string archive = test::WriteArchive(folder.File("mod.mpq"),
                                             {{TblInternalName(TblStatTxt), MakeTbl(Strings("mod"))},
                                              {DatInternalName(KindFlingy), Image(KindFlingy)}});
    ws.RefillLists.fill(false);
    ASSERT_TRUE(ws.ImportFromArchive(archive));
    for (int kind : {KindUnits, KindWeapons, KindUpgrades, KindTechdata})
        EXPECT_TRUE(ws.RebuildTree[static_cast<size_t>(kind)]) << kind;
    EXPECT_FALSE(ws.RebuildTree[KindFlingy]);
    EXPECT_EQ(Captions(KindUnits).front(), "[0] mod0");
    EXPECT_EQ(Captions(KindWeapons).front(), "[0] None");  // label 0
    EXPECT_TRUE(ws.RefillLists[KindWeapons]);
}

TEST_F(TreeFollowsTables, WithoutCustomLabelsAStatTxtImportLeavesTheTrees) {
    for (int kind : {KindUnits, KindWeapons}) Captions(kind);
    std::string archive = test::WriteArchive(folder.File("mod.mpq"),
                                             {{TblInternalName(TblStatTxt), MakeTbl(Strings("mod"))},
                                              {DatInternalName(KindFlingy), Image(KindFlingy)}});
    ws.RefillLists.fill(false);
    ASSERT_TRUE(ws.ImportFromArchive(archive));
    EXPECT_FALSE(ws.RebuildTree[KindUnits]);
    EXPECT_FALSE(ws.RebuildTree[KindWeapons]);
    EXPECT_TRUE(ws.RefillLists[KindUnits]);
}

// A custom label is the first part of its string, clean, and the tree, the lists and "Used by:"
// name an entry alike.
TEST_F(TreeFollowsTables, ACustomLabelIsTheSameCleanNameEverywhere) {
    test::SetGameFile(ws, TblStatTxt, MakeTbl({std::string("UED Soldier\0*\0Ground Units", 27), "\x03Gauss\x01 Rifle  ",
                                               "Caf\xE9"}));
    ws.Options.UseCustomLabels = true;
    Table(KindWeapons).SetValue(4, 0, 2);  // weapon 4 is labelled by string 2 (the list has "None" first)
    Table(KindWeapons).SetValue(5, 0, 3);
    Table(KindUnits).SetValue(0, 17, 4);   // unit 0's ground weapon is weapon 4
    EXPECT_EQ(Captions(KindUnits).front(), "[0] UED Soldier");
    const std::vector<std::string> weapons = Captions(KindWeapons);
    EXPECT_EQ(weapons[4], "[4] Gauss Rifle");
    EXPECT_EQ(weapons[5], "[5] Caf\xC3\xA9");

    const Lines unitList = ws.FillFromListFile("Units");
    EXPECT_EQ(unitList.front(), "UED Soldier");
    EXPECT_EQ(unitList.back(), ws.EntryLists[KindUnits].back()) << "the closing line stays";
    EXPECT_EQ(ws.FillFromListFile("weapons")[4], "Gauss Rifle");
    EXPECT_EQ(FillUsedBy(ws, KindWeapons, 4).front(), "[U0] UED Soldier");

    ws.SetUseCustomLabels(false);
    EXPECT_EQ(FillUsedBy(ws, KindWeapons, 4).front(), "[U0] " + ws.EntryLists[KindUnits].front());
}

// An edited label renames its entry in the tree at once and moves the lists that name it; other
// edits, or labels while custom labels are off, leave both alone. Undo and redo rename it back and forth.
TEST_F(TreeFollowsTables, AnEditedLabelRenamesItsEntryAtOnce) {
    struct Case {
        const char* what;
        int kind;
        int variable;
        bool customLabels;
        bool renamed;
    };
    const Case cases[] = {
        {"weapon label", KindWeapons, 0, true, true},
        {"upgrade label", KindUpgrades, 8, true, true},
        {"tech label", KindTechdata, 6, true, true},
        {"weapon damage", KindWeapons, 14, true, false},
        {"weapon label, custom labels off", KindWeapons, 0, false, false},
    };
    for (const Case& c : cases) {
        ws.SetUseCustomLabels(c.customLabels);
        Table(c.kind).SetValue(3, c.variable, 10);
        const std::string before = Captions(c.kind)[3];
        const unsigned generation = ws.ListFilesGeneration;

        ws.EditTable("Edit", "", {c.kind, 3, -1}, [&] { Table(c.kind).SetValue(3, c.variable, 20); });
        const auto& nodes = ws.EntryTrees[static_cast<size_t>(c.kind)].Nodes;
        const auto position = static_cast<size_t>(FindEntryNode(ws.EntryTrees[static_cast<size_t>(c.kind)], 3));
        EXPECT_EQ(nodes[position].Caption, c.renamed ? "[3] disk19" : before) << c.what;
        EXPECT_EQ(ws.ListFilesGeneration != generation, c.renamed) << c.what;
        if (c.renamed) EXPECT_EQ(ws.EntryNames(c.kind)[3], "disk19") << c.what;

        ASSERT_TRUE(ws.UndoExecute());
        EXPECT_EQ(nodes[position].Caption, before) << c.what << ", undone";
        ASSERT_TRUE(ws.RedoExecute());
        EXPECT_EQ(nodes[position].Caption, c.renamed ? "[3] disk19" : before) << c.what << ", redone";
    }
}

}  // namespace
}  // namespace ostrel
