/*
 * Draws the branch marks of tree views itself and passes every other primitive on to the wrapped
 * style unchanged. For each branch cell it draws dotted connecting lines from the cell's centre,
 * then a light square with a minus, or a plus for a closed node, over any node with children. Both
 * colours come from the two static functions.
 */
#include "gui/TreeBranchStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace ostrel {

QColor TreeBranchStyle::MarkColour() { return {224, 224, 224}; }
QColor TreeBranchStyle::LineColour() { return {128, 128, 128}; }

void TreeBranchStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element != PE_IndicatorBranch) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect area = option->rect;
    const QPoint centre = area.center();
    // The save and restore keep this pen and brush from reaching whatever the style draws next.
    painter->save();
    painter->setPen(QPen(LineColour(), 1, Qt::DotLine));
    // The line to this node, and on down to its next sibling.
    if (option->state & State_Item) painter->drawLine(centre, QPoint(area.right(), centre.y()));
    // A following sibling needs the line through the whole cell; a last child stops at the centre,
    // giving an L.
    if (option->state & State_Sibling)
        painter->drawLine(QPoint(centre.x(), area.top()), QPoint(centre.x(), area.bottom()));
    else if (option->state & State_Item)
        painter->drawLine(QPoint(centre.x(), area.top()), centre);

    if (option->state & State_Children) {
        constexpr int Half = 4;
        // With Half 4 and centre (10,10), the box covers x 6 to 13; the minus then runs from x 8
        // to 11, and a closed node adds the upright from y 8 to 11, making a plus.
        const QRect box(centre.x() - Half, centre.y() - Half, 2 * Half, 2 * Half);
        painter->setPen(QPen(MarkColour(), 1));
        painter->setBrush(Qt::black);
        painter->drawRect(box);
        painter->drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
        if (!(option->state & State_Open)) painter->drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
    }
    painter->restore();
}

}  // namespace ostrel
