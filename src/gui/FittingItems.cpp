/*
 * Installs on a list view a delegate that caps each item's width hint at the viewport's width.
 * With right eliding on and no horizontal scroll bar, long texts are cut short with an ellipsis.
 */
#include "gui/FittingItems.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <algorithm>

namespace ostrel {

namespace {

class FittingDelegate : public QStyledItemDelegate {
public:
    explicit FittingDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The viewport width is read on each layout pass, so the cap follows the list's size.
        size.setWidth(std::min(size.width(), list_->viewport()->width()));
        return size;
    }

private:
    QListView* list_;
};

}  // namespace

void FitItemsToWidth(QListView* list) {
    list->setItemDelegate(new FittingDelegate(list));
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);  // the items are laid out again as the list's width changes
}

}  // namespace ostrel
