/*
 * Stacks two auto-repeating arrow buttons with no margins or spacing. Each click moves the
 * position one step, clamped to the range, and then emits Stepped with the direction.
 */
#include "gui/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ostrel {

namespace {
QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Without focus the buttons leave the keyboard focus in the edit box they serve.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 10);
    return button;
}
}  // namespace

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent) {
    up_ = ArrowButton(this, Qt::UpArrow, "Up");
    down_ = ArrowButton(this, Qt::DownArrow, "Down");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownButtons::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // An inverted range shrinks to its minimum: SetRange(5, 2) gives 5 to 5. The position is then
    // clamped again.
    maximum_ = std::max(minimum, maximum);
    SetPosition(position_);
}

void UpDownButtons::SetPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDownButtons::Step(int direction) {
    // Stepped is emitted even when clamping left the position unchanged: at the maximum, an up
    // click still reports +1.
    SetPosition(position_ + direction);
    emit Stepped(direction);
}

}  // namespace ostrel
