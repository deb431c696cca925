// The techdata page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// The game keeps these values in 16 bits, so five digits are enough.
constexpr int TechCostDigits = 5;

// Builds the tech page: the costs in column 0, and the icon, label, race and flag controls in
// column 1.
PageMap MakeTechdataMap() {
    PageMap page{"TechEdit", "Tech", KindTechdata, -1, {}};
    // Rows joins the three cost boxes, the two Seconds rows for TechTime and the energy box, so
    // the seconds up-down and display come directly after the time box and before energy; the icon
    // preview follows its companion list on the same line.
    page.Groups = {
        Group("Technology Cost:", 0,
              Rows({{Edit("TechMinerals", 0, "Minerals:"), Edit("TechVespene", 1, "Vespene:", TechCostDigits),
                     Edit("TechTime", 2, "Time:", TechCostDigits)},
                    Seconds("TechTime"),
                    {Edit("TechEnergy", 3, "Energy:", TechCostDigits)}})),
        Group("Technology Properties:", 1,
              {Edit("TechIcon", 5, "Icon:"), Companion("TechIcon", FromFile("Icons")), Preview("TechIconPrev"),
               Edit("TechLabel", 6, "Label:"), Companion("TechLabel", FromTbl("stat_txt")),
               List("TechRace", 7, "Race:", FromFile("Races")),
               Edit("TechUnk", 4, "Unknown:"),
               Check("TechUnused", 8, "Unused"), Check("TechBW", 9, "BroodWar")}),
    };
    return page;
}

}  // namespace ostrel
