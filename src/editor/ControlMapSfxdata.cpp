// The sfxdata page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the sounds page: the sound file box with its companion list from the sfxdata tbl, then
// four plain edit boxes tagged 1 to 4, all in column 0.
PageMap MakeSfxdataMap() {
    PageMap page{"SoundEdit", "Sounds", KindSfxdata, -1, {}};
    page.Groups = {
        Group("Sound:", 0, {Edit("SoundFile", 0, "Sound File:"), Companion("SoundFile", FromTbl("sfxdata"))}),
        Group("General Properties:", 0,
              {Edit("SoundUnk1", 1, "Unknown 1:"), Edit("SoundUnk2", 2, "Unknown 2:"), Edit("SoundUnk3", 3, "Unknown 3:"),
               Edit("SoundUnk4", 4, "Unknown4:")}),
    };
    return page;
}

}  // namespace ostrel
