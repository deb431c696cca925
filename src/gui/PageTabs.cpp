#include "gui/PageTabs.h"

#include <QPaintEvent>
#include <QScrollArea>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "gui/PageColumns.h"

namespace ostrel {

QRect PageTabs::CoveredByThePage() const {
    // Every repaint of a control on the page reaches here too, so the viewport is looked for only
    // when the shown page, or the unit page within it, has changed since.
    if (covering_ == nullptr || !covering_->isVisible() || coveringPage_ != currentIndex()) {
        covering_ = nullptr;
        coveringPage_ = currentIndex();
        QWidget* page = currentWidget();
        if (page == nullptr) return {};
        for (PageColumns* columns : page->findChildren<PageColumns*>()) {
            QWidget* viewport = columns->parentWidget();
            if (viewport != nullptr && viewport->isVisible()) {
                covering_ = viewport;
                break;
            }
        }
        if (covering_ == nullptr) return {};
    }
    return QRect(covering_->mapTo(this, QPoint(0, 0)), covering_->size());
}

void PageTabs::paintEvent(QPaintEvent* event) {
    if (documentMode()) {
        QTabWidget::paintEvent(event);
        return;
    }
    const QRegion around = event->region().subtracted(CoveredByThePage());
    if (around.isEmpty()) return;
    QStylePainter painter(this);
    painter.setClipRegion(around);
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

}  // namespace ostrel
