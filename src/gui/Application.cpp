/*
 * Wraps event dispatch so that a std::bad_alloc thrown from any handler is caught. The handler
 * reports it through the set callback or standard error and tells Qt the event went unhandled.
 */
#include "gui/Application.h"

#include <iostream>
#include <new>

#include "util/InputLimits.h"

namespace ostrel {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        const std::string message = OutOfMemoryMessage("the last action");
        if (report_)
            report_(message);
        else
            std::cerr << message << '\n';
        return false;
    }
}

}  // namespace ostrel
