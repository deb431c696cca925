// The six pages of the units editor.
#include "dat/Kinds.h"
#include "editor/ControlMapRows.h"

namespace ostrel {

using namespace maprows;

// Builds the Basic unit page: weapons, vital statistics and size in column 0, and cost, supply,
// space and score in column 1.
PageMap MakeUnitBasicMap() {
    // UnitPageBasic in the fourth field sets this map apart from the five other unit maps, which
    // share KindUnits.
    PageMap page{"UnitBasic", "Basic", KindUnits, UnitPageBasic, {}};
    // EditDivided packs divisor and variable into one tag: hit points become 256 * 1000 + 8 =
    // 256008, and the supply boxes 2051 and 2050. The +0.5 check boxes carry tag -1 and sit behind
    // their supply boxes. Bits(49, 0, ...) gives the race checks tags 49000 to 49002; the StarEdit
    // page continues variable 49 from bit 3.
    page.Groups = {
        Group("Weapons:", 0,
              {Edit("UnitWeaponGround", 17, "Ground:"), Companion("UnitWeaponGround", FromFile("Weapons")),
               Jump("UnitWeaponGround", KindWeapons),
               Edit("UnitGroundMax", 18, "Max Hits:"),
               Edit("UnitWeaponAir", 19, "Air:"), Companion("UnitWeaponAir", FromFile("Weapons")),
               Jump("UnitWeaponAir", KindWeapons),
               Edit("UnitAirMax", 20, "Max Hits:")}),
        Group("Vital Statistics:", 0,
              {EditDivided("UnitHP", 8, 256, "Hit Points:"), Behind(Edit("UnitArmor", 27, "Armor:")),
               Edit("UnitSP", 7, "Shields:"), Behind(Check("UnitShieldEnable", 6, "Enable")),
               List("UnitArmorUpgrade", 25, "Upgrade:", FromFile("Upgrades")),
               Check("UnitIsBW", 57, "Brood War")}),
        Group("Size and Range:", 0,
              {List("UnitSize", 26, "Unit Size:", FromFile("UnitSize")),
               Edit("UnitSight", 24, "Sight:"),
               Edit("UnitTAR", 23, "Target Acquisition Range:")}),
        Group("Cost:", 1,
              Rows({{Edit("UnitMinerals", 45, "Minerals:"), Edit("UnitVespene", 46, "Vespene:"),
                     Edit("UnitTime", 47, "Time:")},
                    Seconds("UnitTime")})),
        Group("Supply:", 1,
              Rows({{EditDivided("UnitSupReq", 51, 2, "Required:"), Behind(Check("UnitSupReq05", -1, "+0.5")),
                     EditDivided("UnitSupProv", 50, 2, "Provided:"), Behind(Check("UnitSupProv05", -1, "+0.5"))},
                    Bits(49, 0,
                         {{"UnitSEGroupZerg", "Zerg"},
                          {"UnitSEGroupTerran", "Terran"},
                          {"UnitSEGroupProtoss", "Protoss"}})}),
              2),
        Group("Space:", 1, {Edit("UnitSpaceReq", 52, "Required:"), Edit("UnitSpaceProv", 53, "Provided:")}),
        Group("Score:", 1, {Edit("UnitScoreBuild", 54, "Build:"), Edit("UnitScoreDestroy", 55, "Destroy:")}),
    };
    return page;
}

// Builds the Advanced unit page: subunits and infestation in column 0 above eight movement bits in
// four columns, and 32 advanced flag bits in three columns in column 1.
PageMap MakeUnitAdvancedMap() {
    PageMap page{"UnitAdv", "Advanced", KindUnits, UnitPageAdvanced, {}};
    // Subunit 2 copies the items of the Subunit 1 list by its control name, UnitSub1, because a
    // List row keeps its name without the List suffix. Bits numbers from 0 in list order, so the
    // movement checks get tags 10000 to 10007 and the advanced checks 22000 to 22031; inserting or
    // removing an entry shifts every later bit.
    page.Groups = {
        Group("Subunits and Infestation:", 0,
              {List("UnitSub1", 1, "Subunit 1:", FromFile("Units")),
               List("UnitSub2", 2, "Subunit 2:", CopyOf("UnitSub1")),
               Edit("UnitInfestation", 3, "Infestation:"), Companion("UnitInfestation", FromFile("Units")),
               Jump("UnitInfestation", KindUnits),
               Edit("UnitUnk1", 48, "Unknown:")}),
        Group("Other Properties:", 0,
              Bits(10, 0,
                   {{"UnitMov01", "0x01"},
                    {"UnitMov02", "0x02"},
                    {"UnitMov04", "0x04"},
                    {"UnitMov08", "0x08"},
                    {"UnitMov10", "0x10"},
                    {"UnitMov20", "0x20"},
                    {"UnitMov40", "0x40"},
                    {"UnitMov80", "0x80 (Mine-safe)"}}),
              4),
        Group("Advanced Properties:", 1,
              Bits(22, 0,
                   {{"UnitAdvBuilding", "Building"},
                    {"UnitAdvAddon", "Addon"},
                    {"UnitAdvFlyer", "Flyer"},
                    {"UnitAdvWorker", "Resource Miner"},
                    {"UnitAdvSubunit", "Subunit"},
                    {"UnitAdvFlyBuilding", "Flying Building"},
                    {"UnitAdvHero", "Hero"},
                    {"UnitAdvRegenerate", "Regeneration"},
                    {"UnitAdvAnimIdle", "Animated Idle(?)"},
                    {"UnitAdvCloak", "Cloakable"},
                    {"UnitAdvTwoInEgg", "2 Units in 1 Egg"},
                    {"UnitAdvSingleEntity", "Single Entity"},
                    {"UnitAdvResDepot", "Resource Depot"},
                    {"UnitAdvResContainer", "Resource Container"},
                    {"UnitAdvRobotic", "Robotic"},
                    {"UnitAdvDetector", "Detector"},
                    {"UnitAdvOrganic", "Organic"},
                    {"UnitAdvReqCreep", "Requires Creep"},
                    {"UnitAdvUnused", "Unused(?)"},
                    {"UnitAdvReqPsi", "Requires Psi"},
                    {"UnitAdvBurrow", "Burrowable"},
                    {"UnitAdvSpellcaster", "Spellcaster"},
                    {"UnitAdvPermaCloak", "Permanent Cloak"},
                    {"UnitAdvPickup", "Pickup Item(?)"},
                    {"UnitAdvIgnoreSupply", "Ignore Supply Check"},
                    {"UnitAdvOverlayMed", "Use Medium Overlays"},
                    {"UnitAdvOverlayLarge", "Use Large Overlays"},
                    {"UnitAdvBattleReactions", "Battle Reactions"},
                    {"UnitAdvAutoAttack", "Full Auto-Attack"},
                    {"UnitAdvInvincible", "Invincible"},
                    {"UnitAdvMechanical", "Mechanical"},
                    {"UnitAdvProducesUnits", "Produces Units(?)"}}),
              3),
    };
    return page;
}

// Builds the Sounds unit page from a table of seven sounds. Each gives an edit box, its companion
// list and a jump to the sfxdata page, so the single group holds 21 rows.
PageMap MakeUnitSoundsMap() {
    PageMap page{"UnitSound", "Sounds", KindUnits, UnitPageSounds, {}};
    // Name, data variable and label of one sound's row triple.
    struct SoundRow {
        const char* Name;
        int Variable;
        const char* Label;
    };
    const SoundRow sounds[] = {
        {"UnitSndReady", 29, "Ready:"},
        {"UnitSndWhatStart", 30, "What (First):"},
        {"UnitSndWhatEnd", 31, "What (Last):"},
        {"UnitSndAnnStart", 32, "Annoyed (First):"},
        {"UnitSndAnnEnd", 33, "Annoyed (Last):"},
        {"UnitSndYesStart", 34, "Yes (First):"},
        {"UnitSndYesEnd", 35, "Yes (Last):"},
    };
    std::vector<ControlRow> rows;
    for (const SoundRow& s : sounds) {
        // The ready list reads the file; the other six take its items.
        ListSource source = rows.empty() ? FromFile("sfxdata") : CopyOf("UnitSndReadyList");
        rows.push_back(Edit(s.Name, s.Variable, s.Label));
        rows.push_back(Companion(s.Name, source));
        rows.push_back(Jump(s.Name, KindSfxdata));
    }
    // All 21 rows go into one group in column 0 with the default single column.
    page.Groups = {Group("Sounds:", 0, rows)};
    return page;
}

// Builds the Graphics unit page: graphics, addon position and dimensions in column 0, and the size
// preview panel in column 1.
PageMap MakeUnitGraphicsMap() {
    PageMap page{"UnitGraphics", "Graphics", KindUnits, UnitPageGraphics, {}};
    // The flingy, construction image and portrait each get an edit box, a list read from the
    // matching file and a jump to that page; elevation level has a list but no jump. In the panel
    // only the first preview starts a new line, while the other two keep Preview's default
    // sameLine of true.
    page.Groups = {
        Group("Graphics:", 0,
              {Edit("UnitGfx", 0, "Graphics:"), Companion("UnitGfx", FromFile("Flingy")), Jump("UnitGfx", KindFlingy),
               Edit("UnitConstruction", 4, "Construction:"), Companion("UnitConstruction", FromFile("Images")),
               Jump("UnitConstruction", KindImages),
               Edit("UnitPortrait", 44, "Portrait:"), Companion("UnitPortrait", FromFile("Portdata")),
               Jump("UnitPortrait", KindPortdata),
               Edit("UnitElevationLevel", 9, "Elevation Level:"),
               Companion("UnitElevationLevel", FromFile("ElevationLevels")),
               Edit("UnitDirection", 5, "Direction:")}),
        Group("Addon Position:", 0, {Edit("UnitAddPosX", 38, "Horizontal (X):"), Edit("UnitAddPosY", 39, "Vertical (Y):")}),
        Group("Unit Dimensions:", 0,
              {Edit("UnitDimLeft", 40, "Left:"), Edit("UnitDimUp", 41, "Up:"), Edit("UnitDimRight", 42, "Right:"),
               Edit("UnitDimDown", 43, "Down:")}),
        // The size preview: the unit's graphic, its box and its reference point drawn over each other.
        Panel("UnitDimView", 1,
              {Preview("SizeGRPPrev", "Preview:", false), Preview("SizeRect"), Preview("SizeRefPoint")}),
    };
    return page;
}

// Builds the StarEdit unit page: rank, map string, placement box and group flags in column 0, and
// availability flags in column 1.
PageMap MakeUnitStarEditMap() {
    PageMap page{"UnitSE", "StarEdit", KindUnits, UnitPageStarEdit, {}};
    // The rank list takes its items from Sublabels, which carries an empty name. Group flags start
    // at bit 3 of variable 49, tags 49003 to 49007, after the three race bits on the Basic page;
    // availability uses bits 0 to 15 of variable 58, tags 58000 to 58015.
    page.Groups = {
        Group("StarEdit Properties:", 0,
              {Edit("UnitRank", 11, "Rank/Sublabel:"), Companion("UnitRank", Sublabels()),
               Edit("UnitMapString", 56, "Map String:")}),
        Group("Placement Box (pixels):", 0,
              {Edit("UnitSEPlaceWidth", 36, "Width:"), Edit("UnitSEPlaceHeight", 37, "Height:")}),
        Group("Group Flags:", 0,
              Bits(49, 3,
                   {{"UnitSEGroupMen", "Men"},
                    {"UnitSEGroupBuilding", "Building"},
                    {"UnitSEGroupFactory", "Factory"},
                    {"UnitSEGroupInd", "Independent"},
                    {"UnitSEGroupNeutral", "Neutral"}}),
              2),
        Group("Availability Flags:", 1,
              Bits(58, 0,
                   {{"UnitSENonNeutral", "Non-Neutral"},
                    {"UnitSEListing", "Unit Listing && Palette"},
                    {"UnitSEBriefing", "Mission Briefing"},
                    {"UnitSEPlayerSet", "Player Settings"},
                    {"UnitSEAllRaces", "All Races"},
                    {"UnitSEDoodadState", "Set Doodad State"},
                    {"UnitSENonLoc", "Non-Location Triggers"},
                    {"UnitSEUnitHero", "Unit && Hero Settings"},
                    {"UnitSELoc", "Location Triggers"},
                    {"UnitSEBW", "Brood War Only"},
                    {"UnitSE0x0400", "Unused"},
                    {"UnitSE0x0800", "Unused"},
                    {"UnitSE0x1000", "Unused"},
                    {"UnitSE0x2000", "Unused"},
                    {"UnitSE0x4000", "Unused"},
                    {"UnitSE0x8000", "Unused"}}),
              2),
    };
    return page;
}

// Builds the AI Actions unit page: five order lists, each with a jump to the orders page, then an
// internal edit box and the right-click list.
PageMap MakeUnitAIMap() {
    PageMap page{"UnitAI", "AI Actions", KindUnits, UnitPageAI, {}};
    // Only Computer Idle reads the Orders file. The four other order lists copy its items by the
    // name UnitAICompIdle, so renaming that row also means renaming those CopyOf sources.
    page.Groups = {
        Group("AI Actions", 0,
              {List("UnitAICompIdle", 12, "Computer Idle:", FromFile("Orders")), Jump("UnitAICompIdle", KindOrders),
               List("UnitAIHumanIdle", 13, "Human Idle:", CopyOf("UnitAICompIdle")),
               Jump("UnitAIHumanIdle", KindOrders),
               List("UnitAIReturn", 14, "Return to Idle:", CopyOf("UnitAICompIdle")), Jump("UnitAIReturn", KindOrders),
               List("UnitAIAttackUnit", 15, "Attack Unit:", CopyOf("UnitAICompIdle")),
               Jump("UnitAIAttackUnit", KindOrders),
               List("UnitAIAttackMove", 16, "Attack Move:", CopyOf("UnitAICompIdle")),
               Jump("UnitAIAttackMove", KindOrders),
               Edit("UnitAIInternal", 21, "AI Internal:"),
               List("UnitAIRightClick", 28, "Right-click Action:", FromFile("RightClick"))}),
    };
    return page;
}

}  // namespace ostrel
