// The weapons page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the weapons page: labels, damage and range in column 0, and graphics, placement, splash
// and target flags in column 1.
PageMap MakeWeaponsMap() {
    PageMap page{"WeapEdit", "Weapons", KindWeapons, -1, {}};
    // The error message list copies the items of the label list, WeapLabel, which reads stat_txt.
    // Behind pairs boxes on one line, such as amount with bonus and cooldown with factor. Range
    // boxes are shown divided by 16, so their tags are 16 * 1000 + 4 = 16004 and 16005. Target
    // flags are bits 0 to 8 of variable 3, with tags 3000 to 3008, and Own as the ninth.
    page.Groups = {
        Group("General Properties:", 0,
              {List("WeapLabel", 0, "Label:", FromTbl("stat_txt")),
               List("WeapError", 22, "Error Msg:", CopyOf("WeapLabel")),
               List("WeapBehaviour", 8, "Behaviour:", FromFile("Behaviours")),
               List("WeapUnused", 2, "Unused:", FromFile("Techdata")),
               Edit("WeapRemoveAfter", 9, "Remove after:")}),
        Group("Damage Properties:", 0,
              {Edit("WeapDamageAmount", 14, "Amount:"), Behind(Edit("WeapDamageBonus", 15, "Bonus:")),
               Edit("WeapDamageCooldown", 16, "Cooldown:"), Behind(Edit("WeapDamageFactor", 17, "Factor:")),
               List("WeapDamageUpgrade", 6, "Upgrade:", FromFile("Upgrades")),
               Jump("WeapDamageUpgrade", KindUpgrades),
               List("WeapDamageType", 7, "Type:", FromFile("DamTypes")),
               List("WeapDamageExplosion", 10, "Effect:", FromFile("Explosions"))}),
        Group("Weapon Range:", 0,
              {EditDivided("WeapRangeMin", 4, 16, "Min:"), Behind(EditDivided("WeapRangeMax", 5, 16, "Max:"))}),
        Group("Graphics:", 1,
              {Edit("WeapGraphics", 1, "Graphics:"), Companion("WeapGraphics", FromFile("Flingy")),
               Jump("WeapGraphics", KindFlingy),
               Edit("WeapIcon", 23, "Icon:"), Companion("WeapIcon", FromFile("Icons")), Preview("WeapIconPrev")}),
        Group("Graphical Properties:", 1,
              {Edit("WeapAttackAngle", 18, "Attack Angle:"), Behind(Edit("WeapOffsetForward", 20, "X Offset:")),
               Edit("WeapLaunchSpin", 19, "Launch Spin:"), Behind(Edit("WeapOffsetUpward", 21, "Y Offset:"))}),
        Group("Splash Radii:", 1,
              {Edit("WeapSplashInner", 11, "Inner:"), Behind(Edit("WeapSplashMed", 12, "Medium:")),
               Edit("WeapSplashOuter", 13, "Outer:")}),
        Group("Target Flags:", 1,
              Bits(3, 0,
                   {{"WeapTarget001", "Air"},
                    {"WeapTarget002", "Ground"},
                    {"WeapTarget004", "Mechanical"},
                    {"WeapTarget008", "Organic"},
                    {"WeapTarget010", "non-Building"},
                    {"WeapTarget020", "non-Robotic"},
                    {"WeapTarget040", "Terrain"},
                    {"WeapTarget080", "Org. or Mech."},
                    {"WeapTarget100", "Own"}}),
              2),
    };
    return page;
}

}  // namespace ostrel
