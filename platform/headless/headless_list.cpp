// The list's rows, highlight, format and scroll bar in memory.
#include "platform/headless/headless_list.h"

#include <algorithm>

#include "runtime/column_format.h"

namespace rt::headless {

HeadlessList::HeadlessList(const ControlDescription& described)
    : m_pageLoaded(described.pageLoaded),
      m_visibleRows(std::max(1, described.height / kRowHeight)) {
    setFormat(described.format);
}

void HeadlessList::setRows(const std::vector<Row>& rows) {
    const int line = m_selectedLine;
    m_rows = rows;
    setSelectedLine(std::min(line, rowCount()));
}

void HeadlessList::setSelectedLine(int line) {
    m_selectedLine = line >= 1 && line <= rowCount() ? line : 0;
}

bool HeadlessList::setFormat(const std::string& format) {
    if (!parseColumnFormat(format).ok()) return false;
    m_format = format;
    return true;
}

bool HeadlessList::resizeColumn(int column, int width) {
    ParseResult<std::vector<ListColumn>> parsed = parseColumnFormat(m_format);
    if (!parsed.ok() || column < 1 || column > static_cast<int>(parsed.value().size()))
        return false;
    std::vector<ListColumn> columns = parsed.value();
    ListColumn& dragged = columns[column - 1];
    if (!dragged.resizable || width < 1) return false;
    dragged.width = width;
    return setFormat(formatColumnFormat(columns));
}

void HeadlessList::setScrollBarShown(bool shown) {
    if (m_pageLoaded) m_scrollBarShown = shown;
}

void HeadlessList::setThumb(int position) {
    m_thumb = std::clamp(position, 0, 100);
}

void HeadlessList::setVisibleRows(int rows) {
    m_visibleRows = std::max(1, rows);
}

}  // namespace rt::headless
