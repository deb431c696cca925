// The page rules of the units pages.
#include "editor/BindingRules.h"
#include "editor/PageRules.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Supply is stored in halves: the edit box shows half the value ("1.5"), "+0.5" adds or takes its odd
// half.
constexpr int SupplyProvided = 50;
// A value's bit 0 is the odd half. For example, 3 is shown as "1.5" with the "+0.5" box checked.
constexpr int SupplyRequired = 51;

// Both ends are included.
bool InInfestableRange(int unit) { return unit >= FirstInfestable && unit <= LastInfestable; }

// The seconds display is computed from the frame count in the UnitTime box text.
void ShowBasic(RuleContext& c) {
    c.Controls.SetChecked("UnitSupProv05", (c.Entry.Get(SupplyProvided) & 1) != 0);
    c.Controls.SetChecked("UnitSupReq05", (c.Entry.Get(SupplyRequired) & 1) != 0);
    c.Controls.SetText("UnitTimeSec",
                       SecondsText(static_cast<uint32_t>(c.Number("UnitTime")), c.Controls.DecimalSeparator()));
}

// Units above LastUnitWithAllSounds have these sounds disabled, so their boxes are emptied and
// their lists show no item.
void ShowSounds(RuleContext& c) {
    // The what sounds stay enabled for every unit.
    c.Enable({"UnitSndReady", "UnitSndReadyList", "UnitSndYesStart", "UnitSndYesStartList", "UnitSndYesEnd",
              "UnitSndYesEndList", "UnitSndAnnStart", "UnitSndAnnStartList", "UnitSndAnnEnd", "UnitSndAnnEndList"},
             c.Entry.Entry() <= LastUnitWithAllSounds);
}

// The size preview uses the four dimension boxes' current text and is drawn for either preview
// mode.
void ShowGraphics(RuleContext& c) {
    c.Enable({"UnitAddPosX", "UnitAddPosY"}, InInfestableRange(c.Entry.Entry()));
    if (c.Ws.Options.ShowUnitSizePreview != 0)
        c.Controls.DrawUnitSizePreview(c.Entry.Entry(), static_cast<int>(c.Number("UnitDimLeft")),
                                       static_cast<int>(c.Number("UnitDimUp")), static_cast<int>(c.Number("UnitDimRight")),
                                       static_cast<int>(c.Number("UnitDimDown")));
}

}  // namespace

// Chosen by the page shown (c.Page), and unit pages not listed do nothing.
void ShowUnitsRule(RuleContext& c) {
    switch (c.Page.UnitPage) {
        case UnitPageBasic: ShowBasic(c); break;
        case UnitPageAdvanced:
            c.Enable({"UnitInfestation", "UnitInfestationList", "UnitInfestationJump"}, InInfestableRange(c.Entry.Entry()));
            break;
        case UnitPageSounds: ShowSounds(c); break;
        case UnitPageGraphics: ShowGraphics(c); break;
        default: break;
    }
}

void WriteUnitsRule(RuleContext& c, const ControlRow& control, int32_t v) {
    // Checks the window's active unit page rather than c.Page.
    if (c.Controls.ActiveUnitPage() != UnitPageBasic) return;
    // A checked box (v nonzero) adds the odd half and an unchecked one takes it away. For example,
    // 4 (shown "2") becomes 5 (shown "2.5") when checked.
    int32_t step = v != 0 ? 1 : -1;
    if (control.Name == "UnitSupProv05") c.Entry.Set(SupplyProvided, c.Entry.Get(SupplyProvided) + step);
    if (control.Name == "UnitSupReq05") c.Entry.Set(SupplyRequired, c.Entry.Get(SupplyRequired) + step);
}

}  // namespace ostrel
