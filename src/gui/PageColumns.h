#pragma once
#include <QWidget>
#include <vector>

class QScrollArea;

namespace ostrel {

// The group boxes of an editor page, in the columns its map gives them. When the page is too narrow
// for the columns side by side, they stand one below the other, so that a small window scrolls
// only up and down. Room beyond what the columns need goes to the columns that hold lists.
class PageColumns : public QWidget {
    Q_OBJECT

public:
    explicit PageColumns(QScrollArea* scroll);

    void AddGroup(QWidget* group, int column);
    // Lays the groups out for the scroll area's present width.
    void Arrange();
    bool SideBySide() const { return sideBySide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QWidget* Group;
        int Column;
    };
    QSize SizeSideBySide() const;
    void Rebuild(bool sideBySide);

    QScrollArea* scroll_;
    std::vector<Placed> groups_;
    bool sideBySide_ = false;
    bool built_ = false;
};

}  // namespace ostrel
