// The page rules of the sprites page.
#include "editor/BindingRules.h"
#include "editor/PageRules.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {
// Entry variables the preview reads when the image changes, since v is then the image and not a
// circle value.
constexpr int SelectionCircle = 4;
constexpr int CircleOffset = 5;
}  // namespace

// Sprites below FirstSpriteWithCircle have no selection circle. Their circle controls are
// disabled, which empties the edit boxes and clears the lists, and their preview shows no circle.
void ShowSpritesRule(RuleContext& c) {
    int sprite = c.Entry.Entry();
    bool hasCircle = sprite >= FirstSpriteWithCircle;
    c.Enable({"SpriteHPBar", "SpriteHPBarbox", "SpriteSelCircle", "SpriteCircleOff", "SpriteSelCircleList",
              "SpriteHPBarboxUpDown", "SpriteSelCircleJump"},
             hasCircle);
    bool preview = c.Ws.Options.CirclePreview;
    if (!hasCircle) {
        c.Controls.SetVisible("CirclePrev", false);
        c.Controls.SetVisible("CircleUnitPrev", false);
        if (preview) c.Controls.DrawSpritePreview(sprite, NoCircle, 0);
        return;
    }
    // The health bar box count comes from the hit points box just filled. It is set into both the
    // box and its up-down so that the two agree.
    int hitPoints = static_cast<int>(c.Number("SpriteHPBar"));
    int boxes = HealthBarBoxes(hitPoints);
    c.Controls.SetText("SpriteHPBarbox", std::to_string(boxes));
    c.Controls.SetPosition("SpriteHPBarboxUpDown", boxes);
    if (preview) {
        c.Controls.SetVisible("CirclePrev", true);
        c.Controls.DrawSpritePreview(sprite, static_cast<int>(c.Number("SpriteSelCircle")),
                                     static_cast<int>(c.Number("SpriteCircleOff")));
        c.Controls.DrawHealthBar(hitPoints);
    }
}

// Writes only redraw the preview. Nothing happens unless the rule draws and the circle preview
// option is on.
void WriteSpritesRule(RuleContext& c, const ControlRow& control, int32_t v) {
    if (!c.Draws || !c.Ws.Options.CirclePreview) return;
    int sprite = c.Entry.Entry();
    bool hasCircle = sprite >= FirstSpriteWithCircle;
    // Only the low 8 bits of the written value reach the preview, e.g. 0x1FF gives 255.
    int lowByte = static_cast<int>(static_cast<uint32_t>(v) & 0xFFu);
    if (control.Name == "SpriteImage") {
        if (hasCircle)
            c.Controls.DrawSpritePreview(sprite, c.Entry.Get(SelectionCircle), c.Entry.Get(CircleOffset));
        else
            c.Controls.DrawSpritePreview(sprite, NoCircle, 0);
    }
    // For sprites without a circle, the circle boxes are disabled, so there is nothing to redraw.
    if (!hasCircle) return;
    if (control.Name == "SpriteSelCircle") c.Controls.DrawSpritePreview(sprite, lowByte, c.Entry.Get(CircleOffset));
    if (control.Name == "SpriteCircleOff") c.Controls.DrawSpritePreview(sprite, c.Entry.Get(SelectionCircle), lowByte);
}

}  // namespace ostrel
