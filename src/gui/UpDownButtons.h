#pragma once
#include <QWidget>

class QToolButton;

namespace ostrel {

// A pair of small up and down arrow buttons beside an edit box. A click reports its direction;
// the position is kept within the range for the pages that show it.
class UpDownButtons : public QWidget {
    Q_OBJECT

public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    // +1 for the up button, -1 for the down button.
    void Stepped(int direction);

private:
    void Step(int direction);

    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 32767;
    int position_ = 0;
};

}  // namespace ostrel
