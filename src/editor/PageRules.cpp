// Dispatch of the page rules, and the rules of the pages with icons and seconds displays.
#include "editor/PageRules.h"

#include "dat/Kinds.h"
#include "editor/BindingRules.h"
#include "editor/PageBinding.h"

namespace ostrel {

// Enabling only sets the enabled state, so a later ShowEntry refills the control. Disabling also
// clears controls found among this page's rows: an edit box's text is emptied and a list's choice
// is set to -1. A name the page does not hold is still enabled or disabled, but its contents stay.
void RuleContext::Enable(std::initializer_list<const char*> names, bool enabled) const {
    for (const char* name : names) {
        Controls.SetEnabled(name, enabled);
        const ControlRow* row = FindRow(Page, name);
        if (enabled || !row) continue;
        if (row->Kind == ControlKind::Edit) Controls.SetText(name, "");
        if (row->Kind == ControlKind::List) Controls.SetItemIndex(name, -1);
    }
}

// Reads the box's current text, not the entry, so a show rule sees the values the generic fill has
// just put into the controls.
int64_t RuleContext::Number(const std::string& edit) const { return NumberInText(Controls.Text(edit)); }

namespace {

// The seconds display of a frame-count edit box, from the number it shows.
void ShowSeconds(RuleContext& c, const std::string& frameEdit) {
    // The display box's name is the frame box's name plus "Sec", e.g. "UpgTime" shows its seconds
    // in "UpgTimeSec".
    uint32_t frames = static_cast<uint32_t>(c.Number(frameEdit));
    c.Controls.SetText(frameEdit + "Sec", SecondsText(frames, c.Controls.DecimalSeparator()));
}

// Takes the written value v instead of reading the box, and runs whether or not c.Draws is set.
void WriteSeconds(RuleContext& c, const std::string& frameEdit, int32_t v) {
    c.Controls.SetText(frameEdit + "Sec", SecondsText(static_cast<uint32_t>(v), c.Controls.DecimalSeparator()));
}

// The icon pages: the icon is drawn when the entry is shown, and the icon list and picture follow a
// written icon number (16 bits in the game's tables).
struct IconRow {
    const char* Edit;
    const char* List;
    const char* Preview;
    // The entry variable ShowIcon draws from; WriteIcon uses the written value instead.
    int Variable;
};

// Draws from the entry's stored value rather than the edit box's text.
void ShowIcon(RuleContext& c, const IconRow& icon) {
    c.Controls.DrawCommandIcon(c.Entry.Get(icon.Variable), icon.Preview);
}

// Only a write through the icon's edit box resyncs the list and picture, and only when c.Draws is
// set. The value is cut to its low 16 bits, e.g. 0x10005 gives icon 5.
void WriteIcon(RuleContext& c, const IconRow& icon, const ControlRow& control, int32_t v) {
    if (c.Draws && control.Name == icon.Edit)
        c.Binding.SyncIconList(icon.List, icon.Preview, static_cast<uint32_t>(v) & 0xFFFFu);
}

constexpr IconRow WeaponIcon{"WeapIcon", "WeapIconList", "WeapIconPrev", 23};
constexpr IconRow UpgradeIcon{"UpgIcon", "UpgIconList", "UpgIconPrev", 7};
constexpr IconRow TechIcon{"TechIcon", "TechIconList", "TechIconPrev", 5};
constexpr IconRow OrderHighlight{"OrdHighlight", "OrdHighlightList", "OrdHighlightPrev", 16};

}  // namespace

// Kinds not listed here have no show rule. Upgrades and techdata update their seconds displays
// before their icon.
void ApplyShowRule(int kind, RuleContext& c) {
    switch (kind) {
        case KindUnits: ShowUnitsRule(c); break;
        case KindWeapons: ShowIcon(c, WeaponIcon); break;
        case KindSprites: ShowSpritesRule(c); break;
        case KindImages: ShowImagesRule(c); break;
        case KindUpgrades:
            ShowSeconds(c, "UpgTime");
            ShowSeconds(c, "UpgFactorTime");
            ShowIcon(c, UpgradeIcon);
            break;
        case KindTechdata:
            ShowSeconds(c, "TechTime");
            ShowIcon(c, TechIcon);
            break;
        case KindOrders: ShowIcon(c, OrderHighlight); break;
        default: break;
    }
}

// Each case runs after the generic write of `control`. For upgrades and techdata, the seconds
// display follows only the time boxes, and WriteIcon checks the control name itself.
void ApplyWriteRule(int kind, RuleContext& c, const ControlRow& control, int32_t v) {
    switch (kind) {
        case KindUnits: WriteUnitsRule(c, control, v); break;
        case KindWeapons: WriteIcon(c, WeaponIcon, control, v); break;
        case KindSprites: WriteSpritesRule(c, control, v); break;
        case KindImages: WriteImagesRule(c, control, v); break;
        case KindUpgrades:
            if (control.Name == "UpgTime" || control.Name == "UpgFactorTime") WriteSeconds(c, control.Name, v);
            WriteIcon(c, UpgradeIcon, control, v);
            break;
        case KindTechdata:
            if (control.Name == "TechTime") WriteSeconds(c, control.Name, v);
            WriteIcon(c, TechIcon, control, v);
            break;
        default: break;
    }
}

}  // namespace ostrel
