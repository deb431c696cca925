#pragma once
#include <QObject>

namespace ostrel {

// The wheel never changes a value: over a drop-down list or a number box, focused or not, a turn of
// the wheel goes on to what is behind it, so that the page scrolls. Lists change by a click, their
// popup or the keyboard only. Installed once on the application, it covers every window.
class WheelGuard : public QObject {
    Q_OBJECT

public:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ostrel
