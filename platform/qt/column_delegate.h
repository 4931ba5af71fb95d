// ColumnDelegate: draws a list's cells as its column format asks: the text indented from the
// column's left edge, and a vertical line at the right edge of the columns marked '|'. Every
// row has the same height, so the rows that fit a list are known before it holds any.
#pragma once

#include <QStyledItemDelegate>
#include <vector>

namespace rt::qt {

struct ColumnLook {
    int indent = 0;  // pixels
    bool rightLine = false;
};

class ColumnDelegate : public QStyledItemDelegate {
public:
    explicit ColumnDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void setColumns(std::vector<ColumnLook> columns) { m_columns = std::move(columns); }
    bool rightLine(int column) const;
    void setRowHeight(int pixels) noexcept { m_rowHeight = pixels; }
    int rowHeight() const noexcept { return m_rowHeight; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<ColumnLook> m_columns;
    int m_rowHeight = 16;
};

}  // namespace rt::qt
