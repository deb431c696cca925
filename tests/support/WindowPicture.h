#pragma once
// Two pictures of a shown window, for tests that check a repaint against a fresh drawing: what
// the window shows now, which is what its last repaints left in its backing store, and the window
// drawn anew as a whole.
#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace ostrel::test {

// A null picture on a platform whose backing store is not an image.
inline QImage Shown(QWidget& window) {
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    if (image == nullptr) return {};
    return image->copy(window.rect()).convertToFormat(QImage::Format_ARGB32);
}

inline QImage DrawnWhole(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace ostrel::test
