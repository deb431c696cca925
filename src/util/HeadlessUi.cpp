/*
 * Answers messages without any dialog: each one goes to standard error with a label for its type,
 * the buttons offered are ignored, and safeDefault is always returned. For a question the answer
 * taken is echoed by its caption from ButtonCaption.
 */
#include <iostream>

#include "util/Ui.h"

namespace ostrel {

Button HeadlessUi::Message(MessageType type, const std::string& text, Buttons, Button safeDefault) {
    const char* label = type == MessageType::Error         ? "error"
                        : type == MessageType::Warning      ? "warning"
                        : type == MessageType::Confirmation ? "question"
                                                            : "info";
    std::cerr << "ostrel: " << label << ": " << text << '\n';
    // Nobody chose: say which answer was taken for the person.
    if (type == MessageType::Confirmation) std::cerr << "ostrel: answered: " << ButtonCaption(safeDefault) << '\n';
    return safeDefault;
}

const char* ButtonCaption(Button button) {
    switch (button) {
        case ButtonOk: return "OK";
        case ButtonCancel: return "Cancel";
        case ButtonYes: return "Yes";
        case ButtonNo: return "No";
        case ButtonAbort: return "Abort";
        case ButtonRetry: return "Retry";
        case ButtonIgnore: return "Ignore";
        case ButtonAll: return "All";
        case ButtonSave: return "Save";
        case ButtonDiscard: return "Discard";
    }
    // A value that is none of the listed buttons gets an empty caption.
    return "";
}

}  // namespace ostrel
