// The images page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the images page: GRP and iscript boxes with their lists and check buttons, four flags in
// two columns, the drawing settings, and the overlay group in the second column.
PageMap MakeImagesMap() {
    // Tags follow the data fields, not row order: the iscript box carries 7 while the flags below
    // it take 1 to 4.
    PageMap page{"ImageEdit", "Images", KindImages, -1, {}};
    // Companion names each list after its edit box plus List, so the five overlay lists copy the
    // items of ImgGRPList, the list that reads the images tbl; the shield's extra size list has
    // tag -1 and sits on the shield's line.
    page.Groups = {
        Group("Image File:", 0,
              {Edit("ImgGRP", 0, "GRP File:"), Companion("ImgGRP", FromTbl("images")), Button("ImgGRPRef", 0, "Check ->"),
               Edit("ImgIscriptID", 7, "Iscript ID:"), Companion("ImgIscriptID", FromFile("IscriptIDList")),
               Button("ImgIscriptRef", 0, "Check ->")}),
        Group("General Properties:", 0,
              {Check("ImgGfxTurns", 1, "Graphics Turns"), Check("ImgClickable", 2, "Clickable"),
               Check("ImgUseFullIscript", 3, "Use Full Iscript"), Check("ImgDrawCloaked", 4, "Draw If Cloaked")},
              2),
        Group("Drawing Properties:", 0,
              {Edit("ImgDrawFunction", 5, "Function:"), Companion("ImgDrawFunction", FromFile("DrawList")),
               Edit("ImgRemap", 6, "Remapping:"), Companion("ImgRemap", FromFile("Remapping"))}),
        Group("Extra overlays placement:", 1,
              {Edit("ImgShield", 8, "Shield Gfx:"), Companion("ImgShield", CopyOf("ImgGRPList")),
               Behind(List("ImgShieldOL", -1, "", FromFile("ShieldSize"))),
               Edit("ImgOL1", 9, "Attack:"), Companion("ImgOL1", CopyOf("ImgGRPList")),
               Edit("ImgOL2", 10, "Damage:"), Companion("ImgOL2", CopyOf("ImgGRPList")),
               Edit("ImgOL3", 11, "Special:"), Companion("ImgOL3", CopyOf("ImgGRPList")),
               Edit("ImgOL4", 12, "Landing Dust:"), Companion("ImgOL4", CopyOf("ImgGRPList")),
               Edit("ImgOL5", 13, "Lift-off Dust:"), Companion("ImgOL5", CopyOf("ImgGRPList"))}),
    };
    return page;
}

}  // namespace ostrel
