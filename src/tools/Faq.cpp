/*
 * Builds the FAQ menu's captions and the answer box texts from the key-value lines of the FAQ
 * file.
 */
#include "tools/Faq.h"

namespace ostrel {

Lines FaqCaptions(const Lines& faq) {
    Lines captions;
    for (int n = 0;; ++n) {
        std::optional<std::string> question = ValueOf(faq, "Question" + std::to_string(n));
        // Numbering stops at the first gap, so with only Question0 and Question2 present a single
        // caption results.
        if (!question || question->empty()) break;
        captions.push_back(std::to_string(n + 1) + " - " + *question);
    }
    return captions;
}

std::string FaqAnswerText(const Lines& faq, int item, const std::string& caption) {
    return caption + "\n\n" + ValueOf(faq, "Answer" + std::to_string(item)).value_or("");
}

}  // namespace ostrel
