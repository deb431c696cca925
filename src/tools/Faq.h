#pragma once
#include <string>

#include "util/Lines.h"

namespace ostrel {

// The FAQ under Help: lines "Question<n>=..." and "Answer<n>=..." numbered from 0.

// The captions of the FAQ menu, "<n + 1> - <question>", for questions 0, 1, 2, ... up to the first
// number whose question is missing or empty.
Lines FaqCaptions(const Lines& faq);
// The text of the box for menu item `item` (0 for the first) with caption `caption`: the caption,
// an empty line and answer number `item`.
std::string FaqAnswerText(const Lines& faq, int item, const std::string& caption);

inline constexpr const char* EmptyFaqMessage =
    "The FAQ is empty. Consider reinstalling the \"Data/FAQ.txt\" file";

}  // namespace ostrel
