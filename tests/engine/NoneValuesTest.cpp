// The game writes "none" into many fields as the entry count of the table they name (a unit without
// a subunit holds 228, an order without a targeting weapon 130). Every list control over such a table
// must offer that value as its last item, show it, and write it back when chosen.
#include <filesystem>
#include <set>

#include "BindingFixture.h"
#include "support/DocumentSetup.h"
#include "editor/ControlMap.h"
#include "strings/Tbl.h"
#include "util/Text.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// The lists whose "none" is the count of the table (or value list) they show.
struct NoneList {
    const PageMap* Page = nullptr;
    std::string List;  // the list control
    int Variable = -1;
    int NoneValue = -1;
};

// The list file a list row is filled from, following copies of other lists of the page.
std::string ListFileOf(const PageMap& page, const ControlRow& row) {
    const ControlRow* source = &row;
    while (source && source->Source.Kind == ListSourceKind::CopyOf) source = FindRow(page, source->Source.Name);
    return source && source->Source.Kind == ListSourceKind::File ? source->Source.Name : "";
}

// The variable a list writes: its own Tag, or its edit box's for a companion list.
int VariableOf(const PageMap& page, const ControlRow& row) {
    if (row.Tag >= 0) return row.Tag;
    const ControlRow* edit = FindRow(page, CompanionEditName(page, row.Name));
    return edit && edit->Tag >= 0 && edit->Tag < 1000 ? edit->Tag : -1;
}

class NoneValues : public test::BindingFixture {
protected:
    NoneValues() {
        fs::copy(test::ResourcesDir() + "Data", folder.Path() + "Data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (int k = 0; k < TblKindCount; ++k) test::SetGameFile(ws, k, MakeTbl({"a", "b"}));
    }

    // The "none" value of a list file: the entry count of the kind it lists, 28 for the animations.
    int NoneValueOf(const std::string& listFile) {
        if (EqualsNoCase(listFile, "Animations")) return 28;
        for (int k = 0; k < DatKindCount; ++k)
            if (EqualsNoCase(listFile, DatFileName(k))) return Table(k).OutputEntrycount();
        return -1;
    }

    std::vector<NoneList> AllNoneLists() {
        std::vector<NoneList> lists;
        for (const PageMap* page : AllPageMaps())
            for (const ControlGroup& group : page->Groups)
                for (const ControlRow& row : group.Rows) {
                    if (row.Kind != ControlKind::List) continue;
                    int none = NoneValueOf(ListFileOf(*page, row));
                    int variable = VariableOf(*page, row);
                    if (none >= 0 && variable >= 0) lists.push_back({page, row.Name, variable, none});
                }
        return lists;
    }

    // An entry that holds the variable and whose page rule leaves the list enabled.
    int EntryWith(int kind, int variable) {
        const FileData& table = Table(kind);
        for (int e = 0; e < table.OutputEntrycount(); ++e)
            if (table.HasValue(e, variable)) return e;
        return -1;
    }
};

TEST_F(NoneValues, EveryListOverATableOffersItsCountAsNone) {
    std::set<std::string> checked;
    for (const NoneList& c : AllNoneLists()) {
        SCOPED_TRACE(c.List);
        const int kind = c.Page->Kind;
        const int entry = EntryWith(kind, c.Variable);
        ASSERT_GE(entry, 0);
        ws.CurrentKind = kind;
        binding.ShowPage(kind, c.Page->UnitPage, true);
        const Lines items = controls.Items(c.List);
        ASSERT_GT(items.size(), static_cast<size_t>(c.NoneValue));
        EXPECT_EQ(items[static_cast<size_t>(c.NoneValue)], "None");

        // A value of the game's own tables shows the item...
        Table(kind).SetValue(entry, c.Variable, c.NoneValue);
        Show(kind, entry, c.Page->UnitPage);
        EXPECT_EQ(Index(c.List), c.NoneValue);
        // ...and choosing it after another one writes the value back, within the field's size.
        Choose(c.List, 0);
        EXPECT_EQ(Table(kind).Value(entry, c.Variable), 0);
        Choose(c.List, c.NoneValue);
        EXPECT_EQ(Table(kind).Value(entry, c.Variable), c.NoneValue);
        EXPECT_LT(static_cast<int64_t>(c.NoneValue), int64_t{1} << (8 * Table(kind).Size(c.Variable)));
        checked.insert(c.List);
    }
    // The fields where real tables hold "none" most often are all among them.
    for (const char* name : {"UnitSub1", "UnitSub2", "UnitInfestationList", "UnitWeaponGroundList",
                             "UnitWeaponAirList", "UnitArmorUpgrade", "WeapDamageUpgrade", "WeapUnused",
                             "OrdTargeting", "OrdEnergy", "OrdAnimation", "OrdObscured"})
        EXPECT_TRUE(checked.count(name)) << name;
}

}  // namespace
}  // namespace ostrel
