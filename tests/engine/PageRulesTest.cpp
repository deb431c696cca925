/*
 * Tests page rules that go beyond plain binding, with previews checked through the drawings
 * recorded in controls.draws. Supply is stored in halves and has a half box. Some controls are
 * enabled only for ranges of entries and are emptied when disabled: unit sounds up to 105,
 * infestation and addon position from 106 to 201, and the sprite health bar and circle from 130.
 * Writes redraw the previews. Some lists follow their variable by more than a plain index: the
 * shield overlay, icon numbers kept to 16 bits, and a clear button that stores 65535.
 */
#include "BindingFixture.h"

namespace ostrel {
namespace {

using PageRules = test::BindingFixture;

TEST_F(PageRules, SupplyHalvesAndTheirHalfBoxes) {
    Table(KindUnits).SetValue(0, 50, 9);
    // 9 halves show as 4.5 with the half box checked.
    Show(KindUnits, 0);
    EXPECT_EQ(Text("UnitSupProv"), "4.5");
    EXPECT_TRUE(controls.Checked("UnitSupProv05"));
    Type("UnitSupProv", "5");  // the box holds the whole value: typed 5 is 10 halves
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 10);
    EXPECT_FALSE(controls.Checked("UnitSupProv05"));
    // Each click on the half box adds or removes one half: 10 becomes 11, shown as 5.5, and then
    // goes back to 10.
    Click("UnitSupProv05");
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 11);
    EXPECT_EQ(Text("UnitSupProv"), "5.5");
    Click("UnitSupProv05");
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 10);

    Table(KindUnits).SetValue(0, 51, 4);
    Show(KindUnits, 0);
    EXPECT_EQ(Text("UnitSupReq"), "2");
    EXPECT_FALSE(controls.Checked("UnitSupReq05"));
    Type("UnitSupReq", "200");  // 400 halves do not fit the byte: refused, not cut to 144
    EXPECT_EQ(Table(KindUnits).Value(0, 51), 4);
    EXPECT_EQ(ui.statusMessages.back(), "Supply Required takes 0 to 127");
    // 127 × 2 = 254 is the largest value that fits, and an emptied box stores 0.
    Type("UnitSupReq", "127");
    EXPECT_EQ(Table(KindUnits).Value(0, 51), 254);
    Type("UnitSupReq", "");
    EXPECT_EQ(Table(KindUnits).Value(0, 51), 0);
}

TEST_F(PageRules, SoundsAboveUnit105KeepOnlyTheWhatSounds) {
    const char* limited[] = {"UnitSndReady", "UnitSndYesStart", "UnitSndYesEnd", "UnitSndAnnStart", "UnitSndAnnEnd"};
    const char* whatSounds[] = {"UnitSndWhatStart", "UnitSndWhatEnd"};
    // Showing 105 again after 106 checks that the controls disabled for 106 are enabled once more.
    for (int unit : {105, 106, 105}) {
        Table(KindUnits).SetValue(unit, 30, 7);
        controls.GiveItems("UnitSndReadyList", 20);
        Show(KindUnits, unit, UnitPageSounds);
        bool all = unit <= 105;
        for (const char* name : limited) {
            EXPECT_EQ(Enabled(name), all) << unit << " " << name;
            EXPECT_EQ(Enabled(std::string(name) + "List"), all) << unit << " " << name;
            // Disabled controls show no text and no choice rather than stale values.
            if (!all) {
                EXPECT_EQ(Text(name), "") << name;
                EXPECT_EQ(Index(std::string(name) + "List"), -1) << name;
            }
        }
        // The What sounds stay enabled, and UnitSndWhatStart keeps showing the 7 stored in
        // variable 30.
        for (const char* name : whatSounds) {
            EXPECT_TRUE(Enabled(name)) << unit << " " << name;
            EXPECT_TRUE(Enabled(std::string(name) + "List")) << unit << " " << name;
        }
        EXPECT_EQ(Text("UnitSndWhatStart"), "7");
    }
}

struct RangeCase {
    int unit;
    bool enabled;
};

class InfestationRange : public PageRules, public testing::WithParamInterface<RangeCase> {};

TEST_P(InfestationRange, OnlyUnits106To201HaveInfestationAndAddonPosition) {
    const RangeCase& c = GetParam();
    Table(KindUnits).SetValue(c.unit, 3, 5);
    Table(KindUnits).SetValue(c.unit, 38, 12);
    controls.GiveItems("UnitInfestationList", 228);
    Show(KindUnits, c.unit, UnitPageAdvanced);
    for (const char* name : {"UnitInfestation", "UnitInfestationList", "UnitInfestationJump"})
        EXPECT_EQ(Enabled(name), c.enabled) << name;
    // When disabled, the box is emptied and the list has no choice instead of showing the stored
    // 5; the addon box below likewise hides its 12.
    EXPECT_EQ(Text("UnitInfestation"), c.enabled ? "5" : "");
    EXPECT_EQ(Index("UnitInfestationList"), c.enabled ? 5 : -1);

    Show(KindUnits, c.unit, UnitPageGraphics);
    EXPECT_EQ(Enabled("UnitAddPosX"), c.enabled);
    EXPECT_EQ(Enabled("UnitAddPosY"), c.enabled);
    EXPECT_EQ(Text("UnitAddPosX"), c.enabled ? "12" : "");
}

// 105 and 202 are the first units just outside each end of 106 to 201.
INSTANTIATE_TEST_SUITE_P(Units, InfestationRange,
                         testing::Values(RangeCase{105, false}, RangeCase{106, true}, RangeCase{201, true},
                                         RangeCase{202, false}));

TEST_F(PageRules, TheSizePreviewFollowsTheOptionAndTheShownDimensions) {
    Table(KindUnits).SetValue(7, 40, 8);
    Table(KindUnits).SetValue(7, 43, 11);
    ws.Options.ShowUnitSizePreview = 1;
    Show(KindUnits, 7, UnitPageGraphics);
    // The drawing carries entry 7 and the 8 and 11 set in variables 40 and 43; option 0 draws
    // nothing.
    EXPECT_EQ(controls.draws, std::vector<std::string>{"size 7 8 0 0 11"});
    controls.draws.clear();
    ws.Options.ShowUnitSizePreview = 0;
    Show(KindUnits, 7, UnitPageGraphics);
    EXPECT_TRUE(controls.draws.empty());
}

TEST_F(PageRules, SpritesBelow130HaveNoHealthBarOrCircle) {
    const char* controlsOf130[] = {"SpriteHPBar",  "SpriteHPBarbox",       "SpriteSelCircle",    "SpriteCircleOff",
                                   "SpriteSelCircleList", "SpriteHPBarboxUpDown", "SpriteSelCircleJump"};
    Table(KindSprites).SetValue(130, 1, 10);
    Table(KindSprites).SetValue(130, 4, 2);
    Table(KindSprites).SetValue(130, 5, 9);
    controls.GiveItems("SpriteSelCircleList", 10);

    Show(KindSprites, 129);
    for (const char* name : controlsOf130) EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : {"SpriteHPBar", "SpriteHPBarbox", "SpriteSelCircle", "SpriteCircleOff"})
        EXPECT_EQ(Text(name), "") << name;
    EXPECT_EQ(Index("SpriteSelCircleList"), -1);
    EXPECT_FALSE(controls.controls["CirclePrev"].Visible);
    EXPECT_FALSE(controls.controls["CircleUnitPrev"].Visible);
    // Below 130, the sprite is drawn with 65535 and 0 in place of circle values, and there is no
    // health bar drawing.
    EXPECT_EQ(controls.draws, std::vector<std::string>{"sprite 129 65535 0"});

    controls.draws.clear();
    Show(KindSprites, 130);
    for (const char* name : controlsOf130) EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_EQ(Text("SpriteHPBar"), "10");
    // The box shows hit points divided by 3, rounded down: 10 gives 3, which the up-down takes as
    // its position too.
    EXPECT_EQ(Text("SpriteHPBarbox"), "3");
    EXPECT_EQ(controls.controls["SpriteHPBarboxUpDown"].Position, 3);
    EXPECT_EQ(Index("SpriteSelCircleList"), 2);
    EXPECT_TRUE(controls.controls["CirclePrev"].Visible);
    EXPECT_EQ(controls.draws, (std::vector<std::string>{"sprite 130 2 9", "hp 10"}));

    controls.draws.clear();
    ws.Options.CirclePreview = false;
    Show(KindSprites, 130);
    EXPECT_TRUE(controls.draws.empty());
}

TEST_F(PageRules, TheHealthBarUpDownAddsOrTakesThreeHitPoints) {
    Table(KindSprites).SetValue(200, 1, 10);
    Show(KindSprites, 200);
    // Each click adds or removes 3 hit points: 10 becomes 13, shown as 13 / 3 = 4, and two clicks
    // down give 7, shown as 2.
    binding.SpriteHPBarboxUpDownClick(1);
    EXPECT_EQ(Table(KindSprites).Value(200, 1), 13);
    EXPECT_EQ(Text("SpriteHPBarbox"), "4");
    binding.SpriteHPBarboxUpDownClick(-1);
    binding.SpriteHPBarboxUpDownClick(-1);
    EXPECT_EQ(Table(KindSprites).Value(200, 1), 7);
    EXPECT_EQ(Text("SpriteHPBarbox"), "2");

    Table(KindSprites).SetValue(200, 1, 0);
    Show(KindSprites, 200);
    EXPECT_EQ(Text("SpriteHPBarbox"), "0");
}

TEST_F(PageRules, WrittenSpriteValuesRedrawThePreview) {
    Table(KindSprites).SetValue(300, 4, 3);
    Table(KindSprites).SetValue(300, 5, 4);
    Show(KindSprites, 300);
    controls.draws.clear();
    // Each write draws the sprite once, for the entry written. Entry 10 is below 130, so it is
    // drawn with 65535 and 0.
    binding.WriteControlValue(300, KindSprites, 0x105, "SpriteSelCircle");
    binding.WriteControlValue(300, KindSprites, 0x107, "SpriteCircleOff");
    binding.WriteControlValue(300, KindSprites, 12, "SpriteImage");
    binding.WriteControlValue(10, KindSprites, 12, "SpriteImage");
    EXPECT_EQ(controls.draws, (std::vector<std::string>{"sprite 300 5 4", "sprite 300 261 7", "sprite 300 261 263",
                                                        "sprite 10 65535 0"}));
}

TEST_F(PageRules, AChangeToSeveralEntriesDrawsThePreviewsOnceForTheShownEntry) {
    controls.GiveItems("WeapIconList", 390);
    Show(KindWeapons, {3, 4, 5});
    controls.draws.clear();
    // One typed change writes all three entries but draws the preview once, for the shown entry.
    Type("WeapIcon", "7");
    for (int id : {3, 4, 5}) EXPECT_EQ(Table(KindWeapons).Value(id, 23), 7) << id;
    EXPECT_EQ(controls.draws, std::vector<std::string>{"icon 7 WeapIconPrev"});
    // A box left empty stores 0, and the entry is shown again once.
    controls.draws.clear();
    Type("WeapIcon", "");
    EXPECT_EQ(Table(KindWeapons).Value(4, 23), 0);
    EXPECT_EQ(controls.draws, std::vector<std::string>{"icon 0 WeapIconPrev"});

    Show(KindSprites, {300, 301, 302});
    controls.draws.clear();
    // Sprites likewise draw once, for entry 300, both for a value and for an emptied box.
    Type("SpriteImage", "9");  // one keystroke: one write, one drawing
    for (int id : {300, 301, 302}) EXPECT_EQ(Table(KindSprites).Value(id, 0), 9) << id;
    EXPECT_EQ(controls.draws, (std::vector<std::string>{"sprite 300 0 0", "hp 0"}));
    controls.draws.clear();
    Type("SpriteImage", "");
    EXPECT_EQ(controls.draws, (std::vector<std::string>{"sprite 300 0 0", "hp 0"}));
}

TEST_F(PageRules, TheShieldOverlayListMirrorsVariable8) {
    controls.GiveItems("ImgShieldOL", 4);
    Table(KindImages).SetValue(10, 8, 133);
    Show(KindImages, 10);
    // Variable 8 maps onto the four items by value: 133 selects item 1, and choosing item 3 writes
    // 184.
    EXPECT_EQ(Index("ImgShieldOL"), 1);

    Choose("ImgShieldOL", 3);
    EXPECT_EQ(Table(KindImages).Value(10, 8), 184);
    EXPECT_EQ(Text("ImgShield"), "184");

    // A typed value matching no item clears the choice, and typed 2 selects item 2.
    Type("ImgShield", "5");
    EXPECT_EQ(Index("ImgShieldOL"), -1);
    Type("ImgShield", "2");
    EXPECT_EQ(Index("ImgShieldOL"), 2);

    // A value that is none of the four leaves the choice as it was.
    Table(KindImages).SetValue(11, 8, 5);
    Show(KindImages, 11);
    EXPECT_EQ(Index("ImgShieldOL"), 2);
}

TEST_F(PageRules, ClearStores65535) {
    controls.GiveItems("OrdHighlightList", 390);
    Table(KindOrders).SetValue(4, 16, 12);
    Show(KindOrders, 4);
    EXPECT_EQ(Index("OrdHighlightList"), 12);
    // Clear writes 65535 into variable 16; the box shows it and the list loses its choice.
    binding.OrdHighlightClearClick();
    EXPECT_EQ(Table(KindOrders).Value(4, 16), 65535);
    EXPECT_EQ(Text("OrdHighlight"), "65535");
    EXPECT_EQ(Index("OrdHighlightList"), -1);
}

TEST_F(PageRules, IconListsAndPicturesFollowTheIconNumber) {
    struct Case {
        int kind;
        int variable;
        const char* edit;
        const char* list;
        const char* preview;
    } cases[] = {
        {KindWeapons, 23, "WeapIcon", "WeapIconList", "WeapIconPrev"},
        {KindUpgrades, 7, "UpgIcon", "UpgIconList", "UpgIconPrev"},
        {KindTechdata, 5, "TechIcon", "TechIconList", "TechIconPrev"},
    };
    for (const Case& c : cases) {
        controls.draws.clear();
        controls.GiveItems(c.list, 390);
        Table(c.kind).SetValue(1, c.variable, 5);
        Show(c.kind, 1);
        EXPECT_EQ(Index(c.list), 5) << c.edit;
        ASSERT_FALSE(controls.draws.empty()) << c.edit;
        EXPECT_EQ(controls.draws.back(), std::string("icon 5 ") + c.preview);

        controls.draws.clear();
        // Only the low 16 bits count, so 65536 + 7 selects item 7 and draws icon 7.
        binding.WriteControlValue(1, c.kind, 65536 + 7, c.edit);  // the icon number has 16 bits
        EXPECT_EQ(Index(c.list), 7) << c.edit;
        EXPECT_EQ(controls.draws, std::vector<std::string>{std::string("icon 7 ") + c.preview});

        controls.draws.clear();
        // 400 is past the 390 items, so the choice is cleared and icon -1 is drawn.
        binding.WriteControlValue(1, c.kind, 400, c.edit);
        EXPECT_EQ(Index(c.list), -1) << c.edit;
        EXPECT_EQ(controls.draws, std::vector<std::string>{std::string("icon -1 ") + c.preview});
    }
    Table(KindOrders).SetValue(2, 16, 9);
    controls.draws.clear();
    // The orders page draws its highlight icon from variable 16 as soon as it is shown.
    Show(KindOrders, 2);
    EXPECT_EQ(controls.draws, std::vector<std::string>{"icon 9 OrdHighlightPrev"});
}

TEST_F(PageRules, TechdataSecondsFollowTheWrittenTime) {
    Table(KindTechdata).SetValue(0, 2, 30);
    Show(KindTechdata, 0);
    EXPECT_EQ(Text("TechTimeSec"), "1.25");
    // 30 frames show 30 / 24 = 1.25 seconds, and the write of 72 updates this to 72 / 24 = 3.
    binding.WriteControlValue(0, KindTechdata, 72, "TechTime");
    EXPECT_EQ(Text("TechTimeSec"), "3");
}

}  // namespace
}  // namespace ostrel
