#pragma once
#include <QGroupBox>
#include <QRect>

namespace ostrel {

// A group box of an editor page. When an entry is shown, the controls whose values changed repaint,
// and the box under each of them repaints with it. The style draws the box's frame and caption
// clipped to those small areas, which costs about as much as drawing the whole box; yet where they
// lie in the box's plain inside, all the style puts there is one colour. So the box learns, once per
// size and look, which rectangle of its inside the style fills with one colour and which colour, and
// a repaint that lies wholly in that rectangle is filled with it. Anything else, or a style whose
// inside is not one colour, is drawn by the style as usual; the pixels are the same either way.
class PageGroupBox : public QGroupBox {
public:
    PageGroupBox(const QString& title, QWidget* parent);

    // How many repaints were filled with the inside's colour instead of drawn by the style.
    int InsideFills() const { return insideFills_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The plain inside as the style draws it now: the box drawn alone into a picture, then measured.
    void LearnInside();

    bool learned_ = false;
    QRect inside_;            // empty when the style's inside is not one colour
    unsigned insideColour_ = 0;  // premultiplied ARGB, as the style blends it
    int insideFills_ = 0;
};

}  // namespace ostrel
