#include "gui/PageColumns.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <map>

namespace ostrel {

namespace {
constexpr int Margin = 3;
constexpr int Spacing = 3;
}  // namespace

PageColumns::PageColumns(QScrollArea* scroll) : QWidget(scroll), scroll_(scroll) {
    scroll_->installEventFilter(this);
}

// The page's background is painted here, where the scroll area would have the page fill it as a
// widget's background. Qt takes a widget that fills its background for opaque and paints it on its
// own, ahead of the rest of a repaint, even when that repaint covers it too (a page switch): the
// whole page was painted twice.
void PageColumns::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
}

void PageColumns::AddGroup(QWidget* group, int column) { groups_.push_back({group, column}); }

QSize PageColumns::SizeSideBySide() const {
    std::map<int, QSize> columns;
    for (const Placed& placed : groups_) {
        QSize group = placed.Group->minimumSizeHint();
        QSize& column = columns[placed.Column];
        column.setWidth(std::max(column.width(), group.width()));
        column.setHeight(column.height() + group.height() + Spacing);
    }
    QSize total(2 * Margin, 0);
    for (const auto& [number, column] : columns) {
        total.setWidth(total.width() + column.width() + Spacing);
        total.setHeight(std::max(total.height(), column.height() + 2 * Margin));
    }
    return total;
}

void PageColumns::Arrange() {
    const QSize needed = SizeSideBySide();
    const QSize room = scroll_->maximumViewportSize();
    // Side by side only when the columns fit beside the vertical scroll bar they would need.
    const int scrollBar = needed.height() > room.height() ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    const bool sideBySide = needed.width() + scrollBar <= room.width();
    if (built_ && sideBySide == sideBySide_) return;
    Rebuild(sideBySide);
}

void PageColumns::Rebuild(bool sideBySide) {
    delete layout();  // the groups stay; only their places change
    sideBySide_ = sideBySide;
    built_ = true;

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(Margin, Margin, Margin, Margin);
    columns->setSpacing(Spacing);
    std::map<int, QVBoxLayout*> stacks;
    for (const Placed& placed : groups_) {
        QVBoxLayout*& stack = stacks[sideBySide ? placed.Column : 0];
        if (!stack) {
            stack = new QVBoxLayout;
            stack->setSpacing(3);
        }
        stack->addWidget(placed.Group);
    }
    // A wider page widens the columns that hold lists, so that their lists show longer names; the
    // other columns keep their width. Alone, the column takes the page's width.
    std::map<int, bool> widens;
    for (const Placed& placed : groups_)
        if (!placed.Group->findChildren<QComboBox*>().isEmpty()) widens[sideBySide ? placed.Column : 0] = true;
    bool anyWidens = false;
    for (auto& [column, stack] : stacks) {
        stack->addStretch(1);
        columns->addLayout(stack, widens[column] ? 1 : 0);
        anyWidens = anyWidens || widens[column];
    }
    if (sideBySide && !anyWidens) columns->addStretch(1);
}

bool PageColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Arrange();
    return QWidget::eventFilter(watched, event);
}

}  // namespace ostrel
