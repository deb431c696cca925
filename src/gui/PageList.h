#pragma once
#include <QComboBox>

namespace ostrel {

// A drop-down list of the editor pages (the wheel passes over it, see WheelGuard). A name
// too long for the box ends in "..." rather than being cut where it reads as another name, and the
// popup opens as wide as the longest item.
class PageList : public QComboBox {
    Q_OBJECT

public:
    explicit PageList(QWidget* parent = nullptr);

    void showPopup() override;
    // As wide as minimumContentsLength characters, whatever the items: the size the combo box's
    // AdjustToMinimumContentsLengthWithIcon gives, without that policy, whose every change builds
    // the popup at once.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width the popup opens with: the box's, or the longest item's with room for the scroll bar.
    int PopupWidth() const;
    // The text the closed box shows: the chosen item, or when it is too long for the box its number
    // and the start of its name ("[0] Gauss Rifl...").
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ostrel
