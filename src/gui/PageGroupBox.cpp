#include "gui/PageGroupBox.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace ostrel {

namespace {

// The widest rectangle around the centre of `image` whose pixels all equal the centre's, found along
// the centre's row and column and then checked pixel by pixel; empty when it is not one colour.
QRect UniformInside(const QImage& image, unsigned& colour) {
    if (image.width() < 3 || image.height() < 3) return {};
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    auto at = [&image](int x, int y) { return reinterpret_cast<const unsigned*>(image.constScanLine(y))[x]; };
    colour = at(cx, cy);
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && at(left - 1, cy) == colour) --left;
    while (right + 1 < image.width() && at(right + 1, cy) == colour) ++right;
    while (top > 0 && at(cx, top - 1) == colour) --top;
    while (bottom + 1 < image.height() && at(cx, bottom + 1) == colour) ++bottom;
    const QRect inside(QPoint(left, top), QPoint(right, bottom));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (at(x, y) != colour) return {};
    return inside;
}

}  // namespace

PageGroupBox::PageGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

// A new caption, font, style or palette arrives here (a caption changes the box's contents margins).
void PageGroupBox::changeEvent(QEvent* event) {
    learned_ = false;
    QGroupBox::changeEvent(event);
}

void PageGroupBox::resizeEvent(QResizeEvent* event) {
    learned_ = false;
    QGroupBox::resizeEvent(event);
}

void PageGroupBox::LearnInside() {
    learned_ = true;
    inside_ = {};
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1.0 || isCheckable()) return;
    QImage alone(size(), QImage::Format_ARGB32_Premultiplied);
    alone.fill(Qt::transparent);
    {
        // As the box's own painting does, into a picture of its own.
        QPainter painter(&alone);
        painter.setFont(font());
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
    unsigned colour = 0;
    const QRect inside = UniformInside(alone, colour);
    // The fill below goes through QColor, which is not premultiplied: keep only colours that come
    // back the same, so that the fill blends exactly what the style's drawing blends.
    if (inside.isEmpty() || qPremultiply(qUnpremultiply(colour)) != colour) return;
    inside_ = inside;
    insideColour_ = colour;
}

void PageGroupBox::paintEvent(QPaintEvent* event) {
    const QRegion& region = event->region();
    if (region.boundingRect() == rect()) {
        QGroupBox::paintEvent(event);
        return;
    }
    if (!learned_) LearnInside();
    if (inside_.isEmpty() || !inside_.contains(region.boundingRect())) {
        QGroupBox::paintEvent(event);
        return;
    }
    ++insideFills_;
    if (qAlpha(insideColour_) == 0) return;
    QPainter painter(this);
    const QColor colour = QColor::fromRgba(qUnpremultiply(insideColour_));
    for (const QRect& part : region) painter.fillRect(part, colour);
}

}  // namespace ostrel
