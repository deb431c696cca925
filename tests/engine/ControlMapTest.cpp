/*
 * Checks the static description of the editor window's controls: sixteen page maps, each made of
 * groups of rows. A row has a name, a kind and a tag, and may have a list source, a label and
 * limits. The helpers flatten pages into rows or search every page by name. The tests compare the
 * rows with the loaded table formats and with fixed tags, names and sources. Together they guard
 * unique names across the window, a control for every format variable and flag bit, and references
 * that stay on their own page.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "editor/BindingRules.h"
#include "editor/ControlMap.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

// Gathers every row of every page whose Kind matches, across all of its groups, so a kind spread
// over several pages yields the rows of each.
std::vector<const ControlRow*> RowsOfKind(int kind) {
    std::vector<const ControlRow*> rows;
    for (const PageMap* page : AllPageMaps())
        if (page->Kind == kind)
            for (const ControlGroup& group : page->Groups)
                for (const ControlRow& row : group.Rows) rows.push_back(&row);
    return rows;
}

// Searches pages in AllPageMaps order and returns the first match or nullptr. Because names are
// unique across the window, the first match is the only one.
const ControlRow* FindAnywhere(const std::string& name) {
    for (const PageMap* page : AllPageMaps())
        if (const ControlRow* row = FindRow(*page, name)) return row;
    return nullptr;
}

// The first six pages belong to units and are reached by unit page index; other kinds have one
// page, reached with unit page -1. Unit page 6, kind 11 and a negative kind all give nullptr.
TEST(ControlMap, SixteenPagesInKindAndUnitPageOrder) {
    const auto& pages = AllPageMaps();
    ASSERT_EQ(pages.size(), 16u);
    const char* names[] = {"UnitBasic", "UnitAdv",     "UnitSound",   "UnitGraphics", "UnitSE",    "UnitAI",
                           "WeapEdit",  "FlingyEdit",  "SpriteEdit",  "ImageEdit",    "UpgradeEdit", "TechEdit",
                           "SoundEdit", "PortEdit",    "MapEdit",     "OrderEdit"};
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i]->Name, names[i]);
    EXPECT_EQ(EditorPageMap(KindUnits, 2), &UnitPageMap(2));
    EXPECT_EQ(EditorPageMap(KindImages, -1), &KindPageMap(KindImages));
    EXPECT_EQ(EditorPageMap(KindUnits, 6), nullptr);
    EXPECT_EQ(EditorPageMap(11, -1), nullptr);
    EXPECT_EQ(EditorPageMap(-1, 0), nullptr);
}

// Panel names share one namespace with row names, so a panel may not reuse a row's name and no two
// rows may share one.
TEST(ControlMap, NamesAreUniqueInTheWholeWindow) {
    std::set<std::string> names;
    for (const PageMap* page : AllPageMaps())
        for (const ControlGroup& group : page->Groups) {
            if (group.IsPanel()) {
                EXPECT_TRUE(names.insert(group.PanelName).second) << group.PanelName;
            }
            for (const ControlRow& row : group.Rows) EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        }
}

// Every variable of every table has a control, and every bit of a flag variable its check box.
TEST(ControlMap, EveryVariableOfEveryFormatIsBound) {
    // For each kind the format file is loaded into an empty table, so Varcount and the flag names
    // come from the resources folder.
    for (int kind = 0; kind < DatKindCount; ++kind) {
        FileData table;
        Lines format = LoadFormatFile(table, kind, test::ResourcesDir());
        std::map<int, std::set<int>> bits;
        std::set<int> whole;
        // Edit and list tags decode to a whole variable. A check tag decodes to a variable and a
        // bit, where a negative bit means the box stands for the whole variable. Tags that do not
        // decode are ignored here.
        for (const ControlRow* row : RowsOfKind(kind)) {
            if (row->Kind == ControlKind::Edit)
                if (auto b = DecodeEditTag(row->Tag)) whole.insert(b->Variable);
            if (row->Kind == ControlKind::List)
                if (auto v = DecodeListTag(row->Tag)) whole.insert(*v);
            if (row->Kind == ControlKind::Check)
                if (auto b = DecodeCheckTag(row->Tag)) (b->Bit < 0 ? whole.insert(b->Variable) : bits[b->Variable].insert(b->Bit));
        }
        // A variable without flag names needs a whole-variable control. A flag variable needs
        // exactly one check box per flag name and no whole-variable control.
        for (int v = 0; v < table.Varcount(); ++v) {
            Lines flags = VariableFlagNames(format, v);
            if (flags.empty()) {
                EXPECT_TRUE(whole.count(v)) << DatFileName(kind) << " variable " << v;
                continue;
            }
            EXPECT_EQ(bits[v].size(), flags.size()) << DatFileName(kind) << " flag variable " << v;
            EXPECT_FALSE(whole.count(v)) << DatFileName(kind) << " flag variable " << v;
        }
        // Catches decoded tags that point past the table's last variable.
        for (int v : whole) EXPECT_LT(v, table.Varcount()) << DatFileName(kind);
    }
}

// Tags are compared exactly as stored, and -1 marks rows that carry no tag. Some jump buttons hold
// a kind constant as their tag and others a larger number.
TEST(ControlMap, TagsOfTheControlsTheBindingIsKnownBy) {
    struct Case {
        const char* name;
        ControlKind kind;
        int tag;
    } cases[] = {
        {"UnitHP", ControlKind::Edit, 256008},
        {"UnitSupProv", ControlKind::Edit, 2050},
        {"UnitSupReq", ControlKind::Edit, 2051},
        {"UnitSupProv05", ControlKind::Check, -1},
        {"UnitAdvHero", ControlKind::Check, 22006},
        {"UnitMov01", ControlKind::Check, 10000},
        {"UnitMov80", ControlKind::Check, 10007},
        {"UnitSEGroupZerg", ControlKind::Check, 49000},
        {"UnitSEGroupNeutral", ControlKind::Check, 49007},
        {"UnitSE0x8000", ControlKind::Check, 58015},
        {"UnitShieldEnable", ControlKind::Check, 6},
        {"UnitWeaponGroundList", ControlKind::List, -1},
        {"UnitWeaponGroundJump", ControlKind::Button, KindWeapons},
        {"UnitInfestationJump", ControlKind::Button, KindUnits},
        {"UnitAICompIdleJump", ControlKind::Button, KindOrders},
        {"UnitArmorUpgrade", ControlKind::List, 25},
        {"WeapRangeMin", ControlKind::Edit, 16004},
        {"WeapRangeMax", ControlKind::Edit, 16005},
        {"WeapLabel", ControlKind::List, 0},
        {"WeapTarget100", ControlKind::Check, 3008},
        {"SpriteSelCircleJump", ControlKind::Button, 561004},
        {"SpriteHPBarbox", ControlKind::Edit, -1},
        {"ImgShieldOL", ControlKind::List, -1},
        {"UpgTimeSec", ControlKind::Edit, -1},
        {"OrdUnk2", ControlKind::Check, 2},
        {"OrdUnk12", ControlKind::Check, 12},
        {"OrdEnergyJump", ControlKind::Button, KindTechdata},
        {"MapFile", ControlKind::Edit, 0},
    };
    for (const Case& c : cases) {
        const ControlRow* row = FindAnywhere(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->Kind, c.kind) << c.name;
        EXPECT_EQ(row->Tag, c.tag) << c.name;
    }
}

// Companion lists, jump buttons and copied lists all refer to controls of their own page.
TEST(ControlMap, EveryReferenceNamesAControlOfTheSamePage) {
    // Four rules per row. An untagged list whose name ends in List has a companion edit and sits
    // on its line. A name ending in Jump names a source row once those four letters are dropped,
    // and is labelled "Jump ->". A CopyOf list copies a same-page row that is not itself a copy,
    // so copies never chain. A tagged list has some list source.
    for (const PageMap* page : AllPageMaps())
        for (const ControlRow* row : PageRows(*page)) {
            if (row->Kind == ControlKind::List && row->Tag == -1 && row->Name.ends_with("List")) {
                EXPECT_FALSE(CompanionEditName(*page, row->Name).empty()) << row->Name;
                EXPECT_TRUE(row->SameLine) << row->Name;
            }
            if (row->Name.ends_with("Jump")) {
                // For example, UnitWeaponGroundJump looks for UnitWeaponGround.
                std::string source = row->Name.substr(0, row->Name.size() - 4);
                EXPECT_NE(FindRow(*page, source), nullptr) << row->Name;
                EXPECT_EQ(row->Label, "Jump ->");
            }
            if (row->Source.Kind == ListSourceKind::CopyOf) {
                const ControlRow* source = FindRow(*page, row->Source.Name);
                ASSERT_NE(source, nullptr) << row->Name;
                EXPECT_NE(source->Source.Kind, ListSourceKind::CopyOf) << row->Name;
            }
            if (row->Kind == ControlKind::List && row->Tag != -1) {
                EXPECT_NE(row->Source.Kind, ListSourceKind::None) << row->Name;
            }
        }
    // The companion list of UnitWeaponAir is its name plus List. An edit without a list, a list
    // without an edit, and the bare name List all give an empty string.
    EXPECT_EQ(CompanionListName(UnitPageMap(UnitPageBasic), "UnitWeaponAir"), "UnitWeaponAirList");
    EXPECT_EQ(CompanionListName(UnitPageMap(UnitPageBasic), "UnitHP"), "");
    EXPECT_EQ(CompanionEditName(KindPageMap(KindImages), "ImgShieldOL"), "");
    EXPECT_EQ(CompanionEditName(KindPageMap(KindImages), "List"), "");
}

// Each case gives where a list is filled from and the name it reads: a data file, a tbl, another
// list of the same page, or sublabels, which need no name.
TEST(ControlMap, ListSourcesOfTheShowHandlers) {
    struct Case {
        const char* name;
        ListSourceKind kind;
        const char* source;
    } cases[] = {
        {"UnitSndReadyList", ListSourceKind::File, "sfxdata"},
        {"UnitSndYesEndList", ListSourceKind::CopyOf, "UnitSndReadyList"},
        {"UnitSub2", ListSourceKind::CopyOf, "UnitSub1"},
        {"UnitRankList", ListSourceKind::Sublabels, ""},
        {"WeapError", ListSourceKind::CopyOf, "WeapLabel"},
        {"WeapLabel", ListSourceKind::Tbl, "stat_txt"},
        {"ImgShieldList", ListSourceKind::CopyOf, "ImgGRPList"},
        {"ImgGRPList", ListSourceKind::Tbl, "images"},
        {"ImgShieldOL", ListSourceKind::File, "ShieldSize"},
        {"SoundFileList", ListSourceKind::Tbl, "sfxdata"},
        {"OrdObscured", ListSourceKind::File, "Orders"},
        {"UnitAIAttackMove", ListSourceKind::CopyOf, "UnitAICompIdle"},
    };
    for (const Case& c : cases) {
        const ControlRow* row = FindAnywhere(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->Source.Kind, c.kind) << c.name;
        EXPECT_EQ(row->Source.Name, c.source) << c.name;
    }
}

// Vespene, time and energy costs are limited to five characters, while minerals have MaxLength 0.
// Every row ending in Sec, and SpriteHPBarbox, is disabled and untagged. The up-down next to the
// bar box runs from 1 to 84.
TEST(ControlMap, TechCostsTakeFiveCharactersAndDisplaysAreDisabled) {
    const PageMap& tech = KindPageMap(KindTechdata);
    for (const char* name : {"TechVespene", "TechTime", "TechEnergy"}) EXPECT_EQ(FindRow(tech, name)->MaxLength, 5) << name;
    EXPECT_EQ(FindRow(tech, "TechMinerals")->MaxLength, 0);
    for (const PageMap* page : AllPageMaps())
        for (const ControlRow* row : PageRows(*page))
            if (row->Name.ends_with("Sec") || row->Name == "SpriteHPBarbox") {
                EXPECT_TRUE(row->Disabled) << row->Name;
                EXPECT_EQ(row->Tag, -1) << row->Name;
            }
    const ControlRow* boxes = FindRow(KindPageMap(KindSprites), "SpriteHPBarboxUpDown");
    EXPECT_EQ(boxes->Minimum, 1);
    EXPECT_EQ(boxes->Maximum, 84);
}

}  // namespace
}  // namespace ostrel
