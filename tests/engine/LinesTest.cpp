/*
 * Tests the text-line helpers: splitting text into lines, looking up names in name=value lines,
 * and the comma text that joins a list into one string and splits it again.
 */
#include <gtest/gtest.h>

#include "util/Lines.h"

namespace ostrel {
namespace {

TEST(SplitLines, HandlesEveryLineBreakAndAFinalLineWithoutOne) {
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), Lines{});
    // A final line break ends a line without starting an empty one. A lone break therefore gives
    // one empty line, and empty text gives none.
    EXPECT_EQ(SplitLines("\n"), Lines{""});
}

TEST(ValueOf, FirstNameMatchWithoutCaseOrTrimming) {
    Lines lines = {"no equals", "Key=1", "key=2", " Key=3", "Other=a=b", "Empty="};
    EXPECT_EQ(ValueOf(lines, "KEY"), "1");
    // Names match without regard to case, but blanks count, so " key" finds only " Key=3". A line
    // with no '=' never matches, even when its text equals the name. IndexOfName gives the
    // zero-based index of the first match.
    EXPECT_EQ(ValueOf(lines, " key"), "3");
    EXPECT_EQ(ValueOf(lines, "other"), "a=b");
    EXPECT_EQ(ValueOf(lines, "Empty"), "");
    EXPECT_EQ(ValueOf(lines, "no equals"), std::nullopt);
    EXPECT_EQ(ValueOf(lines, "missing"), std::nullopt);
    EXPECT_EQ(IndexOfName(lines, "key"), 1);
}

TEST(CommaText, QuotedItemsKeepBlanksAndCommas) {
    struct Case {
        const char* text;
        Lines items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b  c", {"a", "b", "c"}},
        {"\"Flying Building\",Hero", {"Flying Building", "Hero"}},
        {"\"a, b\",\"say \"\"hi\"\"\"", {"a, b", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
    };
    // Unquoted items end at a comma or a run of blanks, but only commas make empty items. Inside
    // quotes, a doubled quote is one quote.
    for (const auto& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
}

TEST(CommaText, JoinAndSplitRoundTrip) {
    Lines items = {"Building", "2 Units in 1 Egg", "", "a,b", "q\"uote", "tab\tand\x01" "control"};
    // JoinCommaText must quote whatever would split or change on the way back: blanks, commas,
    // quotes, the empty item, the tab and the control character.
    EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
}

}  // namespace
}  // namespace ostrel
