/*
 * Answers a message without a window: the text goes to standard error with its type as a word, and
 * the caller's safe default comes back.
 */
#include <iostream>

#include "workspace/Ui.h"

namespace ostrel {

Button HeadlessUi::Message(MessageType type, const std::string& text, Buttons, Button safeDefault) {
    const char* label = type == MessageType::Error         ? "error"
                        : type == MessageType::Warning      ? "warning"
                        : type == MessageType::Confirmation ? "question"
                                                            : "info";
    std::cerr << "ostrel: " << label << ": " << text << '\n';
    return safeDefault;
}

}  // namespace ostrel
