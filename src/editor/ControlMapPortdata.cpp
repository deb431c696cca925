// The portdata page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the portraits page: the portrait directory box with a companion list read from the
// portdata tbl, then two plain edit boxes tagged 1 and 2.
PageMap MakePortdataMap() {
    PageMap page{"PortEdit", "Portraits", KindPortdata, -1, {}};
    page.Groups = {
        Group("Portrait:", 0, {Edit("PortFile", 0, "Portrait Dir:"), Companion("PortFile", FromTbl("portdata"))}),
        Group("General Properties:", 0, {Edit("PortSMKChange", 1, "SMK change:"), Edit("PortUnk1", 2, "Unknown 1:")}),
    };
    return page;
}

}  // namespace ostrel
