#pragma once
#include <string>

namespace ostrel {

// The eleven DAT kinds, in their fixed order; a kind's number is also its editor page's index.
enum DatKind : int {
    KindUnits = 0,
    KindWeapons,
    KindFlingy,
    KindSprites,
    KindImages,
    KindUpgrades,
    KindTechdata,
    KindSfxdata,
    KindPortdata,
    KindMapdata,
    KindOrders,
};
constexpr int DatKindCount = 11;

// The five string tables, in their fixed order.
enum TblKind : int { TblStatTxt = 0, TblImages, TblPortdata, TblSfxdata, TblMapdata };
constexpr int TblKindCount = 5;

// The six pages of the units editor.
constexpr int UnitPageCount = 6;

// Name tables; an index outside a table gives "".
std::string DatFileName(int kind);
std::string TblFileName(int kind);
std::string EditorName(int kind);
// The caption of a kind's editor page ("Units", "Weapons", ..., "Campaign", "Orders").
std::string PageCaption(int kind);

}  // namespace ostrel
