// HeadlessList: a list control in memory. It keeps the rows the procedure gave it, its column
// format (validated like any list's, a malformed one refused, and with the widths the user
// dragged), the highlighted line, its scroll bar and thumb, and the number of rows that fit it.
//
// That number is what the test script sets; until it does, it follows the control's described
// height at 10 dialog units a row, at least 1. The highlighted line is always 0 or a row.
#pragma once

#include <string>
#include <vector>

#include "runtime/list_peer.h"
#include "runtime/window_description.h"

namespace rt::headless {

class HeadlessList : public ListPeer {
public:
    explicit HeadlessList(const ControlDescription& described);

    // ListPeer.
    void setRows(const std::vector<Row>& rows) override;
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    int visibleRows() const override { return m_visibleRows; }
    int selectedLine() const override { return m_selectedLine; }
    void setSelectedLine(int line) override;
    std::string format() const override { return m_format; }
    bool setFormat(const std::string& format) override;
    void setScrollBarShown(bool shown) override;
    bool scrollBarShown() const override { return m_scrollBarShown; }
    int thumb() const override { return m_thumb; }
    void setThumb(int position) override;

    // The script: the list's height changes to fit this many rows (at least 1).
    void setVisibleRows(int rows);
    // The user drags the right edge of column 1..n to make it `width` dialog units wide;
    // refused for a column that is not there or not resizable ('M'), and for a width the
    // format cannot hold.
    bool resizeColumn(int column, int width);
    // Inspection.
    const std::vector<Row>& rows() const noexcept { return m_rows; }
    bool pageLoaded() const noexcept { return m_pageLoaded; }

private:
    static constexpr int kRowHeight = 10;  // dialog units

    std::vector<Row> m_rows;
    std::string m_format;
    bool m_pageLoaded;
    int m_visibleRows;
    int m_selectedLine = 0;
    bool m_scrollBarShown = false;
    int m_thumb = 0;
};

}  // namespace rt::headless
