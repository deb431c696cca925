// The page rules of the images page: the shield overlay list mirrors variable 8.
#include <array>

#include "editor/PageBinding.h"
#include "editor/PageRules.h"

namespace ostrel {

namespace {
constexpr int ShieldVariable = 8;
// The shield overlays of the game's small, medium, large and huge shields.
constexpr std::array<int32_t, 4> ShieldValues = {0, 133, 2, 184};
}  // namespace

int ShieldItemFor(int32_t shieldValue) {
    for (size_t item = 0; item < ShieldValues.size(); ++item)
        if (ShieldValues[item] == shieldValue) return static_cast<int>(item);
    return -1;
}

int32_t ShieldValueOf(int item) {
    return item >= 0 && static_cast<size_t>(item) < ShieldValues.size() ? ShieldValues[static_cast<size_t>(item)] : -1;
}

void ShowImagesRule(RuleContext& c) {
    // A value that is none of the four leaves the list's choice as it was.
    int item = ShieldItemFor(c.Entry.Get(ShieldVariable));
    if (item >= 0) c.Controls.SetItemIndex("ImgShieldOL", item);
}

void WriteImagesRule(RuleContext& c, const ControlRow& control, int32_t v) {
    if (control.Name == "ImgShield") c.Controls.SetItemIndex("ImgShieldOL", ShieldItemFor(v));
    if (control.Name == "ImgShieldOL") {
        int32_t value = ShieldValueOf(v);
        if (value >= 0) c.Binding.ChangeEditText("ImgShield", std::to_string(value));
    }
}

}  // namespace ostrel
