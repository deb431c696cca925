#include "gui/TabRows.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabWidget>

namespace ostrel {

TabRows::TabRows(QTabWidget* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int current) {
        // Only the tab that was chosen and the one chosen now change look.
        update(AroundTab(painted_));
        update(AroundTab(current));
    });
}

int TabRows::Count() const { return pages_->count(); }

QSize TabRows::TabSize(int index) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = pages_->tabText(index);
    const QSize text(fontMetrics().size(Qt::TextShowMnemonic, option.text));
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                     QSize(text.width() + hframe, text.height() + vframe), this);
}

std::vector<QRect> TabRows::Layout(int width) const {
    std::vector<QRect> rects;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int i = 0; i < Count(); ++i) {
        const QSize size = TabSize(i);
        // A tab wider than the whole width still gets a row of its own.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        rects.emplace_back(QPoint(x, y), size);
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}

int TabRows::heightForWidth(int width) const {
    int height = 0;
    for (const QRect& rect : Layout(width)) height = std::max(height, rect.bottom() + 1);
    return height;
}

QSize TabRows::sizeHint() const {
    int width = 0;
    for (int i = 0; i < Count(); ++i) width += TabSize(i).width();
    return {width, heightForWidth(width)};
}

QSize TabRows::minimumSizeHint() const {
    int width = 0;
    for (int i = 0; i < Count(); ++i) width = std::max(width, TabSize(i).width());
    return {width, heightForWidth(width)};
}

QStringList TabRows::Captions() const {
    QStringList captions;
    for (int i = 0; i < Count(); ++i) captions.push_back(pages_->tabText(i));
    return captions;
}

void TabRows::Refresh() {
    captions_ = Captions();
    rects_ = Layout(width());
    updateGeometry();
    update();
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    captions_ = Captions();
    rects_ = Layout(width());
}

QRect TabRows::TabRect(int index) const {
    return index >= 0 && static_cast<size_t>(index) < rects_.size() ? rects_[static_cast<size_t>(index)] : QRect();
}

QRect TabRows::AroundTab(int index) const {
    // The chosen tab is drawn a little larger than its place, over its neighbours' edges.
    constexpr int Overlap = 4;
    const QRect rect = TabRect(index);
    return rect.isNull() ? QRect() : rect.adjusted(-Overlap, -Overlap, Overlap, Overlap);
}

int TabRows::RowCount() const {
    int rows = 0;
    int lastTop = -1;
    for (const QRect& rect : rects_)
        if (rect.top() != lastTop) {
            ++rows;
            lastTop = rect.top();
        }
    return rows;
}

int TabRows::TabAt(const QPoint& point) const {
    for (size_t i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(point)) return static_cast<int>(i);
    return -1;
}

void TabRows::paintEvent(QPaintEvent* event) {
    if (captions_ != Captions()) Refresh();
    QStylePainter painter(this);
    const int current = pages_->currentIndex();
    painted_ = current;
    for (int i = 0; i < Count(); ++i) {
        if (!event->region().intersects(AroundTab(i))) continue;
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = TabRect(i);
        option.text = pages_->tabText(i);
        option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (i == current) option.state |= QStyle::State_Selected;
        if (i == hovered_) option.state |= QStyle::State_MouseOver;
        const bool rowStart = i == 0 || TabRect(i - 1).top() != option.rect.top();
        const bool rowEnd = i + 1 == Count() || TabRect(i + 1).top() != option.rect.top();
        option.position = rowStart && rowEnd ? QStyleOptionTab::OnlyOneTab
                          : rowStart         ? QStyleOptionTab::Beginning
                          : rowEnd           ? QStyleOptionTab::End
                                             : QStyleOptionTab::Middle;
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    const int index = TabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) pages_->setCurrentIndex(index);
    QWidget::mousePressEvent(event);
}

void TabRows::mouseMoveEvent(QMouseEvent* event) {
    const int index = TabAt(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TabRows::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace ostrel
