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
