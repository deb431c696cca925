/*
 * Draws the pages of a QTabWidget as tabs wrapped over several rows. Layout places the tabs left
 * to right and starts a new row whenever the next tab would overflow the width; heightForWidth
 * derives the height from that. Painting, hit tests and repaint areas all use rects_, cached from
 * the last layout together with the captions, and a paint that finds the captions changed lays
 * them out again. Mouse and keys choose a page through Choose, and the tab bar's currentChanged
 * repaints the old and new tabs and tells accessibility.
 */
#include "gui/TabRows.h"

#include "gui/TabRowsAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace ostrel {

namespace {

// The caption as it may read with every mark: "=" around it and "*" behind it.
QString WithAllMarks(QString caption) {
    // "Units*" loses its star and becomes "=Units=*"; "=Units=*" also stays "=Units=*", so marks
    // already present are never doubled.
    if (caption.endsWith('*')) caption.chop(1);
    // The size check keeps a lone "=" from counting as both its own start and end.
    if (caption.size() >= 2 && caption.startsWith('=') && caption.endsWith('=')) caption = caption.mid(1, caption.size() - 2);
    return "=" + caption + "=*";
}

}  // namespace

TabRows::TabRows(QTabWidget* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
    // Tracking lets hover follow the mouse without a button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    InstallTabRowsAccessibility();
    setAccessibleName("Editor pages");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Height for width lets the parent layout give the widget more height when a narrow width
    // needs more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The hidden tab bar changes with every page change; the page control's own signal stays
    // silent where a page is chosen with its signals blocked.
    connect(pages_->tabBar(), &QTabBar::currentChanged, this, &TabRows::CurrentChanged);
}

int TabRows::Count() const { return pages_->count(); }

QString TabRows::Caption(int index) const { return pages_->tabText(index); }

int TabRows::Current() const { return pages_->currentIndex(); }

void TabRows::Choose(int index) {
    // Left on the first page gives -1 and Right on the last gives Count(), so the keys stop at the
    // ends instead of wrapping; disabled pages are skipped likewise.
    if (index < 0 || index >= Count() || !pages_->isTabEnabled(index)) return;
    // The page switch may give the focus to the page's tree; chosen by the keyboard here, the
    // next key still belongs to the rows, as on a stock tab bar.
    const bool focused = hasFocus();
    pages_->setCurrentIndex(index);
    if (focused) setFocus(Qt::TabFocusReason);
}

void TabRows::CurrentChanged(int current) {
    // Only the tab that was chosen and the one chosen now change look.
    update(AroundTab(painted_));
    update(AroundTab(current));
    if (current >= 0 && QAccessible::isActive()) {
        // With the focus on the rows the new tab is reported as focused, otherwise only as
        // selected.
        QAccessibleEvent event(this, hasFocus() ? QAccessible::Focus : QAccessible::Selection);
        event.setChild(current);
        QAccessible::updateAccessibility(&event);
    }
}

QSize TabRows::TabSize(int index) const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = pages_->tabText(index);
    // Measuring the caption with all its marks keeps each tab's width fixed as the marks come and
    // go, so the rows do not rewrap; TextShowMnemonic leaves "&" out of the width.
    const QSize marked = fontMetrics().size(Qt::TextShowMnemonic, WithAllMarks(option.text));
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text).expandedTo(marked);
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    // The style adds its own tab padding around the measured text.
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
    // QRect::bottom is inclusive, hence the + 1.
    for (const QRect& rect : Layout(width)) height = std::max(height, rect.bottom() + 1);
    return height;
}

QSize TabRows::sizeHint() const {
    int width = 0;
    // The preferred width puts every tab in one row.
    for (int i = 0; i < Count(); ++i) width += TabSize(i).width();
    return {width, heightForWidth(width)};
}

QSize TabRows::minimumSizeHint() const {
    int width = 0;
    // The minimum is the widest tab, which leaves at worst one tab per row.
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
    // updateGeometry makes the parent layout ask heightForWidth again when the row count changes.
    updateGeometry();
    update();
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    captions_ = Captions();
    // The cache follows the new width; Qt repaints a resized widget by itself.
    rects_ = Layout(width());
}

QRect TabRows::TabRect(int index) const {
    // An index of -1, as when there is no page, gives a null rectangle.
    return index >= 0 && static_cast<size_t>(index) < rects_.size() ? rects_[static_cast<size_t>(index)] : QRect();
}

QRect TabRows::AroundTab(int index) const {
    // The chosen tab is drawn a little larger than its place, over its neighbours' edges.
    constexpr int Overlap = 4;
    const QRect rect = TabRect(index);
    // A null rectangle stays null, so updating it repaints nothing.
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
    // A renamed page changes the captions, so the layout is refreshed before painting.
    if (captions_ != Captions()) Refresh();
    QStylePainter painter(this);
    const int current = pages_->currentIndex();
    // Recorded so that CurrentChanged can repaint this tab once it is no longer chosen.
    painted_ = current;
    for (int i = 0; i < Count(); ++i) {
        // Tabs outside the damaged region are skipped; the enlarged area is tested so the chosen
        // tab's overlap is redrawn as well.
        if (!event->region().intersects(AroundTab(i))) continue;
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = TabRect(i);
        option.text = pages_->tabText(i);
        // initFrom may set these states for the widget as a whole; they are cleared so that each
        // is set for one tab only.
        option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (i == current) option.state |= QStyle::State_Selected;
        if (i == current && hasFocus()) option.state |= QStyle::State_HasFocus;
        if (i == hovered_) option.state |= QStyle::State_MouseOver;
        // Row position comes from the neighbours' tops: a row holding a single tab is drawn as
        // OnlyOneTab.
        const bool rowStart = i == 0 || TabRect(i - 1).top() != option.rect.top();
        const bool rowEnd = i + 1 == Count() || TabRect(i + 1).top() != option.rect.top();
        option.position = rowStart && rowEnd ? QStyleOptionTab::OnlyOneTab
                          : rowStart         ? QStyleOptionTab::Beginning
                          : rowEnd           ? QStyleOptionTab::End
                                             : QStyleOptionTab::Middle;
        painter.drawControl(QStyle::CE_TabBarTab, option);
        if (i == current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The focus frame sits 3 pixels inside the current tab.
            focus.rect = option.rect.adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
}

void TabRows::keyPressEvent(QKeyEvent* event) {
    const int current = Current();
    int chosen = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: chosen = current - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: chosen = current + 1; break;
    case Qt::Key_Home: chosen = 0; break;
    case Qt::Key_End: chosen = Count() - 1; break;
    // Other keys go to the base class, so Tab still moves the focus on.
    default: QWidget::keyPressEvent(event); return;
    }
    Choose(chosen);
    event->accept();
}

void TabRows::focusInEvent(QFocusEvent* event) {
    // Focus in and out only change the current tab's focus frame, so only it is repainted.
    update(AroundTab(Current()));
    QWidget::focusInEvent(event);
}

void TabRows::focusOutEvent(QFocusEvent* event) {
    update(AroundTab(Current()));
    QWidget::focusOutEvent(event);
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    const int index = TabAt(event->position().toPoint());
    // The tab under the cursor is looked up for any button, but only the left one chooses.
    if (event->button() == Qt::LeftButton && index >= 0) Choose(index);
    QWidget::mousePressEvent(event);
}

void TabRows::mouseMoveEvent(QMouseEvent* event) {
    const int index = TabAt(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        // A repaint happens only when the hovered tab changes, not on every move.
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TabRows::leaveEvent(QEvent* event) {
    // Leaving the widget clears the hover, so no tab keeps its hover look.
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace ostrel
