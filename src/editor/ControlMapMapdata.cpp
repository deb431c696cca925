// The mapdata page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the campaign page: a single group with the mission directory box, tag 0, and its
// companion list MapFileList read from the mapdata tbl.
PageMap MakeMapdataMap() {
    PageMap page{"MapEdit", "Campaign", KindMapdata, -1, {}};
    page.Groups = {
        Group("Campaign Properties:", 0, {Edit("MapFile", 0, "Mission Dir:"), Companion("MapFile", FromTbl("mapdata"))}),
    };
    return page;
}

}  // namespace ostrel
