/*
 * Checks how FAQ lines of Question<n>= and Answer<n>= pairs become numbered menu captions, and how
 * one answer is shown under its caption.
 */
#include <gtest/gtest.h>

#include "tools/Faq.h"

namespace ostrel {
namespace {

TEST(FaqCaptions, CountFromOneAndStopAtTheFirstGap) {
    // The lower-case question1 still counts. The empty Question3 ends the list after three
    // captions, each numbered from 1 rather than from the key's 0.
    Lines faq = {"Question0=First?", "Answer0=One.", "question1=Second?", "Question2=Third?", "Question3="};
    EXPECT_EQ(FaqCaptions(faq), (Lines{"1 - First?", "2 - Second?", "3 - Third?"}));
}

TEST(FaqCaptions, AMissingNumberEndsTheMenu) {
    EXPECT_EQ(FaqCaptions({"Question0=Zero?", "Question2=Two?"}), Lines{"1 - Zero?"});
    // Numbering must begin at Question0, so nothing is listed when only Question1 exists.
    EXPECT_TRUE(FaqCaptions({"Question1=One?", "Answer0=x"}).empty());
    EXPECT_TRUE(FaqCaptions({"Question0="}).empty());
}

TEST(FaqCaptions, TheFirstLineOfANumberWins) {
    EXPECT_EQ(FaqCaptions({"Question0=First", "Question0=Second"}), Lines{"1 - First"});
}

TEST(FaqAnswerText, IsTheCaptionAnEmptyLineAndTheAnswerOfThatPosition) {
    Lines faq = {"Question0=Why?", "Answer0=Because.", "Question1=How?", "Answer1=So = and so."};
    EXPECT_EQ(FaqAnswerText(faq, 0, "1 - Why?"), "1 - Why?\n\nBecause.");
    // Only the first '=' splits the line, so the answer keeps "So = and so." intact.
    EXPECT_EQ(FaqAnswerText(faq, 1, "2 - How?"), "2 - How?\n\nSo = and so.");
    // With no Answer0, the text ends right after the blank line.
    EXPECT_EQ(FaqAnswerText({"Question0=Why?"}, 0, "1 - Why?"), "1 - Why?\n\n");
}

}  // namespace
}  // namespace ostrel
