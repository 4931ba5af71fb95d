// Painting list cells with indents and column lines.
#include "platform/qt/column_delegate.h"

#include <QPainter>

namespace rt::qt {

// A column outside the format has no line, so an index with more columns than looks never reads
// past the vector.
bool ColumnDelegate::rightLine(int column) const {
    return column >= 0 && column < static_cast<int>(m_columns.size()) &&
           m_columns[column].rightLine;
}

void ColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const int column = index.column();
    const bool known = column >= 0 && column < static_cast<int>(m_columns.size());
    QStyleOptionViewItem indented = option;
    // Only the copy is moved: option.rect stays whole, so the line below still falls at the cell's
    // true right edge.
    if (known) indented.rect.adjust(m_columns[column].indent, 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
    if (!rightLine(column)) return;
    // The view paints its other cells with the same painter, so the pen must be put back.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

QSize ColumnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Contents and font affect the width alone.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

}  // namespace rt::qt
