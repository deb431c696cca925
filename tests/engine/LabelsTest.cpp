/*
 * Tests the label and hint helpers. LabelLines turns name=caption lines into control captions, the
 * companion helpers derive a label's name and caption, and HintFor looks up a control's hint in
 * such lines.
 */
#include <gtest/gtest.h>

#include "tools/Labels.h"

namespace ostrel {
namespace {

TEST(LabelLines, KeepFileOrderAndTheFirstLineOfAName) {
    Lines file = {"; for example UnitHP=Health",
                  "UnitHP=Health",
                  "=no name",
                  "no equals sign",
                  "unithp=Second",
                  "UnitMov01=Walks = slowly",
                  "WeapDamage="};
    // Of the seven lines, four remain. =no name has no name, no equals sign has no '=', and unithp
    // repeats UnitHP without regard to case. The comment line is split like any other.
    std::vector<LabelLine> lines = LabelLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Control, "; for example UnitHP");
    EXPECT_EQ(lines[1].Control, "UnitHP");
    EXPECT_EQ(lines[1].Caption, "Health");
    EXPECT_EQ(lines[2].Control, "UnitMov01");
    // Only the first '=' splits the line, so later ones stay in the caption.
    EXPECT_EQ(lines[2].Caption, "Walks = slowly");
    EXPECT_EQ(lines[3].Control, "WeapDamage");
    EXPECT_EQ(lines[3].Caption, "");
}

TEST(LabelCaptions, CompanionLabelsTakeAColon) {
    EXPECT_EQ(CompanionLabelName("UnitHP"), "LabelUnitHP");
    EXPECT_EQ(CompanionLabelCaption("Health"), "Health:");
}

TEST(HintFor, GivesTheControlsHintOnlyWhileHintsAreOn) {
    Lines hints = {"UnitHP=Hit points.", "unitarmor=Armor.", "UnitHP=Later line."};
    // UnitArmor finds unitarmor without regard to case, and the first UnitHP line wins. With hints
    // off, even a known name gives empty text.
    EXPECT_EQ(HintFor(hints, "UnitHP", true), "Hit points.");
    EXPECT_EQ(HintFor(hints, "UnitArmor", true), "Armor.");
    EXPECT_EQ(HintFor(hints, "UnitShields", true), "");
    EXPECT_EQ(HintFor(hints, "UnitHP", false), "");
}

}  // namespace
}  // namespace ostrel
