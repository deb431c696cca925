#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include "archives/Picture.h"

namespace ostrel {

// A picture of the previews as Qt shows it.
QImage ToQImage(const Picture& picture);

// A preview picture: its pixels over a background (none: what lies under it shows through where
// the picture is unpainted).
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    PicturePreview(QWidget* parent, QSize size, QColor background = QColor());

    // A new picture; it takes the place of any note.
    void SetPicture(const Picture& picture);
    // A text in place of a picture, wrapped to the preview's width.
    void SetNote(const QString& note);
    const QImage& Image() const { return image_; }
    const QString& Note() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QString note_;
    QColor background_;
};

// The unit's size box (a one-pixel outline, no fill) or its reference point (filled).
class SizeMark : public QWidget {
    Q_OBJECT

public:
    SizeMark(QWidget* parent, QColor colour, bool filled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    bool filled_;
};

}  // namespace ostrel
