#include "gui/WheelGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

namespace ostrel {

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSpinBox*>(watched))) {
        // Left unaccepted, the turn is offered to the widgets behind, up to the scroll area.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrel
