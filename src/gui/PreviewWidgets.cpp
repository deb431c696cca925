/*
 * Turns engine pictures into Qt images and paints them in preview widgets. A PicturePreview holds
 * either an image or a text note: each setter clears the other and schedules a repaint, and the
 * paint puts the optional background first, then the image at the top left, then the note centred
 * over it. A SizeMark paints its whole rectangle in one colour, either as a fill or as an outline.
 */
#include "gui/PreviewWidgets.h"

#include <QPainter>
#include <cstring>

namespace ostrel {

QImage ToQImage(const Picture& picture) {
    // An empty picture gives a null QImage, which drawImage paints as nothing.
    if (picture.Width == 0 || picture.Height == 0) return QImage();
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    // Row y of Pixels starts at y * Width, and each row is copied through scanLine, so the copy
    // follows QImage's own row layout.
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(image.scanLine(y), picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.Width),
                    static_cast<size_t>(picture.Width) * sizeof(Argb));
    return image;
}

PicturePreview::PicturePreview(QWidget* parent, QSize size, QColor background)
    : QWidget(parent), background_(background) {
    // Without a background, unpainted pixels let the panel show through (child widgets fill none).
    resize(size);
}

void PicturePreview::SetPicture(const Picture& picture) {
    image_ = ToQImage(picture);
    note_.clear();
    update();
}

void PicturePreview::SetNote(const QString& note) {
    image_ = QImage();
    note_ = note;
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isValid()) painter.fillRect(rect(), background_);
    painter.drawImage(0, 0, image_);
    if (!note_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, note_);
    }
}

SizeMark::SizeMark(QWidget* parent, QColor colour, bool filled) : QWidget(parent), colour_(colour), filled_(filled) {}

void SizeMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (filled_) {
        painter.fillRect(rect(), colour_);
        return;
    }
    painter.setPen(colour_);
    painter.setBrush(Qt::NoBrush);
    // The rectangle shrinks by one on the right and bottom because a one-pixel pen on rect() would
    // put those two edges just outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace ostrel
