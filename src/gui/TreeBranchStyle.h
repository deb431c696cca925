#pragma once
#include <QProxyStyle>

namespace ostrel {

// The branches of the entry trees, drawn to be seen on their black background: dotted grey lines
// and a light box with "+" or "-" beside every node that has children (the platform's own marks
// are dark and vanish on black).
class TreeBranchStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    // The colours, for whoever checks what the tree shows.
    static QColor MarkColour();
    static QColor LineColour();
};

}  // namespace ostrel
