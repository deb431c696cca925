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
// The chosen tab follows the page control whatever changed its page (also with its signals
// blocked). Each tab keeps room for the marks its caption may get ("=" around an imported table's,
// "*" behind a changed one's), so that the rows do not move when they come and go. Like a stock
// tab bar it takes the keyboard focus by Tab (the arrow keys, Home and End choose a page) and
// shows each tab to accessibility tools as a page tab named by its caption.
class TabRows : public QWidget {
    Q_OBJECT

public:
    TabRows(QTabWidget* pages, QWidget* parent);

    int Count() const;
    QString Caption(int index) const;
    int Current() const;
    void Choose(int index);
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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The tab rectangles for a width, row by row from the top.
    std::vector<QRect> Layout(int width) const;
    QSize TabSize(int index) const;
    // A tab's place with the room its chosen look takes beyond it.
    QRect AroundTab(int index) const;

    QStringList Captions() const;
    // The page became `current`: repaints the tabs that change look and tells accessibility tools.
    void CurrentChanged(int current);

    QTabWidget* pages_;
    QStringList captions_;  // as last laid out
    std::vector<QRect> rects_;
    int hovered_ = -1;
    int painted_ = -1;  // the chosen tab as last painted
};

}  // namespace ostrel
