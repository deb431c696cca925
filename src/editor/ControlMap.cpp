/*
 * Holds the editor's page maps as function-local statics, each built once on first use, and
 * answers lookups over their rows. Unit pages are indexed by unit page and the other kinds by kind
 * minus one. AllPageMaps hands out pointers into those same statics. FieldName and the companion
 * helpers search a page's rows by caption or name, to phrase messages and to pair an edit box with
 * its "List".
 */
#include "editor/ControlMap.h"

#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

namespace {

const std::vector<PageMap>& UnitPages() {
    static const std::vector<PageMap> pages = {MakeUnitBasicMap(),    MakeUnitAdvancedMap(), MakeUnitSoundsMap(),
                                               MakeUnitGraphicsMap(), MakeUnitStarEditMap(), MakeUnitAIMap()};
    return pages;
}

// Index k - 1 holds kind k.
const std::vector<PageMap>& KindPages() {
    static const std::vector<PageMap> pages = {MakeWeaponsMap(),  MakeFlingyMap(),   MakeSpritesMap(), MakeImagesMap(),
                                               MakeUpgradesMap(), MakeTechdataMap(), MakeSfxdataMap(), MakePortdataMap(),
                                               MakeMapdataMap(),  MakeOrdersMap()};
    return pages;
}

}  // namespace

const PageMap& UnitPageMap(int unitPage) { return UnitPages().at(static_cast<size_t>(unitPage)); }

// Kind 0 turns into a huge index here, so at throws. EditorPageMap checks the ranges first and
// returns nullptr instead.
const PageMap& KindPageMap(int kind) { return KindPages().at(static_cast<size_t>(kind - 1)); }

const PageMap* EditorPageMap(int kind, int unitPage) {
    // Units are routed by unit page, so EditorPageMap(KindUnits, 6) gives nullptr even though the
    // kind itself is valid.
    if (kind == KindUnits) return unitPage >= 0 && unitPage < UnitPageCount ? &UnitPageMap(unitPage) : nullptr;
    return kind > 0 && kind < DatKindCount ? &KindPageMap(kind) : nullptr;
}

const std::vector<const PageMap*>& AllPageMaps() {
    // Built once from the two const statics, so the pointers it collects stay valid for as long as
    // those vectors live.
    static const std::vector<const PageMap*> all = [] {
        std::vector<const PageMap*> pages;
        for (const PageMap& page : UnitPages()) pages.push_back(&page);
        for (const PageMap& page : KindPages()) pages.push_back(&page);
        return pages;
    }();
    return all;
}

const ControlRow* FindRow(const PageMap& page, const std::string& name) {
    for (const ControlGroup& group : page.Groups)
        for (const ControlRow& row : group.Rows)
            if (row.Name == name) return &row;
    return nullptr;
}

std::vector<const ControlRow*> PageRows(const PageMap& page) {
    std::vector<const ControlRow*> rows;
    for (const ControlGroup& group : page.Groups) {
        if (group.IsPanel()) continue;
        for (const ControlRow& row : group.Rows) rows.push_back(&row);
    }
    return rows;
}

namespace {
std::string WithoutColon(std::string caption) {
    if (caption.ends_with(':')) caption.pop_back();
    return caption;
}
}  // namespace

std::string FieldName(const PageMap& page, const ControlRow& row) {
    if (row.Label.empty()) return row.Name;
    const ControlGroup* own = nullptr;
    // Counts every row on the page that carries this label, the row itself included, so a count of
    // 1 means the label is unique.
    int sameCaption = 0;
    for (const ControlGroup& group : page.Groups)
        for (const ControlRow& other : group.Rows) {
            if (&other == &row) own = &group;
            if (other.Label == row.Label) ++sameCaption;
        }
    std::string field = WithoutColon(row.Label);
    // Two "Required:" labels in groups captioned "Supply" and "Build" give "Supply Required" and
    // "Build Required". A group without a caption leaves the bare label.
    if (sameCaption > 1 && own && !own->Caption.empty()) field = WithoutColon(own->Caption) + " " + field;
    return field;
}

std::string CompanionListName(const PageMap& page, const std::string& editName) {
    const ControlRow* list = FindRow(page, editName + "List");
    // Tag -1 is what marks a companion list; a bound list of the right name does not count.
    return list && list->Kind == ControlKind::List && list->Tag == -1 ? list->Name : "";
}

std::string CompanionEditName(const PageMap& page, const std::string& listName) {
    constexpr std::string_view suffix = "List";
    // A name that is just "List" leaves no edit box name, so it gives "".
    if (listName.size() <= suffix.size() || !listName.ends_with(suffix)) return "";
    std::string editName = listName.substr(0, listName.size() - suffix.size());
    const ControlRow* edit = FindRow(page, editName);
    return edit && edit->Kind == ControlKind::Edit ? editName : "";
}

}  // namespace ostrel
