#pragma once
#include <QPointer>
#include <QTabWidget>

namespace ostrel {

// The tab widget that holds the editor pages. Its pane lies under the shown page, whose scrolled
// part paints its own background over all of it; the style's pane is drawn only around that part,
// so that a page switch does not fill the whole pane first. The pixels are the same.
class PageTabs : public QTabWidget {
public:
    explicit PageTabs(QWidget* parent) : QTabWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the shown page's scroll area shows the page, in this widget's coordinates; empty when
    // the shown page has none.
    QRect CoveredByThePage() const;

    mutable QPointer<QWidget> covering_;  // the viewport found last
    mutable int coveringPage_ = -1;       // the page it was found on
};

}  // namespace ostrel
