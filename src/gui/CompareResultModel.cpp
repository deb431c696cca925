/*
 * Presents a vector of comparison rows, owned elsewhere, as a flat three-column table, and draws
 * the first column of property rows indented. Sync keeps shown_, the count of rows the view has
 * been told about, in step with the vector. rowCount and data read only rows below shown_. The
 * delegate reads IndentedRole through data to choose how it paints.
 */
#include "gui/CompareResultModel.h"

#include <QPainter>

#include "gui/QtText.h"

namespace ostrel {

// A new generation or a shorter vector means earlier rows may be gone, so the whole model is
// reset. Otherwise only the new tail is announced. Example: shown_ is 5, the vector holds 8 rows
// and the generation is unchanged, so rows 5 to 7 are inserted.
void CompareResultModel::Sync(int generation) {
    const int count = static_cast<int>(rows_.size());
    if (generation != generation_ || count < shown_) {
        beginResetModel();
        generation_ = generation;
        shown_ = count;
        endResetModel();
        return;
    }
    if (count == shown_) return;
    beginInsertRows({}, shown_, count - 1);
    shown_ = count;
    endInsertRows();
}

int CompareResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int CompareResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant CompareResultModel::data(const QModelIndex& index, int role) const {
    // Rows the vector already holds past shown_ are not yet announced to the view, so they read as
    // empty.
    if (!index.isValid() || index.row() >= shown_) return {};
    const CompareRow& row = rows_[static_cast<size_t>(index.row())];
    if (role == IndentedRole) return row.Indented();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case 0: return ToQt(row.Caption);
    case 1: return ToQt(row.File1);
    case 2: return ToQt(row.File2);
    }
    return {};
}

QVariant CompareResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[] = {"Property Info", "File1", "File2"};
    return section >= 0 && section < 3 ? QVariant(captions[section]) : QVariant();
}

void CompareIndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() != 0 || !index.data(CompareResultModel::IndentedRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The selection fills the whole cell; only the text moves in.
    if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
    QStyleOptionViewItem indented = option;
    indented.rect.adjust(Indent, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
}

}  // namespace ostrel
