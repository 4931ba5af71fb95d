// ListControl: the multi-column list box, the ListPeer of a list field. Columns and headers
// come from a column format string; rows are Windows-1252 texts shown through the columns'
// pictures.
//
// In page-loaded mode the list holds only the page of rows the procedure gives it and never
// scrolls by itself: its own vertical scroll bar (range 0-100, the thumb set by the procedure)
// and the keys that would move past the page's edges (Up on the first row, Down on the last,
// PgUp, PgDn, Ctrl+Home, Ctrl+End, the wheel) are reported as scroll events instead.
// Invariant: in that mode the scroll bar's value is always the thumb the procedure set.
#pragma once

#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/column_delegate.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/picture_text.h"
#include "runtime/column_format.h"
#include "runtime/event.h"
#include "runtime/list_peer.h"

namespace rt::qt {

class ListControl : public QWidget, public ListPeer {
public:
    ListControl(const DialogUnits& units, bool pageLoaded, QWidget* parent);

    // ListPeer.
    bool setFormat(const std::string& format) override;
    std::string format() const override;
    void setRows(const std::vector<Row>& rows) override;
    int rowCount() const override;
    int selectedLine() const override;
    void setSelectedLine(int line) override;
    int visibleRows() const override;
    void setScrollBarShown(bool shown) override;
    bool scrollBarShown() const override;
    void setThumb(int position) override;
    int thumb() const override { return m_scrollBar->value(); }

    bool pageLoaded() const noexcept { return m_pageLoaded; }
    // The line of the row under a point of the screen; 0 when no row is there.
    int lineAt(QPoint global) const;

    QTreeWidget& view() noexcept { return *m_view; }
    QScrollBar& scrollBar() noexcept { return *m_scrollBar; }

    // Called for scroll events (page-loaded mode), when the user moves the highlight, and
    // when the user double-clicks a row.
    std::function<void(EventKind)> onScroll;
    std::function<void()> onHighlight;
    std::function<void()> onDoubleClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowHeight() const;
    void scrollAction(int action);
    // The key's scroll event in page-loaded mode, or None when the list handles it.
    EventKind scrollEventOf(const QKeyEvent& key) const;

    DialogUnits m_units;
    bool m_pageLoaded;
    std::string m_format;
    std::vector<ListColumn> m_columns;  // as the format string set them
    std::vector<PictureText> m_pictures;
    std::vector<Qt::Alignment> m_alignments;
    QTreeWidget* m_view;
    QScrollBar* m_scrollBar;
    ColumnDelegate* m_delegate;
    int m_thumb = 0;
    bool m_settingRows = false;
};

}  // namespace rt::qt
