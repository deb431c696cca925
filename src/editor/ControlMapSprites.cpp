// The sprites page.
#include "dat/GameFacts.h"
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Selection circles are images from FirstCircleImage on, so the circle's jump adds that offset.
constexpr int SelCircleJumpTag = FirstCircleImage * 1000 + KindImages;

PageMap MakeSpritesMap() {
    PageMap page{"SpriteEdit", "Sprites", KindSprites, -1, {}};
    ControlRow boxes = Display("SpriteHPBarbox", "boxes");
    page.Groups = {
        Group("Sprite Properties:", 0,
              {Edit("SpriteImage", 0, "Image File:"), Companion("SpriteImage", FromFile("Images")),
               Jump("SpriteImage", KindImages),
               Edit("SpriteHPBar", 1, "Health Bar:"), boxes, UpDown("SpriteHPBarboxUpDown", 1, 84),
               Edit("SpriteSelCircle", 4, "Sel. Circle:"), Companion("SpriteSelCircle", FromFile("SelCircleSize")),
               Jump("SpriteSelCircle", SelCircleJumpTag),
               Edit("SpriteCircleOff", 5, "Vert. Position:"),
               Check("SpriteUnk1", 2, "Unknown1"), Check("SpriteVisible", 3, "Is Visible")}),
        // The previews: the selection circle, the unit over it and the health bar.
        Panel("CircleView", 0,
              {Preview("CirclePrev", "", false), Preview("CircleUnitPrev"), Preview("HPBarPrev")}),
    };
    return page;
}

}  // namespace ostrel
