// The upgrades page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the upgrades page: base and factor costs, each with its seconds rows, in column 0, and
// icon, label, race and the other properties in column 1.
PageMap MakeUpgradesMap() {
    PageMap page{"UpgradeEdit", "Upgrades", KindUpgrades, -1, {}};
    // Base and factor tags interleave: base minerals, vespene and time take 0, 2 and 4, and their
    // factors take 1, 3 and 5, so each factor's tag sits one above its base.
    page.Groups = {
        Group("Base Cost:", 0,
              Rows({{Edit("UpgMinerals", 0, "Minerals:"), Edit("UpgVespene", 2, "Vespene:"), Edit("UpgTime", 4, "Time:")},
                    Seconds("UpgTime")})),
        Group("Factor Cost:", 0,
              Rows({{Edit("UpgFactorMinerals", 1, "Minerals:"), Edit("UpgFactorVespene", 3, "Vespene:"),
                     Edit("UpgFactorTime", 5, "Time:")},
                    Seconds("UpgFactorTime")})),
        Group("Upgrade Properties:", 1,
              {Edit("UpgIcon", 7, "Icon:"), Companion("UpgIcon", FromFile("Icons")), Preview("UpgIconPrev"),
               Edit("UpgLabel", 8, "Label:"), Companion("UpgLabel", FromTbl("stat_txt")),
               List("UpgRace", 9, "Race:", FromFile("Races")),
               Edit("UpgRepeats", 10, "Max Repeats:"),
               Edit("UpgUnk", 6, "Unknown:"),
               Check("UpgIsBW", 11, "Brood War")}),
    };
    return page;
}

}  // namespace ostrel
