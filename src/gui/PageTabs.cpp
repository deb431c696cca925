#include "gui/PageTabs.h"

#include <QPaintEvent>
#include <QScrollArea>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "gui/PageColumns.h"

namespace ostrel {

QRect PageTabs::CoveredByThePage() const {
    QWidget* page = currentWidget();
    if (page == nullptr) return {};
    for (const PageColumns* columns : page->findChildren<PageColumns*>()) {
        const QWidget* viewport = columns->parentWidget();
        if (viewport == nullptr || !viewport->isVisible()) continue;
        return QRect(viewport->mapTo(this, QPoint(0, 0)), viewport->size());
    }
    return {};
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
