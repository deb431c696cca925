// The Show handlers of the pages: filling their lists and what the options show.
#include <algorithm>

#include "dat/Kinds.h"
#include "editor/PageBinding.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// The sublabels are the stat_txt strings at these positions, after "No sublabel".
constexpr size_t FirstSublabel = 1302;
constexpr size_t LastSublabel = 1555;

bool Is(const ControlRow& row, ListSourceKind kind) { return row.Kind == ControlKind::List && row.Source.Kind == kind; }

}  // namespace

void PageBinding::ShowPage(int kind, int unitPage, bool byPageSwitch) {
    const PageMap* page = EditorPageMap(kind, unitPage);
    if (!page) return;
    std::vector<const ControlRow*> rows = PageRows(*page);

    // File lists, once, and again after the list files were rewritten (new names extracted).
    std::vector<std::string> refilled;
    for (const ControlRow* row : rows) {
        if (!Is(*row, ListSourceKind::File)) continue;
        auto filledAt = listFileFilledAt_.find(row->Name);
        bool current = filledAt != listFileFilledAt_.end() && filledAt->second == ws_.ListFilesGeneration;
        if (current && controls_.ItemCount(row->Name) > 0) continue;
        controls_.SetItems(row->Name, ws_.FillFromListFile(row->Source.Name));
        listFileFilledAt_[row->Name] = ws_.ListFilesGeneration;
        refilled.push_back(row->Name);
    }
    if (byPageSwitch) RefillStringTableLists(kind, unitPage);
    // Copies take their source's items once that is filled, and again when a file list was refilled.
    for (const ControlRow* row : rows) {
        if (!Is(*row, ListSourceKind::CopyOf)) continue;
        bool sourceRefilled = std::find(refilled.begin(), refilled.end(), row->Source.Name) != refilled.end();
        if (controls_.ItemCount(row->Name) == 0 || sourceRefilled)
            controls_.SetItems(row->Name, controls_.Items(row->Source.Name));
    }
    // The sublabel list follows the flag alone.
    for (const ControlRow* row : rows)
        if (Is(*row, ListSourceKind::Sublabels) && ws_.RefillLists[static_cast<size_t>(kind)]) FillSublabels(row->Name);

    if (kind == KindUnits && unitPage == UnitPageGraphics) {
        int mode = ws_.Options.ShowUnitSizePreview;  // 0 off, 1 simple, 2 with the unit's graphic
        controls_.SetVisible("SizeRect", mode == 1 || mode == 2);
        controls_.SetVisible("SizeRefPoint", mode == 1 || mode == 2);
        controls_.SetVisible("SizeGRPPrev", mode == 2);
    }
    if (kind == KindSprites) {
        controls_.SetVisible("CirclePrev", ws_.Options.CirclePreview);
        controls_.SetVisible("CircleUnitPrev", ws_.Options.CirclePreview);
        controls_.SetVisible("HPBarPrevPanel", ws_.Options.CirclePreview);
    }
}

void PageBinding::RefillStringTableLists(int kind, int unitPage) {
    const PageMap* page = EditorPageMap(kind, unitPage);
    bool& refill = ws_.RefillLists[static_cast<size_t>(kind)];
    if (!page || !refill) return;
    std::vector<const ControlRow*> rows = PageRows(*page);
    bool refilled = false;
    for (const ControlRow* tblList : rows) {
        if (!Is(*tblList, ListSourceKind::Tbl)) continue;
        controls_.SetItems(tblList->Name, ws_.FillFromTbl(tblList->Source.Name, kind));
        for (const ControlRow* row : rows)
            if (Is(*row, ListSourceKind::CopyOf) && row->Source.Name == tblList->Name)
                controls_.SetItems(row->Name, controls_.Items(tblList->Name));
        refilled = true;
    }
    if (refilled) refill = false;
}

void PageBinding::FillSublabels(const std::string& list) {
    // Filled for the units page whatever page is current, so item v is always sublabel v.
    Lines strings = ws_.FillFromTbl(TblFileName(TblStatTxt), KindUnits);
    Lines items{"No sublabel"};
    for (size_t i = FirstSublabel; i <= LastSublabel && i < strings.size(); ++i) items.push_back(strings[i]);
    controls_.SetItems(list, items);
    ws_.RefillLists[KindUnits] = false;
}

}  // namespace ostrel
