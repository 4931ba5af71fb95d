// ListPage: the view's reading pass, filling the page from its edge rows, scrolling, rebuilding
// it around a record, sort orders with their range values, the thumb's step table, and the
// highlighted record read again.
#include "browse/list_page.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/data_files.h"
#include "base/notices.h"
#include "base/record_field.h"
#include "base/text_field.h"
#include "base/wait_cursor.h"
#include "runtime/list_peer.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "text/ascii.h"

namespace browse {

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

ListPage::ListPage(rt::ThreadContext& context, const BrowseLayout& layout)
    : m_context(context), m_layout(layout), m_orders(m_layout.orders.size()) {}

void ListPage::attach(rt::Window& window) {
    for (std::size_t i = 0; i < m_orders.size(); ++i)
        if (const std::optional<Range>& range = m_layout.orders[i].range)
            m_names.bind(range->name, m_orders[i].value);
    for (const app::DataFile other : m_layout.otherFiles)
        m_names.bindRecord(app::dataFiles(m_context).declaration(other),
                           app::table(m_context, other).buffer());
    m_view.emplace(app::table(m_context, m_layout.file),
                   app::dataFiles(m_context).declaration(m_layout.file), m_names.scope());
    m_window = &window;
}

void ListPage::detach() {
    m_names.clear();
    m_view.reset();
    m_window = nullptr;
}

rt::ListPeer& ListPage::list() {
    return m_window->list(m_layout.list);
}

int ListPage::visibleRows() {
    return std::max(1, list().visibleRows());
}

bool ListPage::full() {
    return static_cast<int>(m_rows.size()) == visibleRows();
}

void ListPage::readFailed(std::int32_t error) {
    m_notices.push_back({app::notice::RecordRetrieval, error});
    stop();
    m_window->post(rt::EventKind::CloseWindow);
}

// The range field of the buffer takes the current order's range value, so that reading by
// key values stays inside the range.
void ListPage::primeRange() {
    if (const std::optional<Range>& range = order().range)
        app::textField(m_context, m_layout.file, range->field).set(orderState().value);
}

std::string ListPage::rangeSource(const Range& range) {
    return app::textField(m_context, range.follows->file, range.follows->field).value();
}

std::optional<ListPage::Notice> ListPage::takeNotice() {
    if (m_notices.empty()) return std::nullopt;
    const Notice notice = m_notices.front();
    m_notices.erase(m_notices.begin());
    return notice;
}

void ListPage::queueNewSelection() {
    if (m_selectionPending || m_stopped) return;
    m_selectionPending = true;
    m_window->post(rt::EventKind::NewSelection, m_layout.list);
}

void ListPage::closeView() {
    m_view->close();
}

void ListPage::openView() {
    if (m_view->errorCode() != vtx::kOk)
        m_notices.push_back({app::notice::ViewOpen, m_view->errorCode()});
    if (const vtx::ErrorCode error = m_view->open(); error != vtx::kOk)
        m_notices.push_back({app::notice::ViewOpen, error});
}

// An order whose range is its key's leading field reads the range's records only, so that a
// page near either end of one user's entries never walks the other users' (the filter would
// skip them one by one).
void ListPage::limitToRange() {
    const std::optional<Range>& range = order().range;
    const vtx::Declaration& declaration = app::dataFiles(m_context).declaration(m_layout.file);
    if (!range || declaration.keys.at(order().key).components.front().field != range->field) return;
    app::TextField field = app::textField(m_context, m_layout.file, range->field);
    const std::string record = field.value();
    field.set(orderState().value);
    std::ignore = m_view->limitToLeadingFields(1);  // an error stays the view's for open()
    field.set(record);
}

void ListPage::resetView() {
    m_view->close();
    primeRange();
    // The view keeps an order's or a filter's error and openView() reports it.
    std::ignore = m_view->orderFromStart(order().key);
    limitToRange();
    m_pageKey = order().key;
    std::ignore = m_view->setFilter(order().filter);
    openView();
}

// Reads up to `rows` records into the page and answers how many could not be read. With rows
// on the page the view first goes back to the edge row of that direction, so that reading
// goes on from there whatever the view read meanwhile.
int ListPage::fillPage(int rows, Direction direction, bool addRows) {
    if (m_stopped) return rows;
    const bool forward = direction == Direction::Forward;
    // The view stands on a record after the edge row that the page does not hold yet.
    bool onNextRecord = false;
    if (!m_rows.empty()) {
        // Reading on from anywhere but the edge row would add rows out of place.
        const std::string edge = forward ? m_rows.back().position : m_rows.front().position;
        if (m_view->resetToPosition(edge) != vtx::kOk) return rows;
        const vtx::ErrorCode error = m_view->next();
        if (error == vtx::kRecordNotAvailable) {
            restoreRangeValues();
        } else if (error != vtx::kOk) {
            readFailed(error);
            return rows;
        } else if (m_view->position() != edge) {
            // Another program removed the edge row, which leaves the page. The record read is
            // the one after it: the first to add going forward, and going backward the new edge
            // row, or the first to add when the page held only the removed one.
            if (forward) {
                m_rows.pop_back();
            } else {
                m_rows.erase(m_rows.begin());
            }
            onNextRecord = forward || m_rows.empty();
        }
    }
    const int visible = visibleRows();
    while (rows > 0) {
        const vtx::ErrorCode error = std::exchange(onNextRecord, false) ? vtx::kOk
                                     : forward                          ? m_view->next()
                                                                        : m_view->previous();
        if (error == vtx::kRecordNotAvailable) {
            restoreRangeValues();
            break;
        }
        if (error != vtx::kOk) {
            readFailed(error);
            return rows;
        }
        if (addRows) {
            while (static_cast<int>(m_rows.size()) >= visible) {
                if (forward)
                    m_rows.erase(m_rows.begin());
                else
                    m_rows.pop_back();
            }
            if (forward)
                m_rows.push_back(recordToRow());
            else
                m_rows.insert(m_rows.begin(), recordToRow());
        }
        --rows;
    }
    return rows;
}

void ListPage::rebuildPage(Refresh mode) {
    if (m_stopped) return;
    app::WaitCursor waiting(m_context);
    std::string highlight;
    if (mode == Refresh::AtViewRecord) {
        highlight = m_view->position();
        // A position the view cannot go back to starts the page afresh.
        if (m_view->resetToPosition(highlight) != vtx::kOk) resetView();
    } else if (!m_rows.empty()) {
        const int row = std::clamp(m_currentRow, 1, static_cast<int>(m_rows.size()));
        highlight = m_rows[row - 1].position;
        if (m_view->resetToPosition(m_rows.front().position) != vtx::kOk) resetView();
    } else {
        resetView();
    }
    m_rows.clear();
    const Direction first = mode == Refresh::FromLast ? Direction::Backward : Direction::Forward;
    const Direction other = first == Direction::Forward ? Direction::Backward : Direction::Forward;
    // Near the end of the view the page is topped up from the other side.
    const int wanted = fillPage(visibleRows(), first);
    if (!blank(highlight) && wanted > 0) {
        if (m_rows.empty()) resetView();
        fillPage(wanted, other);
    }
    if (m_stopped) return;
    if (m_rows.empty()) {
        app::clearRecord(m_context, m_layout.file);
        m_currentRow = 0;
    } else {
        const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const PageRow& row) {
            return !blank(highlight) && row.position == highlight;
        });
        if (found != m_rows.end())
            m_currentRow = static_cast<int>(found - m_rows.begin()) + 1;
        else if (!blank(highlight) || mode == Refresh::FromLast)
            m_currentRow = static_cast<int>(m_rows.size());
        else
            m_currentRow = 1;
        rowToRecord();
    }
    for (int button : {m_layout.change, m_layout.remove})
        if (button != 0) m_window->enable(button, !m_rows.empty());
    showPage();
}

void ListPage::resetToKey(Reset mode) {
    if (m_stopped) return;
    m_view->close();
    if (mode == Reset::OnKeyValues) {
        primeRange();
        // The view keeps an order's or a filter's error and openView() reports it.
        std::ignore = m_view->orderFromKeyValues(order().key);
    } else {
        std::ignore = m_view->orderFromBufferRecord(order().key);
    }
    limitToRange();
    m_pageKey = order().key;
    std::ignore = m_view->setFilter(order().filter);
    openView();
    m_rows.clear();
    // Probe for one record at or after the position; the page starts there if there is one.
    const int unread = fillPage(1, Direction::Forward, false);
    rebuildPage(unread == 0 ? Refresh::AtViewRecord : Refresh::FromLast);
    queueNewSelection();
}

bool ListPage::scroll(rt::EventKind kind) {
    if (m_rows.empty()) return false;
    const int visible = visibleRows();
    switch (kind) {
        case rt::EventKind::ScrollUp:
            if (m_currentRow > 1)
                --m_currentRow;
            else
                fillPage(1, Direction::Backward);
            break;
        case rt::EventKind::ScrollDown:
            if (m_currentRow < static_cast<int>(m_rows.size()))
                ++m_currentRow;
            else
                fillPage(1, Direction::Forward);
            break;
        case rt::EventKind::PageUp:
            m_currentRow = std::max(1, m_currentRow - fillPage(visible, Direction::Backward));
            break;
        case rt::EventKind::PageDown: {
            const int unread = fillPage(visible, Direction::Forward);
            m_currentRow = std::min(static_cast<int>(m_rows.size()), m_currentRow + unread);
            break;
        }
        default: {
            const bool top = kind == rt::EventKind::ScrollTop;
            m_rows.clear();
            resetView();
            fillPage(visible, top ? Direction::Forward : Direction::Backward);
            m_currentRow = top ? std::min(1, static_cast<int>(m_rows.size()))
                               : static_cast<int>(m_rows.size());
            break;
        }
    }
    if (m_stopped) return true;
    if (m_rows.empty()) app::clearRecord(m_context, m_layout.file);
    showPage();
    queueNewSelection();
    return true;
}

void ListPage::locate(const std::string& value) {
    app::setFieldText(m_context, m_layout.file, order().stepField, value);
    if (order().locatorBlanks)
        app::setFieldText(m_context, m_layout.file, *order().locatorBlanks, "");
    resetToKey(Reset::OnKeyValues);
}

void ListPage::startAtBufferRecord() {
    resetToKey(Reset::OnBufferRecord);
}

void ListPage::rebuildAroundHighlight() {
    rebuildPage(Refresh::KeepHighlight);
}

void ListPage::dropHighlightedRow() {
    m_rows.erase(m_rows.begin() + (m_currentRow - 1));
    rebuildPage(Refresh::KeepHighlight);
}

void ListPage::checkSortOrder(int sortOrder, bool force, bool fromBufferRecord) {
    const int previousOrder = m_order;
    bool resetRequired = false;
    m_order = std::clamp(sortOrder, 1, static_cast<int>(m_layout.orders.size()));
    const bool changed = m_order != previousOrder;
    OrderState& state = orderState();
    const std::optional<Range>& range = order().range;
    // Taken from the page, not the buffer: the buffer may hold what another window typed.
    if (range && changed && !range->follows) state.value = highlightedRange();
    // A list that follows another file's field starts again from its first record whenever
    // that field has changed since it was last applied, also when its order is chosen again.
    if (range && range->follows)
        resetRequired = state.used && state.applied != rangeSource(*range);
    else if (range && !changed)
        resetRequired = state.value != state.applied;
    if (!changed && !resetRequired && !force) {
        if (!m_rows.empty()) rowToRecord();
        return;
    }
    if (range) {
        if (range->follows) state.value = rangeSource(*range);
        state.applied = state.value;
        state.used = true;
    }
    // The highlighted record as it is now; when it has gone, its key values as the row holds
    // them, so that the page is rebuilt where it was.
    if (!m_rows.empty() && !getHighlighted()) rowToRecord();
    resetView();
    const bool fromFirst = previousOrder == 0 ? !fromBufferRecord : resetRequired;
    if (fromFirst) {
        m_rows.clear();
        rebuildPage(Refresh::FromFirst);
        queueNewSelection();
    } else {
        resetToKey(Reset::OnKeyValues);
    }
    buildStepTable();
    if (!m_rows.empty()) rowToRecord();
}

void ListPage::buildStepTable() {
    if (m_stopped) return;
    // The step field of the view's last record, then of its first.
    std::string ends[2];
    for (const Direction direction : {Direction::Backward, Direction::Forward}) {
        resetView();
        const bool last = direction == Direction::Backward;
        const vtx::ErrorCode error = last ? m_view->previous() : m_view->next();
        if (error == vtx::kRecordNotAvailable) {
            restoreRangeValues();
            return;
        }
        if (error != vtx::kOk) {
            readFailed(error);
            return;
        }
        ends[last ? 1 : 0] = app::fieldText(m_context, m_layout.file, order().stepField);
    }
    std::array<std::string, kThumbSteps>& steps = orderState().steps;
    if (app::isNumberField(m_context, m_layout.file, order().stepField)) {
        // Each step is stored as the field would hold it: a whole number.
        const std::array<double, kThumbSteps> numbers =
            numberSteps(std::stod(ends[0]), std::stod(ends[1]));
        for (int i = 0; i < kThumbSteps; ++i)
            steps[i] = std::to_string(std::llround(numbers[i]));
        return;
    }
    const vtx::Declaration& declaration = app::dataFiles(m_context).declaration(m_layout.file);
    const std::size_t width = declaration.fields.at(order().stepField + 1).elementSize;
    steps = textSteps(ends[0], ends[1], width);
}

// Only the current order's value: another order's may since have been changed on purpose
// (a user picked while the URL tab shows). A value that follows another file's field is left
// to follow it: that field is the list's user as the file has it now (renamed, say), which
// the next check picks up.
void ListPage::restoreRangeValues() {
    const std::optional<Range>& range = order().range;
    OrderState& state = orderState();
    if (range && !range->follows && state.used) state.value = state.applied;
}

const PageRow* ListPage::shownRow() {
    if (m_rows.empty()) return nullptr;
    const int line = list().selectedLine();
    const int row = line >= 1 && line <= static_cast<int>(m_rows.size()) ? line : m_currentRow;
    return &m_rows[row - 1];
}

std::string ListPage::highlightedRange() {
    const PageRow* row = shownRow();
    return row ? row->range : std::string();
}

bool ListPage::followSelection() {
    const int line = list().selectedLine();
    const bool moved = line >= 1 && line <= static_cast<int>(m_rows.size()) && line != m_currentRow;
    if (moved) m_currentRow = line;
    rowToRecord();
    return moved;
}

// The row's position carries the record number and its key value as the page read it: the
// record read back by its number is the row's record only when its key still gives the same
// position.
bool ListPage::getHighlighted() {
    if (m_rows.empty()) return false;
    const int line = list().selectedLine();
    if (line >= 1 && line <= static_cast<int>(m_rows.size())) m_currentRow = line;
    const PageRow& row = m_rows[m_currentRow - 1];
    if (m_view->watchAndReread(row.position) != vtx::kOk) return false;
    std::string position;
    if (app::table(m_context, m_layout.file).keyPosition(m_pageKey, position) != vtx::kOk)
        return false;
    if (position.size() < rt::kViewPositionSize) position.resize(rt::kViewPositionSize, ' ');
    return position == row.position;
}

void ListPage::blankRecordInRange() {
    app::clearRecord(m_context, m_layout.file);
    if (const std::optional<Range>& range = order().range)
        app::textField(m_context, m_layout.file, range->field).set(orderState().applied);
}

void ListPage::rowToRecord() {
    assert(m_currentRow >= 1 && m_currentRow <= static_cast<int>(m_rows.size()));
    const PageRow& row = m_rows[m_currentRow - 1];
    vtx::Row& buffer = app::table(m_context, m_layout.file).buffer();
    for (std::size_t i = 0; i < m_layout.columns.size(); ++i) {
        const Column& column = m_layout.columns[i];
        if (column.memo)
            buffer.memos.at(column.number) = row.columns[i];
        else
            app::setFieldText(m_context, m_layout.file, column.number, row.columns[i]);
    }
    if (const std::optional<Range>& range = order().range)
        app::textField(m_context, m_layout.file, range->field).set(row.range);
}

PageRow ListPage::recordToRow() {
    PageRow row;
    const vtx::Row& buffer = app::table(m_context, m_layout.file).buffer();
    for (const Column& column : m_layout.columns)
        row.columns.push_back(column.memo
                                  ? buffer.memos.at(column.number)
                                  : app::fieldText(m_context, m_layout.file, column.number));
    if (const std::optional<Range>& range = order().range)
        row.range = app::textField(m_context, m_layout.file, range->field).value();
    row.position = m_view->position();
    return row;
}

// The list shows the page: the shown columns of each row (a memo without the blanks that pad
// it in the file), the current row highlighted.
void ListPage::showPage() {
    std::vector<rt::ListPeer::Row> rows;
    for (const PageRow& page : m_rows) {
        rt::ListPeer::Row& shown = rows.emplace_back();
        for (std::size_t i = 0; i < m_layout.columns.size(); ++i) {
            const Column& column = m_layout.columns[i];
            if (!column.shown) continue;
            const std::string& value = page.columns[i];
            shown.emplace_back(column.memo ? txt::trimmedRight(value) : value);
        }
    }
    list().setRows(rows);
    list().setSelectedLine(m_currentRow);
}

}  // namespace browse
