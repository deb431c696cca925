// The flingy page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the flingy page: one group in column 0 whose edit boxes and move-control list carry tags
// 0 to 6 in row order.
PageMap MakeFlingyMap() {
    // The fourth field is -1 here, where the unit pages pass a UnitPage constant.
    PageMap page{"FlingyEdit", "Flingy", KindFlingy, -1, {}};
    // The sprite's companion list is named FlingySpriteList, and its jump button carries
    // KindSprites as its tag.
    page.Groups = {
        Group("General Properties:", 0,
              {Edit("FlingySprite", 0, "Sprite File:"), Companion("FlingySprite", FromFile("Sprites")),
               Jump("FlingySprite", KindSprites),
               Edit("FlingySpeed", 1, "Top Speed:"), Edit("FlingyAcceleration", 2, "Acceleration:"),
               Edit("FlingyHaltDist", 3, "Halt Distance:"), Edit("FlingyTurnRad", 4, "Turn Radius:"),
               Edit("FlingyUnused", 5, "Unused:"),
               List("FlingyMoveControl", 6, "Move Control:", FromFile("FlingyControl"))}),
    };
    return page;
}

}  // namespace ostrel
