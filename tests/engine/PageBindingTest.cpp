/*
 * Tests how the page binding moves values between a table and the page's controls. Show puts an
 * entry, or a selection of entries, on a page; Type, TypeKeys, Choose and Click act as the user
 * would; Table(kind).Value reads back what was written. Edit boxes go through a divisor (256 for
 * hit points, 16 for minimum range, 2 for supply), and the result is checked against the
 * variable's size before anything is written. A typing that ends on text that does not fit
 * restores the value held before it began. A typing writes to every entry selected when it began
 * and leaves at most one undo step.
 */
#include "BindingFixture.h"

namespace ostrel {
namespace {

using Binding = test::BindingFixture;

// 10496 is 41 × 256, so the box shows 41, and typed 42 stores 42 × 256 = 10752 while the box keeps
// the typed text.
TEST_F(Binding, HitPointsShowAndWriteThroughTheirDivisor) {
    Table(KindUnits).SetValue(0, 8, 10496);
    Show(KindUnits, 0);
    EXPECT_EQ(Text("UnitHP"), "41");
    Type("UnitHP", "42");
    EXPECT_EQ(Table(KindUnits).Value(0, 8), 10752);
    EXPECT_EQ(Text("UnitHP"), "42");
}

// Minimum range is stored in sixteenths: 96 / 16 shows 6, and typed 7 stores 7 × 16 = 112.
TEST_F(Binding, WeaponMinimumRangeInSixteenths) {
    Table(KindWeapons).SetValue(2, 4, 96);
    Show(KindWeapons, 2);
    EXPECT_EQ(Text("WeapRangeMin"), "6");
    Type("WeapRangeMin", "7");
    EXPECT_EQ(Table(KindWeapons).Value(2, 4), 112);
}

struct TypingCase {
    const char* text;
    int32_t stored;  // the variable afterwards (it held 20)
    // The box text once the typing has ended, which shows the stored byte as unsigned.
    const char* shown;
    const char* status = "";  // the status bar's last note, "" for none
};

class Typing : public Binding, public testing::WithParamInterface<TypingCase> {};

// UnitArmor is units variable 27, one byte: it takes -128..255. A typing ends on its last text: a
// number that fits is stored as typed, anything else leaves the value it had before the typing.
TEST_P(Typing, TheTextTheTypingEndsOnIsStoredOrNothingIs) {
    const TypingCase& c = GetParam();
    Table(KindUnits).SetValue(4, 27, 20);
    Show(KindUnits, 4);
    Type("UnitArmor", c.text);
    EXPECT_EQ(Table(KindUnits).Value(4, 27), c.stored);
    EXPECT_EQ(Text("UnitArmor"), c.shown);
    // An empty status means the typing must set no note at all; the first message is printed only
    // to explain a failure.
    if (*c.status)
        EXPECT_EQ(ui.statusMessages.back(), c.status);
    else
        EXPECT_TRUE(ui.statusMessages.empty()) << ui.statusMessages.front();
    // One step for a typing that changed the value, none for one that did not.
    EXPECT_EQ(ws.Doc.History().Size(), c.stored == 20 ? 0u : 1u);
}

// The note gives the unsigned span even though negative numbers down to -128 are accepted.
constexpr const char* ArmorRange = "Armor takes 0 to 255";
// -5 is stored as typed but redisplayed as 256 - 5 = 251, and an emptied box stores 0. A lone
// minus, a decimal, or anything above 255 or below -128 keeps the 20 and sets the range note.
INSTANTIATE_TEST_SUITE_P(Texts, Typing,
                         testing::Values(TypingCase{"7", 7, "7"}, TypingCase{"255", 255, "255"},
                                         TypingCase{"-5", -5, "251"}, TypingCase{"-1", -1, "255"},
                                         TypingCase{"-128", -128, "128"}, TypingCase{"", 0, "0"},
                                         TypingCase{"-", 20, "20", ArmorRange},
                                         TypingCase{"abc", 20, "20", ArmorRange},
                                         TypingCase{"1.5", 20, "20", ArmorRange},
                                         TypingCase{"256", 20, "20", ArmorRange},
                                         TypingCase{"300", 20, "20", ArmorRange},
                                         TypingCase{"-129", 20, "20", ArmorRange},
                                         TypingCase{"4294967295", 20, "20", ArmorRange},
                                         TypingCase{"123456789012345678901234567890", 20, "20", ArmorRange}));

TEST_F(Binding, EachFittingKeystrokeIsWrittenAtOnceAndTheBoxKeepsItsText) {
    Table(KindUnits).SetValue(0, 27, 20);
    Show(KindUnits, 0);
    // A lone minus is not a number yet: the box keeps it, nothing is written and no note is set.
    TypeKeys("UnitArmor", "-");
    EXPECT_EQ(Text("UnitArmor"), "-") << "no number yet: nothing written, nothing refused";
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 20);
    EXPECT_TRUE(ui.statusMessages.empty());
    TypeKeys("UnitArmor", "-5");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), -5);
    EXPECT_EQ(Text("UnitArmor"), "-5") << "shown as stored only when the typing ends";
    // Leaving the box ends the typing, and only then is the stored -5 shown unsigned as 251.
    binding.ExitEdit("UnitArmor");
    EXPECT_EQ(Text("UnitArmor"), "251");

    // This starts a second typing, so its starting value is -5.
    TypeKeys("UnitArmor", "30");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 30);
    TypeKeys("UnitArmor", "300");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 30) << "too large: not written";
    EXPECT_EQ(Text("UnitArmor"), "300");
    EXPECT_EQ(ui.statusMessages.back(), ArmorRange);
    binding.ExitEdit("UnitArmor");
    // Ending on a refused text restores the value at the start of this typing, -5, and drops the
    // fitting 30 written by an earlier keystroke of the same typing.
    EXPECT_EQ(Table(KindUnits).Value(0, 27), -5) << "back to the value before the typing, not the last that fitted";
    EXPECT_EQ(Text("UnitArmor"), "251");
    // Only the first typing, 20 to -5, left a step, so one undo gives back 20.
    ASSERT_EQ(ws.Doc.History().Size(), 1u) << "the refused typing left no step";
    ws.UndoExecute();
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 20);
}

TEST_F(Binding, ATypingWritesIntoTheEntriesShownWhenItBeganAndEndsWithThem) {
    Show(KindUnits, 3);
    TypeKeys("UnitArmor", "9");
    Show(KindUnits, 5);  // another entry shown ends the typing
    EXPECT_EQ(Table(KindUnits).Value(3, 27), 9);
    EXPECT_EQ(Text("UnitArmor"), "0");
    // This typing began on entry 5; FinishTyping ends it after the tree moved to 6, and because
    // 300 is refused, neither entry 5 nor entry 6 is written.
    TypeKeys("UnitArmor", "300");
    controls.Select({6});  // the tree moved without the box being left
    binding.FinishTyping();
    EXPECT_EQ(Table(KindUnits).Value(5, 27), 0);
    EXPECT_EQ(Table(KindUnits).Value(6, 27), 0);
    EXPECT_EQ(ws.Doc.History().Size(), 1u);
}

// The range note takes the field's name from the control's caption at the time of the typing,
// without the trailing colon, so changing the caption changes the message.
TEST_F(Binding, TheRangeMessageNamesTheFieldAsThePageShowsIt) {
    controls.controls["UnitArmor"].Caption = "Plating:";
    Show(KindUnits, 0);
    Type("UnitArmor", "300");
    EXPECT_EQ(ui.statusMessages.back(), "Plating takes 0 to 255");
    controls.controls["UnitArmor"].Caption = "Armor:";
    Type("UnitArmor", "300");
    EXPECT_EQ(ui.statusMessages.back(), ArmorRange);
}

// Divided fields: a fraction is shown and typed as a decimal, stored to the nearest whole raw value.
struct FractionCase {
    const char* control;
    int variable;
    const char* typed;
    int32_t stored;
    const char* shown;
    const char* status;  // "" for none
};

class Fractions : public Binding, public testing::WithParamInterface<FractionCase> {};

TEST_P(Fractions, ADecimalIsStoredToTheNearestValueAndSaidWhenRounded) {
    const FractionCase& c = GetParam();
    Show(KindUnits, 1);
    Type(c.control, c.typed);
    EXPECT_EQ(Table(KindUnits).Value(1, c.variable), c.stored);
    EXPECT_EQ(Text(c.control), c.shown);
    if (*c.status)
        EXPECT_EQ(ui.statusMessages.back(), c.status);
    else
        EXPECT_TRUE(ui.statusMessages.empty()) << ui.statusMessages.front();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Fractions,
    testing::Values(FractionCase{"UnitHP", 8, "10.5", 2688, "10.5", ""},
                    FractionCase{"UnitHP", 8, "10.25", 2624, "10.25", ""},
                    FractionCase{"UnitHP", 8, "10.3", 2637, "10.3",
                                 "Hit Points 10.3 is stored as 10.30078125, the nearest value the field holds"},
                    FractionCase{"UnitHP", 8, "99999999", 0, "0", "Hit Points takes 0 to 8388607"},
                    FractionCase{"UnitSupProv", 50, "1.5", 3, "1.5", ""},
                    FractionCase{"UnitSupProv", 50, "2", 4, "2", ""}));

// Three stored halves show as 1.5 with the half box checked; clicking the half box drops the half,
// storing 2 and showing 1.
TEST_F(Binding, AStoredFractionIsShownAndKeptByTheHalfBox) {
    Table(KindUnits).SetValue(0, 8, 2688);
    Table(KindUnits).SetValue(0, 50, 3);
    Show(KindUnits, 0);
    EXPECT_EQ(Text("UnitHP"), "10.5");
    EXPECT_EQ(Text("UnitSupProv"), "1.5");
    EXPECT_TRUE(controls.Checked("UnitSupProv05"));
    Click("UnitSupProv05");
    EXPECT_EQ(Table(KindUnits).Value(0, 50), 2);
    EXPECT_EQ(Text("UnitSupProv"), "1");
}

// Each size and divisor: the largest number that fits is stored, the next one is refused with
// the field's range and changes nothing.
struct RangeCase {
    int kind;
    int unitPage;
    const char* control;
    int variable;
    const char* fits;
    int32_t stored;
    const char* tooLarge;
    const char* status;
};

class Ranges : public Binding, public testing::WithParamInterface<RangeCase> {};

TEST_P(Ranges, TheLargestFittingNumberIsStoredAndTheNextIsRefused) {
    const RangeCase& c = GetParam();
    Show(c.kind, 1, c.unitPage);
    Type(c.control, c.fits);
    EXPECT_EQ(Table(c.kind).Value(1, c.variable), c.stored);
    EXPECT_TRUE(ui.statusMessages.empty());
    Type(c.control, c.tooLarge);
    EXPECT_EQ(Table(c.kind).Value(1, c.variable), c.stored);
    EXPECT_EQ(Text(c.control), c.fits) << "the stored value is shown again";
    EXPECT_EQ(ui.statusMessages.back(), c.status);
}

// The stored value is the typed number times the divisor: 8388607 × 256 and 134217727 × 16 stay
// within 2147483647, and 127 halves of supply make 254. The refused number is one past the limit,
// except for upgrade minerals, where it is 70000.
INSTANTIATE_TEST_SUITE_P(
    Fields, Ranges,
    testing::Values(
        RangeCase{KindUnits, UnitPageBasic, "UnitMinerals", 45, "65535", 65535, "65536", "Minerals takes 0 to 65535"},
        RangeCase{KindUnits, UnitPageBasic, "UnitHP", 8, "8388607", 8388607 * 256, "8388608",
                  "Hit Points takes 0 to 8388607"},
        RangeCase{KindUnits, UnitPageBasic, "UnitSupProv", 50, "127", 254, "128", "Supply Provided takes 0 to 127"},
        RangeCase{KindFlingy, -1, "FlingyHaltDist", 3, "2147483647", 2147483647, "2147483648",
                  "Halt Distance takes 0 to 2147483647"},
        RangeCase{KindUpgrades, -1, "UpgMinerals", 0, "65535", 65535, "70000", "Base Cost Minerals takes 0 to 65535"},
        RangeCase{KindWeapons, -1, "WeapRangeMin", 4, "134217727", 134217727 * 16, "134217728",
                  "Min takes 0 to 134217727"}));

// The refused 300 leaves all three entries as they were, and the box goes back to 2, the value of
// the first selected entry.
TEST_F(Binding, ARefusedNumberWritesNoneOfTheSelectedEntries) {
    for (int id : {2, 5, 7}) Table(KindUnits).SetValue(id, 27, id);
    Show(KindUnits, {2, 5, 7});
    Type("UnitArmor", "300");
    for (int id : {2, 5, 7}) EXPECT_EQ(Table(KindUnits).Value(id, 27), id);
    EXPECT_EQ(Text("UnitArmor"), "2");
}

// The list has 300 items, but variable 26 holds only 0 to 255, so index 255 is stored and 256 is
// refused. The value and the choice both stay at 255, and exactly one note is set.
TEST_F(Binding, AListIndexBeyondItsVariableIsRefused) {
    controls.SetItems("UnitSize", Lines(300, "Size"));  // a list file longer than one byte holds
    Table(KindUnits).SetValue(0, 26, 3);
    Show(KindUnits, 0);
    Choose("UnitSize", 255);
    EXPECT_EQ(Table(KindUnits).Value(0, 26), 255);
    Choose("UnitSize", 256);
    EXPECT_EQ(Table(KindUnits).Value(0, 26), 255);
    EXPECT_EQ(Index("UnitSize"), 255);
    EXPECT_EQ(ui.statusMessages, std::vector<std::string>{"Unit Size takes 0 to 255"});
}

TEST_F(Binding, ValuesAlreadyInATableAreShownAndKeptWhateverTheirSize) {
    Table(KindUnits).SetValue(0, 27, 300);  // more than its byte holds, as a table may say
    Table(KindUnits).SetValue(0, 45, 7);
    Show(KindUnits, 0);
    // 300 is beyond the byte and is shown as 300 mod 256 = 44, yet the stored 300 itself is left
    // untouched.
    EXPECT_EQ(Text("UnitArmor"), "44");
    Type("UnitMinerals", "8");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 300) << "showing and writing another field leaves it alone";
}

// A stored -1 shows as 4294967295; typing that text leaves both the value -1 and the text as they
// were.
TEST_F(Binding, AFourByteMinusOneShowsUnsignedAndCannotBeTypedBack) {
    Table(KindUnits).SetValue(0, 4, -1);  // construction image, 4 bytes
    Show(KindUnits, 0, UnitPageGraphics);
    EXPECT_EQ(Text("UnitConstruction"), "4294967295");
    Type("UnitConstruction", "4294967295");
    EXPECT_EQ(Table(KindUnits).Value(0, 4), -1);
    EXPECT_EQ(Text("UnitConstruction"), "4294967295");
}

TEST_F(Binding, AnEmptiedBoxWritesZeroOnlyWhenLeft) {
    Table(KindUnits).SetValue(0, 45, 150);
    Show(KindUnits, 0);
    // Keystrokes that empty the box write nothing; only leaving the box stores 0 and shows "0".
    TypeKeys("UnitMinerals", "");
    EXPECT_EQ(Table(KindUnits).Value(0, 45), 150);
    EXPECT_EQ(Text("UnitMinerals"), "");
    binding.ExitEdit("UnitMinerals");
    EXPECT_EQ(Table(KindUnits).Value(0, 45), 0);
    EXPECT_EQ(Text("UnitMinerals"), "0");
    binding.ExitEdit("UnitMinerals");  // a box that is not empty stays as it is
    EXPECT_EQ(Text("UnitMinerals"), "0");
}

// Choosing item 3 fills the edit box, which writes variable 44. A typed 400, beyond the 300 items,
// is stored and leaves the list with no choice (-1), while 299 selects the last item.
TEST_F(Binding, CompanionListsWriteThroughTheirEditBox) {
    controls.GiveItems("UnitPortraitList", 300);
    Show(KindUnits, 0, UnitPageGraphics);
    Choose("UnitPortraitList", 3);
    EXPECT_EQ(Text("UnitPortrait"), "3");
    EXPECT_EQ(Table(KindUnits).Value(0, 44), 3);
    Type("UnitPortrait", "400");
    EXPECT_EQ(Table(KindUnits).Value(0, 44), 400);
    EXPECT_EQ(Index("UnitPortraitList"), -1);
    Type("UnitPortrait", "299");
    EXPECT_EQ(Index("UnitPortraitList"), 299);
}

// Each click toggles only its own bit: 0xF0 with 0x01 set is 0xF1, and 0xF1 with 0x80 cleared is
// 0x71. UnitAdvHero sets 0x40 in variable 22.
TEST_F(Binding, ABitCheckBoxChangesOnlyItsBit) {
    Table(KindUnits).SetValue(0, 10, 0xF0);
    Show(KindUnits, 0, UnitPageAdvanced);
    EXPECT_FALSE(controls.Checked("UnitMov01"));
    EXPECT_TRUE(controls.Checked("UnitMov80"));
    Click("UnitMov01");
    EXPECT_EQ(Table(KindUnits).Value(0, 10), 0xF1);
    Click("UnitMov80");
    EXPECT_EQ(Table(KindUnits).Value(0, 10), 0x71);
    Click("UnitAdvHero");
    EXPECT_EQ(Table(KindUnits).Value(0, 22), 0x40);
}

// A nonzero value such as 5 checks the box. Unchecking writes 0 and checking writes 1, not the
// former 5.
TEST_F(Binding, AWholeVariableCheckBoxWritesOneOrZero) {
    Table(KindUnits).SetValue(0, 57, 5);
    Show(KindUnits, 0);
    EXPECT_TRUE(controls.Checked("UnitIsBW"));
    Click("UnitIsBW");
    EXPECT_EQ(Table(KindUnits).Value(0, 57), 0);
    Click("UnitIsBW");
    EXPECT_EQ(Table(KindUnits).Value(0, 57), 1);
}

// 70 is past the 61 items, so the list has no choice until an item is chosen, and choosing writes
// the item's index.
TEST_F(Binding, ListsShowAndWriteTheirItemIndex) {
    controls.GiveItems("UnitArmorUpgrade", 61);
    Table(KindUnits).SetValue(0, 25, 70);
    Show(KindUnits, 0);
    EXPECT_EQ(Index("UnitArmorUpgrade"), -1);
    Choose("UnitArmorUpgrade", 12);
    EXPECT_EQ(Table(KindUnits).Value(0, 25), 12);
    EXPECT_EQ(Index("UnitArmorUpgrade"), 12);
}

// The -1 in the selection writes nothing: entries 3, 5 and 9 get 7, and unselected entry 4 keeps
// 0.
TEST_F(Binding, EverySelectedEntryIsWrittenAndTheSelectedOneShown) {
    Table(KindUnits).SetValue(3, 27, 1);
    Show(KindUnits, {3, -1, 5, 9});
    Type("UnitArmor", "7");
    for (int id : {3, 5, 9}) EXPECT_EQ(Table(KindUnits).Value(id, 27), 7) << id;
    EXPECT_EQ(Table(KindUnits).Value(4, 27), 0);
    EXPECT_EQ(Text("UnitArmor"), "7");
}

TEST_F(Binding, ACompanionChoiceReachesEverySelectedEntry) {
    controls.GiveItems("UnitWeaponGroundList", 130);
    Show(KindUnits, {1, 2, 3});
    // The choice goes through the companion's edit box into variable 17 of every selected entry.
    Choose("UnitWeaponGroundList", 5);
    for (int id : {1, 2, 3}) EXPECT_EQ(Table(KindUnits).Value(id, 17), 5) << id;
}

TEST_F(Binding, NothingIsWrittenWithoutAnEntryNodeOrWhileShowing) {
    Table(KindUnits).SetValue(0, 27, 1);
    ws.CurrentKind = KindUnits;
    // Until the first ShowEntry the binding reports that it is showing, and it ignores changes.
    // Afterwards, a selection that holds only -1, or holds nothing, writes nothing either.
    controls.Select({0});
    controls.SetText("UnitArmor", "9");
    binding.ChangeDataBox("UnitArmor");  // before the first ShowEntry
    EXPECT_TRUE(binding.ShowingEntry());
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 1);

    Show(KindUnits, 0);
    EXPECT_FALSE(binding.ShowingEntry());
    controls.Select({-1});
    Type("UnitArmor", "9");
    controls.Select({});
    Type("UnitArmor", "9");
    EXPECT_EQ(Table(KindUnits).Value(0, 27), 1);
}

TEST_F(Binding, EntriesAndVariablesOutsideTheTableAreLeftAlone) {
    Show(KindUnits, 0);
    controls.SetText("UnitArmor", "untouched");
    binding.ShowEntry(228, KindUnits);
    EXPECT_EQ(Text("UnitArmor"), "untouched");
    // Entry 500 and kind 11 lie outside the tables, and these calls must simply return.
    binding.WriteControlValue(500, KindUnits, 3, "UnitArmor");
    binding.WriteControlValue(0, 11, 3, "UnitArmor");

    // A format file with fewer variables than the page binds.
    Lines format = {"InputEntrycount=228", "OutputEntrycount=228", "Varcount=2", "0Size=1", "1Size=1"};
    // With only two variables, variable 27 lies outside the format, so the box shows 0 and the
    // typed 5 is not kept.
    Table(KindUnits).ReadFormat(format);
    Table(KindUnits).SetLoaded(true);
    Show(KindUnits, 0);
    Type("UnitArmor", "5");
    EXPECT_EQ(Text("UnitArmor"), "0");
}

TEST_F(Binding, SecondsUpDownStepsTheFrameBoxWhichWrites) {
    Table(KindUnits).SetValue(0, 47, 23);
    Show(KindUnits, 0);
    // 23 frames show as 23 / 24 = 0.958333333333333 seconds, and each step below writes the listed
    // frames through the frame box.
    EXPECT_EQ(Text("UnitTimeSec"), "0.958333333333333");
    struct Step {
        int direction;
        int32_t frames;
        const char* seconds;
    } steps[] = {{1, 24, "1"}, {1, 48, "2"}, {-1, 24, "1"}, {-1, 23, "0.958333333333333"}};
    for (const Step& s : steps) {
        binding.UnitTimeSecUpDownChangingEx("UnitTimeSecUpDown", s.direction);
        EXPECT_EQ(Table(KindUnits).Value(0, 47), s.frames);
        EXPECT_EQ(Text("UnitTimeSec"), s.seconds);
    }
    Type("UnitTime", "1");
    // From 1 frame, a step down writes 0; it does not go below 0.
    binding.UnitTimeSecUpDownChangingEx("UnitTimeSecUpDown", -1);
    EXPECT_EQ(Table(KindUnits).Value(0, 47), 0);
    EXPECT_EQ(Text("UnitTime"), "0");
}

TEST_F(Binding, SecondsUseTheLocalesDecimalSeparator) {
    controls.decimalSeparator = ',';
    Table(KindUpgrades).SetValue(1, 4, 30);
    Table(KindUpgrades).SetValue(1, 5, 36);
    Show(KindUpgrades, 1);
    // Frames are shown as seconds at 24 per second with the locale's comma: 30 / 24 = 1.25 and 36
    // / 24 = 1.5. Typing 48 frames then shows 2.
    EXPECT_EQ(Text("UpgTimeSec"), "1,25");
    EXPECT_EQ(Text("UpgFactorTimeSec"), "1,5");
    Type("UpgFactorTime", "48");
    EXPECT_EQ(Text("UpgFactorTimeSec"), "2");
}

}  // namespace
}  // namespace ostrel
