// The orders page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the orders page: general properties in the first column and twelve flag check boxes in
// the second.
PageMap MakeOrdersMap() {
    PageMap page{"OrderEdit", "Orders", KindOrders, -1, {}};
    // Tags follow the data fields, not row order: Obscured carries 18 after Animation's 15, and
    // Highlight and Unknown take 16 and 17. The flags use plain Check rows, so their tags are 1 to
    // 12 directly rather than the variable * 1000 + bit form that Bit builds.
    page.Groups = {
        Group("General Properties:", 0,
              {List("OrdLabel", 0, "Label(?):", FromTbl("stat_txt")),
               List("OrdTargeting", 13, "Targeting:", FromFile("Weapons")), Jump("OrdTargeting", KindWeapons),
               List("OrdEnergy", 14, "Energy:", FromFile("Techdata")), Jump("OrdEnergy", KindTechdata),
               List("OrdAnimation", 15, "Animation:", FromFile("Animations")),
               List("OrdObscured", 18, "Obscured:", FromFile("Orders")),
               Edit("OrdHighlight", 16, "Highlight:"), Companion("OrdHighlight", FromFile("Icons")),
               Preview("OrdHighlightPrev"), Button("OrdHighlightClear", 0, "Clear"),
               Edit("OrdUnk13", 17, "Unknown:")}),
        Group("Flags:", 1,
              {Check("OrdWeapTarg", 1, "Use Weapon Targeting"), Check("OrdUnk2", 2, "Unknown2"),
               Check("OrdUnk3", 3, "Unknown3"), Check("OrdUnk4", 4, "Unknown4"), Check("OrdUnk5", 5, "Unknown5"),
               Check("OrdInterrupt", 6, "Can Be Interrupted"), Check("OrdUnk7", 7, "Unknown7"),
               Check("OrdQueue", 8, "Can be Queued"), Check("OrdUnk9", 9, "Unknown9"),
               Check("OrdUnk10", 10, "Unknown10"), Check("OrdUnk11", 11, "Unknown11"),
               Check("OrdUnk12", 12, "Unknown12")}),
    };
    return page;
}

}  // namespace ostrel
