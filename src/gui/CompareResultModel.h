#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

#include "tools/Compare.h"

namespace ostrel {

// The rows of a comparison for the result list: "Property Info", "File1", "File2". It reads the
// rows where they are kept, so a list of many thousand rows costs nothing until it is drawn.
class CompareResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CompareResultModel(const std::vector<CompareRow>& rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows) {}

    // Brings the list up to the rows: the rows added since the last call are inserted; after the
    // rows were started afresh (`generation` changed) the whole list is reset.
    void Sync(int generation);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Set on property rows, which are drawn indented.
    static constexpr int IndentedRole = Qt::UserRole + 1;

private:
    const std::vector<CompareRow>& rows_;
    int shown_ = 0;
    int generation_ = -1;
};

// Draws the first column of property rows 10 pixels in.
class CompareIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static constexpr int Indent = 10;
};

}  // namespace ostrel
