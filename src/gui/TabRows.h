#pragma once
#include <QStringList>
#include <QWidget>
#include <vector>

class QTabWidget;

namespace ostrel {

// The tabs of a page control in as many rows as its width needs, so that every caption stays
// visible however narrow the window (Qt's own tab bar keeps one row behind scroll arrows). It stands
// in for the page control's hidden tab bar: a click makes a page current through the page control,
// whose change signal then runs as for any page change; the tab under the mouse is hot-tracked.
class TabRows : public QWidget {
    Q_OBJECT

public:
    TabRows(QTabWidget* pages, QWidget* parent);

    int Count() const;
    // Where tab `index` stands at the present width; an empty rectangle for none.
    QRect TabRect(int index) const;
    int RowCount() const;
    int TabAt(const QPoint& point) const;
    // Lays the tabs out again after a caption changed. A repaint notices a changed caption too, but
    // only a call makes the bar grow or shrink at once.
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tab rectangles for a width, row by row from the top.
    std::vector<QRect> Layout(int width) const;
    QSize TabSize(int index) const;
    // A tab's place with the room its chosen look takes beyond it.
    QRect AroundTab(int index) const;

    QStringList Captions() const;

    QTabWidget* pages_;
    QStringList captions_;  // as last laid out
    std::vector<QRect> rects_;
    int hovered_ = -1;
    int painted_ = -1;  // the chosen tab as last painted
};

}  // namespace ostrel
