/*
 * Checks the pure conversions behind the editor's controls. Control tags decode into the variable,
 * divisor or bit they bind. A stored integer is turned into shown text by divisor and byte size,
 * and typed text is read back into a stored integer, a still-typing state or a refusal. The
 * remaining cases cover field ranges and text widths, check-box bits, list indices, frames shown
 * as seconds with their up/down steps, and health bar boxes.
 */
#include <gtest/gtest.h>

#include "editor/BindingRules.h"

namespace ostrel {
namespace {

TEST(DecodeTags, EditBoxesReadTheThousandsAsDivisorCheckBoxesAsVariable) {
    // For edit tags, the value below 1000 is the variable and the thousands are the divisor, with
    // 0 read as 1: 256008 gives variable 8 over 256. For check tags, a value below 1000 is a whole
    // variable (bit -1), and otherwise the thousands are the variable and the rest is the bit:
    // 22006 gives variable 22, bit 6. List tags are the index itself. A negative tag gives nullopt
    // for all three.
    EXPECT_EQ(DecodeEditTag(17), (EditBinding{17, 1}));
    EXPECT_EQ(DecodeEditTag(0), (EditBinding{0, 1}));
    EXPECT_EQ(DecodeEditTag(256008), (EditBinding{8, 256}));
    EXPECT_EQ(DecodeEditTag(16004), (EditBinding{4, 16}));
    EXPECT_EQ(DecodeEditTag(-1), std::nullopt);

    EXPECT_EQ(DecodeCheckTag(6), (CheckBinding{6, -1}));
    EXPECT_EQ(DecodeCheckTag(22006), (CheckBinding{22, 6}));
    EXPECT_EQ(DecodeCheckTag(10000), (CheckBinding{10, 0}));
    EXPECT_EQ(DecodeCheckTag(-1), std::nullopt);

    EXPECT_EQ(DecodeListTag(0), 0);
    EXPECT_EQ(DecodeListTag(25), 25);
    EXPECT_EQ(DecodeListTag(-1), std::nullopt);
}

TEST(ShownText, WholeQuotientsAreMaskedBySizeAsUnsignedFractionsShowAsShortDecimals) {
    struct Case {
        int32_t value;
        int divisor;
        int size;
        const char* shown;
    } cases[] = {
        {10496, 256, 4, "41"},
        {2688, 256, 4, "10.5"},
        {2637, 256, 4, "10.3"},          // 10.30078125: three decimals tell every 256th apart
        {10752 + 255, 256, 4, "42.996"},
        {1, 256, 4, "0.004"},
        {96, 16, 1, "6"},
        {97, 16, 1, "6.06"},             // 6.0625, shortened to what reads back the same
        {-5, 1, 1, "251"},
        {-1, 1, 4, "4294967295"},
        {-1, 1, 2, "65535"},
        {70000, 1, 2, "4464"},
        {-16, 16, 2, "65535"},
        {-17, 16, 2, "-1.06"},           // a fraction keeps its sign: it reads back as typed
        {300, 1, 3, "0"},                // a size the game never uses shows nothing
        {9, 2, 1, "4.5"},
        {254, 2, 1, "127"},
        {INT32_MAX, 256, 4, "8388607.996"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText(c.value, c.divisor, c.size), c.shown) << c.value << "/" << c.divisor << " size " << c.size;
    // The last argument is the decimal separator used in place of the point.
    EXPECT_EQ(ShownText(2688, 256, 4, ','), "10,5");
}

TEST(ShownText, EveryFractionShownReadsBackToTheSameValue) {
    for (int divisor : {2, 16, 256, 15, 24, 1000})
        for (int32_t value : {1, 7, 255, 2637, 65535, 8388607, INT32_MAX, -3, -2637}) {
            const std::string shown = ShownText(value, divisor, 4);
            // Negative whole quotients show masked as unsigned, so they cannot read back as the
            // signed value and are skipped. Every other value, including those over divisors such
            // as 15 or 1000, must read back exactly.
            if (value % divisor == 0 && value < 0) continue;  // shown unsigned, as a 4-byte field shows it
            TypedNumber typed = ReadTypedNumber(shown, divisor, 4);
            EXPECT_EQ(typed.State, TypedState::Fits) << shown;
            EXPECT_EQ(typed.Stored, value) << shown << " over " << divisor;
        }
}

TEST(TypedNumbers, StillTypingFitsOrRefused) {
    // Partial text (empty, a lone sign or point, a sign and a point) is StillTyping; any other
    // non-number or out-of-range text is Refused. A one-byte whole field takes -128 to 255,
    // covering both signed and unsigned forms. Fractions round to the nearest stored unit, half
    // away from zero: 10.3 × 256 = 2636.8 gives 2637 with Rounded set, and 1.25 × 2 = 2.5 gives 3.
    constexpr auto Still = TypedState::StillTyping;
    constexpr auto Fits = TypedState::Fits;
    constexpr auto Refused = TypedState::Refused;
    struct Case {
        const char* text;
        int divisor;
        int size;
        TypedState state;
        int32_t stored = 0;
        bool rounded = false;
    } cases[] = {
        {"42", 1, 1, Fits, 42},
        {"0", 1, 1, Fits, 0},
        {"+7", 1, 1, Fits, 7},
        {"-5", 1, 1, Fits, -5},          // stored as typed, shown 251
        {"-1", 1, 1, Fits, -1},
        {"255", 1, 1, Fits, 255},
        {"-128", 1, 1, Fits, -128},
        {"256", 1, 1, Refused},
        {"-129", 1, 1, Refused},
        {"65535", 1, 2, Fits, 65535},
        {"70000", 1, 2, Refused},
        {"2147483647", 1, 4, Fits, INT32_MAX},
        {"-2147483648", 1, 4, Fits, INT32_MIN},
        {"4294967295", 1, 4, Refused},   // the shown form of -1 is beyond the signed numbers
        {"123456789012345678901234567890", 1, 4, Refused},
        {"", 1, 1, Still},
        {"-", 1, 1, Still},
        {"+", 1, 1, Still},
        {".", 256, 4, Still},
        {"-.", 256, 4, Still},
        {".", 1, 1, Still},
        {"10.5", 1, 1, Refused},         // a whole-number field takes no fraction
        {"10.", 1, 1, Refused},
        {"abc", 1, 1, Refused},
        {"12a", 1, 1, Refused},
        {" 12", 1, 1, Refused},
        {"1e5", 1, 4, Refused},
        {"0x10", 1, 4, Refused},
        {"--5", 1, 1, Refused},
        {"1.2.3", 256, 4, Refused},
        {"10.5", 256, 4, Fits, 2688},
        {"10.", 256, 4, Fits, 2560},
        {".5", 256, 4, Fits, 128},
        {"-10.5", 256, 4, Fits, -2688},
        {"10.3", 256, 4, Fits, 2637, true},  // 2636.8 to the nearest whole
        {"10.30078125", 256, 4, Fits, 2637},
        {"0.001", 256, 4, Fits, 0, true},
        {"0.002", 256, 4, Fits, 1, true},    // 0.512 of a 256th
        {"8388607.996", 256, 4, Fits, INT32_MAX, true},
        {"8388608", 256, 4, Refused},
        {"99999999", 256, 4, Refused},
        {"127.5", 2, 1, Fits, 255},
        {"128", 2, 1, Refused},
        {"1.25", 2, 1, Fits, 3, true},       // 2.5 halves, away from zero
        {"6.0625", 16, 2, Fits, 97},
        {"5", 1, 3, Fits, 5},                // a size the game never uses cuts nothing
        {"-2147483649", 1, 3, Refused},
    };
    for (const Case& c : cases) {
        TypedNumber typed = ReadTypedNumber(c.text, c.divisor, c.size);
        EXPECT_EQ(typed.State, c.state) << c.text << " over " << c.divisor;
        if (c.state == Fits) {
            EXPECT_EQ(typed.Stored, c.stored) << c.text << " over " << c.divisor;
            EXPECT_EQ(typed.Rounded, c.rounded) << c.text << " over " << c.divisor;
        }
    }
    // With ',' as the separator, both the comma and the point are accepted.
    EXPECT_EQ(ReadTypedNumber("10,5", 256, 4, ',').Stored, 2688) << "the locale's separator";
    EXPECT_EQ(ReadTypedNumber("10.5", 256, 4, ',').Stored, 2688) << "and the point";
}

TEST(TypedNumbers, TheRoundingMessageGivesTheValueStored) {
    // The message gives the exact stored value, 2637/256 = 10.30078125.
    EXPECT_EQ(RoundingMessage("Hit Points", "10.3", 2637, 256),
              "Hit Points 10.3 is stored as 10.30078125, the nearest value the field holds");
}

// Lowest is the signed minimum over the divisor and highest is the unsigned maximum over it, with
// the fraction dropped. For one byte over 2 that is -128/2 = -64 and 255/2 = 127. For two bytes
// over 16 it is -2048 and 65535/16 → 4095. Four bytes use the signed maximum: INT32_MAX/256 →
// 8388607.
TEST(FieldRanges, TypedNumbersWhoseStoredValueFitsTheBytes) {
    struct Case {
        int size;
        int divisor;
        int64_t lowest;
        int64_t highest;
    } cases[] = {
        {1, 1, -128, 255},
        {2, 1, -32768, 65535},
        {4, 1, INT32_MIN, INT32_MAX},
        {1, 2, -64, 127},
        {4, 256, -8388608, 8388607},
        {2, 16, -2048, 4095},
    };
    for (const Case& c : cases) {
        auto range = FieldRange(c.size, c.divisor);
        ASSERT_TRUE(range) << c.size;
        EXPECT_EQ(range->Lowest, c.lowest) << c.size << "/" << c.divisor;
        EXPECT_EQ(range->Highest, c.highest) << c.size << "/" << c.divisor;
    }
    EXPECT_FALSE(FieldRange(3, 1)) << "a size the game never uses has no bytes to check";
    // The message shows 0 as the lower end even though the range's Lowest is -128.
    EXPECT_EQ(RangeMessage("Armor", *FieldRange(1, 1)), "Armor takes 0 to 255");
}

TEST(TextLengths, TheWidestShownNumberAndSecondsText) {
    // The width is that of the widest shown form: "255", "65535", "4294967295" for whole fields,
    // and the largest quotient with its decimals for a divisor, such as INT32_MAX/16 shown as
    // 134217727.94.
    EXPECT_EQ(ShownTextLength(1), 3);
    EXPECT_EQ(ShownTextLength(2), 5);
    EXPECT_EQ(ShownTextLength(4), 10);
    EXPECT_EQ(ShownTextLength(4, 256), static_cast<int>(std::string("8388607.996").size()));
    EXPECT_EQ(ShownTextLength(1, 2), static_cast<int>(std::string("127.5").size()));
    EXPECT_EQ(ShownTextLength(4, 16), static_cast<int>(std::string("134217727.94").size()));
    // The width for seconds must also fit the longest fraction of one frame, 18 characters, which
    // is wider than any whole value of that size.
    EXPECT_EQ(SecondsTextLength(2), static_cast<int>(std::string("0.0416666666666667").size()));
    EXPECT_GE(SecondsTextLength(2), static_cast<int>(SecondsText(400).size())) << SecondsText(400);
    EXPECT_GE(SecondsTextLength(4), static_cast<int>(SecondsText(4294967294u).size()));
}

TEST(CheckBoxes, WholeVariablesAndSingleBits) {
    // Bit -1 means the whole variable: any nonzero value is checked, and writing stores 1 or 0.
    // Otherwise only that bit is read or changed: 0x0F with bit 6 set gives 0x4F. A bit outside
    // 0–31, such as 40 or 32, reads unchecked and leaves the value as it was.
    EXPECT_TRUE(CheckShown(2, -1));
    EXPECT_FALSE(CheckShown(0, -1));
    EXPECT_TRUE(CheckShown(0x40, 6));
    EXPECT_FALSE(CheckShown(0xBF, 6));
    EXPECT_TRUE(CheckShown(INT32_MIN, 31));
    EXPECT_FALSE(CheckShown(-1, 40));

    EXPECT_EQ(CheckWriteValue(7, -1, true), 1);
    EXPECT_EQ(CheckWriteValue(7, -1, false), 0);
    EXPECT_EQ(CheckWriteValue(0x0F, 6, true), 0x4F);
    EXPECT_EQ(CheckWriteValue(0x4F, 6, false), 0x0F);
    EXPECT_EQ(CheckWriteValue(0, 31, true), INT32_MIN);
    EXPECT_EQ(CheckWriteValue(-1, 31, false), INT32_MAX);
    EXPECT_EQ(CheckWriteValue(5, 32, true), 5);
}

TEST(Lists, AValueOutsideTheItemsChoosesNone) {
    // A value is its own index only when it is from 0 to one below the item count; otherwise the
    // result is -1, so an empty list never chooses an item. The companion form also takes the
    // largest unsigned 32-bit value and gives -1 for it.
    EXPECT_EQ(ListIndexFor(3, 300), 3);
    EXPECT_EQ(ListIndexFor(400, 300), -1);
    EXPECT_EQ(ListIndexFor(-1, 300), -1);
    EXPECT_EQ(ListIndexFor(0, 0), -1);
    EXPECT_EQ(CompanionIndexFor(3, 300), 3);
    EXPECT_EQ(CompanionIndexFor(299, 300), 299);
    EXPECT_EQ(CompanionIndexFor(300, 300), -1);
    EXPECT_EQ(CompanionIndexFor(4294967295u, 300), -1);
}

TEST(NumberInText, ReadsShownUnsignedNumbersAndTreatsTheRestAsZero) {
    // Accepts signed numbers and the shown unsigned 32-bit ones; empty text, non-numbers and
    // values past that range read as 0.
    EXPECT_EQ(NumberInText("13"), 13);
    EXPECT_EQ(NumberInText("-3"), -3);
    EXPECT_EQ(NumberInText("4294967295"), 4294967295LL);
    EXPECT_EQ(NumberInText(""), 0);
    EXPECT_EQ(NumberInText("x"), 0);
    EXPECT_EQ(NumberInText("99999999999"), 0);
}

TEST(Seconds, FramesOverTwentyFourInTheGeneralFormat) {
    // Frames are divided by 24: 30 frames is 1.25 s, and 4294967295/24 is 178956970.625. The
    // general format drops a trailing ".0" and keeps up to 15 significant digits for 1/24.
    EXPECT_EQ(SecondsText(30), "1.25");
    EXPECT_EQ(SecondsText(24), "1");
    EXPECT_EQ(SecondsText(0), "0");
    EXPECT_EQ(SecondsText(1), "0.0416666666666667");
    EXPECT_EQ(SecondsText(30, ','), "1,25");
    EXPECT_EQ(SecondsText(4294967295u), "178956970.625");
}

TEST(Seconds, UpDownStepsBySecondsAboveOneSecondAndByFramesBelow) {
    // Up adds 24 from 24 frames upward and 1 below that; down subtracts 24 above 24 and 1 at or
    // below it. So 24 goes up to 48 but down to 23, and 25 goes down to 1. Results are clamped to
    // 0–65535: 65510 + 24 = 65534, while 65511 and 70000 stop at 65535. Empty or unreadable text
    // counts as 0, and direction 0 gives nullopt.
    struct Case {
        const char* frames;
        int direction;
        std::optional<std::string> result;
    } cases[] = {
        {"23", 1, "24"},   {"24", 1, "48"},      {"48", -1, "24"},      {"24", -1, "23"},
        {"1", -1, "0"},    {"0", -1, "0"},       {"0", 1, "1"},         {"25", -1, "1"},
        {"65510", 1, "65534"}, {"65511", 1, "65535"}, {"70000", 1, "65535"}, {"", 1, "1"},
        {"junk", -1, "0"}, {"23", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SecondsStep(c.frames, c.direction), c.result) << c.frames << " " << c.direction;
}

TEST(HealthBar, BoxesAreHitPointsMinusOneOverThreeTowardZero) {
    // The count is (hit points − 1) / 3, with integer division toward zero: 13 gives 4, 255 gives
    // 84, and 0 gives -1/3, which is 0.
    EXPECT_EQ(HealthBarBoxes(10), 3);
    EXPECT_EQ(HealthBarBoxes(13), 4);
    EXPECT_EQ(HealthBarBoxes(0), 0);
    EXPECT_EQ(HealthBarBoxes(1), 0);
    EXPECT_EQ(HealthBarBoxes(255), 84);
}

}  // namespace
}  // namespace ostrel
