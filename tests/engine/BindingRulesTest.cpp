#include <gtest/gtest.h>

#include "editor/BindingRules.h"

namespace ostrel {
namespace {

TEST(DecodeTags, EditBoxesReadTheThousandsAsDivisorCheckBoxesAsVariable) {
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

TEST(ShownText, DividesTowardZeroThenMasksBySizeAsUnsigned) {
    struct Case {
        int32_t value;
        int divisor;
        int size;
        const char* shown;
    } cases[] = {
        {10496, 256, 4, "41"},
        {10752 + 255, 256, 4, "42"},   // the low 8 bits are not shown
        {96, 16, 1, "6"},
        {-5, 1, 1, "251"},
        {-1, 1, 4, "4294967295"},
        {-1, 1, 2, "65535"},
        {70000, 1, 2, "4464"},
        {-17, 16, 2, "65535"},         // -17 / 16 is -1 (toward zero), not -2
        {-31, 16, 4, "4294967295"},
        {300, 1, 3, "0"},              // a size the game never uses shows nothing
        {9, 2, 1, "4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText(c.value, c.divisor, c.size), c.shown) << c.value << "/" << c.divisor << " size " << c.size;
}

TEST(TypedText, SignedThirtyTwoBitsWhereMinusOneAndGarbageAreInvalid) {
    struct Case {
        const char* text;
        bool valid;
        bool emptied;
        int32_t value;
    } cases[] = {
        {"42", true, false, 42},
        {"", true, true, 0},
        {"0", true, false, 0},
        {"-5", true, false, -5},
        {"+7", true, false, 7},
        {"2147483647", true, false, 2147483647},
        {"-2147483648", true, false, INT32_MIN},
        {"-", false, false, 0},
        {"-1", false, false, 0},
        {"4294967295", false, false, 0},
        {"2147483648", false, false, 0},
        {"12a", false, false, 0},
        {" 12", false, false, 0},
        {"abc", false, false, 0},
    };
    for (const Case& c : cases) {
        TypedValue typed = ParseTypedText(c.text);
        EXPECT_EQ(typed.Valid, c.valid) << c.text;
        EXPECT_EQ(typed.Emptied, c.emptied) << c.text;
        if (c.valid) {
            EXPECT_EQ(typed.Value, c.value) << c.text;
        }
    }
}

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
    EXPECT_EQ(RangeMessage("Armor", *FieldRange(1, 1)), "Armor takes 0 to 255");
}

TEST(WholeNumbers, AnyLengthWithASignAndNothingElse) {
    EXPECT_EQ(WholeNumber("4294967296"), 4294967296LL);
    EXPECT_EQ(WholeNumber("-300"), -300);
    EXPECT_EQ(WholeNumber("+5"), 5);
    EXPECT_GT(*WholeNumber("99999999999999999999999999"), int64_t{INT32_MAX}) << "saturates";
    EXPECT_LT(*WholeNumber("-99999999999999999999999999"), int64_t{INT32_MIN});
    for (const char* text : {"", "-", "1e5", " 5", "0x10", "12 "}) EXPECT_FALSE(WholeNumber(text)) << text;
}

TEST(TextLengths, TheWidestShownNumberAndSecondsText) {
    EXPECT_EQ(ShownTextLength(1), 3);
    EXPECT_EQ(ShownTextLength(2), 5);
    EXPECT_EQ(ShownTextLength(4), 10);
    EXPECT_EQ(SecondsTextLength(2), static_cast<int>(std::string("0.0416666666666667").size()));
    EXPECT_GE(SecondsTextLength(2), static_cast<int>(SecondsText(400).size())) << SecondsText(400);
    EXPECT_GE(SecondsTextLength(4), static_cast<int>(SecondsText(4294967294u).size()));
}

TEST(EditWrite, MultipliesByTheDivisorAndWrapsInsteadOfOverflowing) {
    EXPECT_EQ(EditWriteValue(42, 256), 10752);
    EXPECT_EQ(EditWriteValue(7, 16), 112);
    EXPECT_EQ(EditWriteValue(-5, 1), -5);
    EXPECT_EQ(EditWriteValue(2147483647, 2), -2);
}

TEST(CheckBoxes, WholeVariablesAndSingleBits) {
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
    EXPECT_EQ(NumberInText("13"), 13);
    EXPECT_EQ(NumberInText("-3"), -3);
    EXPECT_EQ(NumberInText("4294967295"), 4294967295LL);
    EXPECT_EQ(NumberInText(""), 0);
    EXPECT_EQ(NumberInText("x"), 0);
    EXPECT_EQ(NumberInText("99999999999"), 0);
}

TEST(Seconds, FramesOverTwentyFourInTheGeneralFormat) {
    EXPECT_EQ(SecondsText(30), "1.25");
    EXPECT_EQ(SecondsText(24), "1");
    EXPECT_EQ(SecondsText(0), "0");
    EXPECT_EQ(SecondsText(1), "0.0416666666666667");
    EXPECT_EQ(SecondsText(30, ','), "1,25");
    EXPECT_EQ(SecondsText(4294967295u), "178956970.625");
}

TEST(Seconds, UpDownStepsBySecondsAboveOneSecondAndByFramesBelow) {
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
    EXPECT_EQ(HealthBarBoxes(10), 3);
    EXPECT_EQ(HealthBarBoxes(13), 4);
    EXPECT_EQ(HealthBarBoxes(0), 0);
    EXPECT_EQ(HealthBarBoxes(1), 0);
    EXPECT_EQ(HealthBarBoxes(255), 84);
}

}  // namespace
}  // namespace ostrel
