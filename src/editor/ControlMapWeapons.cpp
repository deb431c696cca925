// The weapons page.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

PageMap MakeWeaponsMap() {
    PageMap page{"WeapEdit", "Weapons", KindWeapons, -1, {}};
    page.Groups = {
        Group("General Properties:", 0,
              {List("WeapLabel", 0, "Label:", FromTbl("stat_txt")),
               List("WeapError", 22, "Error Msg:", CopyOf("WeapLabel")),
               List("WeapBehaviour", 8, "Behaviour:", FromFile("Behaviours")),
               Edit("WeapRemoveAfter", 9, "Remove after:"),
               List("WeapUnused", 2, "Unused:", FromFile("Techdata"))}),
        Group("Damage Properties:", 0,
              {Edit("WeapDamageAmount", 14, "Amount:"), Edit("WeapDamageBonus", 15, "Bonus:"),
               Edit("WeapDamageCooldown", 16, "Cooldown:"), Edit("WeapDamageFactor", 17, "Factor:"),
               List("WeapDamageUpgrade", 6, "Upgrade:", FromFile("Upgrades")),
               Jump("WeapDamageUpgrade", KindUpgrades),
               List("WeapDamageType", 7, "Type:", FromFile("DamTypes")),
               List("WeapDamageExplosion", 10, "Effect:", FromFile("Explosions"))}),
        Group("Weapon Range:", 1,
              {EditDivided("WeapRangeMin", 4, 16, "Min:"), EditDivided("WeapRangeMax", 5, 16, "Max:")}),
        Group("Splash Radii:", 1,
              {Edit("WeapSplashInner", 11, "Inner:"), Edit("WeapSplashMed", 12, "Medium:"),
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
        Group("Graphical Properties:", 2,
              {Edit("WeapGraphics", 1, "Graphics:"), Companion("WeapGraphics", FromFile("Flingy")),
               Jump("WeapGraphics", KindFlingy),
               Edit("WeapIcon", 23, "Icon:"), Companion("WeapIcon", FromFile("Icons")), Preview("WeapIconPrev"),
               Edit("WeapAttackAngle", 18, "Attack Angle:"), Edit("WeapLaunchSpin", 19, "Launch Spin:"),
               Edit("WeapOffsetForward", 20, "X Offset:"), Edit("WeapOffsetUpward", 21, "Y Offset:")}),
    };
    return page;
}

}  // namespace ostrel
