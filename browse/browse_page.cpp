// The page routines of the browse engine: the view's reading pass, filling the page from its
// edge rows, rebuilding it around a record, sort orders with their range values, and the
// thumb's step table.
//
// Invariants: the page never holds more rows than the list shows when it is filled; every
// row's position is one the view handed out under m_pageKey; the current row is 0 exactly
// when the page is empty.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>

#include "base/data_files.h"
#include "base/notices.h"
#include "base/record_field.h"
#include "base/text_field.h"
#include "base/wait_cursor.h"
#include "browse/browse_engine.h"
#include "runtime/list_peer.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/view.h"
#include "runtime/window.h"
#include "runtime/window_system.h"
#include "text/ascii.h"

namespace browse {

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

rt::ListPeer& BrowseEngine::list() {
    return m_window->list(m_layout.list);
}

int BrowseEngine::visibleRows() {
    return std::max(1, list().visibleRows());
}

void BrowseEngine::readFailed(std::int32_t error) {
    m_notices.push_back({app::notice::RecordRetrieval, error});
    closeWindow();
}

// The range field of the buffer takes the current order's range value, so that reading by
// key values stays inside the range.
void BrowseEngine::primeRange() {
    if (const std::optional<Range>& range = order().range)
        app::textField(m_context, m_layout.file, range->field).set(orderState().value);
}

std::string BrowseEngine::rangeSource(const Range& range) {
    return app::textField(m_context, range.follows->file, range.follows->field).value();
}

void BrowseEngine::openView() {
    if (m_view->errorCode() != vtx::kOk)
        m_notices.push_back({app::notice::ViewOpen, m_view->errorCode()});
    if (const vtx::ErrorCode error = m_view->open(); error != vtx::kOk)
        m_notices.push_back({app::notice::ViewOpen, error});
}

// An order whose range is its key's leading field reads the range's records only, so that a
// page near either end of one user's entries never walks the other users' (the filter would
// skip them one by one).
void BrowseEngine::limitToRange() {
    const std::optional<Range>& range = order().range;
    const vtx::Declaration& declaration = app::dataFiles(m_context).declaration(m_layout.file);
    if (!range || declaration.keys.at(order().key).components.front().field != range->field) return;
    app::TextField field = app::textField(m_context, m_layout.file, range->field);
    const std::string record = field.value();
    field.set(orderState().value);
    std::ignore = m_view->limitToLeadingFields(1);  // an error stays the view's for open()
    field.set(record);
}

void BrowseEngine::resetView() {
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
int BrowseEngine::fillPage(int rows, Direction direction, bool addRows) {
    if (m_closing) return rows;
    const bool forward = direction == Direction::Forward;
    if (!m_page.empty()) {
        // Reading on from anywhere but the edge row would add rows out of place.
        if (m_view->resetToPosition(forward ? m_page.back().position : m_page.front().position) !=
            vtx::kOk)
            return rows;
        const vtx::ErrorCode error = m_view->next();
        if (error == vtx::kRecordNotAvailable) {
            restoreRangeValues();
        } else if (error != vtx::kOk) {
            readFailed(error);
            return rows;
        }
    }
    const int visible = visibleRows();
    while (rows > 0) {
        const vtx::ErrorCode error = forward ? m_view->next() : m_view->previous();
        if (error == vtx::kRecordNotAvailable) {
            restoreRangeValues();
            break;
        }
        if (error != vtx::kOk) {
            readFailed(error);
            return rows;
        }
        if (addRows) {
            while (static_cast<int>(m_page.size()) >= visible) {
                if (forward)
                    m_page.erase(m_page.begin());
                else
                    m_page.pop_back();
            }
            if (forward)
                m_page.push_back(recordToRow());
            else
                m_page.insert(m_page.begin(), recordToRow());
        }
        --rows;
    }
    return rows;
}

void BrowseEngine::rebuildPage(Refresh mode) {
    if (m_closing) return;
    app::WaitCursor waiting(m_context);
    std::string highlight;
    if (mode == Refresh::AtViewRecord) {
        highlight = m_view->position();
        // A position the view cannot go back to starts the page afresh.
        if (m_view->resetToPosition(highlight) != vtx::kOk) resetView();
    } else if (!m_page.empty()) {
        const int row = std::clamp(m_currentRow, 1, static_cast<int>(m_page.size()));
        highlight = m_page[row - 1].position;
        if (m_view->resetToPosition(m_page.front().position) != vtx::kOk) resetView();
    } else {
        resetView();
    }
    m_page.clear();
    const Direction first = mode == Refresh::FromLast ? Direction::Backward : Direction::Forward;
    const Direction other = first == Direction::Forward ? Direction::Backward : Direction::Forward;
    // Near the end of the view the page is topped up from the other side.
    const int wanted = fillPage(visibleRows(), first);
    if (!blank(highlight) && wanted > 0) {
        if (m_page.empty()) resetView();
        fillPage(wanted, other);
    }
    if (m_closing) return;
    if (m_page.empty()) {
        app::clearRecord(m_context, m_layout.file);
        m_currentRow = 0;
    } else {
        const auto found = std::find_if(m_page.begin(), m_page.end(), [&](const PageRow& row) {
            return !blank(highlight) && row.position == highlight;
        });
        if (found != m_page.end())
            m_currentRow = static_cast<int>(found - m_page.begin()) + 1;
        else if (!blank(highlight) || mode == Refresh::FromLast)
            m_currentRow = static_cast<int>(m_page.size());
        else
            m_currentRow = 1;
        rowToRecord();
    }
    for (int button : {m_layout.change, m_layout.remove})
        if (button != 0) m_window->enable(button, !m_page.empty());
    showPage();
}

void BrowseEngine::resetToKey(Reset mode) {
    if (m_closing) return;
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
    m_page.clear();
    // Probe for one record at or after the position; the page starts there if there is one.
    const int unread = fillPage(1, Direction::Forward, false);
    rebuildPage(unread == 0 ? Refresh::AtViewRecord : Refresh::FromLast);
    queueNewSelection();
}

void BrowseEngine::checkSortOrder() {
    m_previousOrder = m_order;
    bool resetRequired = false;
    m_order = std::clamp(sortOrder(), 1, static_cast<int>(m_layout.orders.size()));
    const bool changed = m_order != m_previousOrder;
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
    if (!changed && !resetRequired && !m_forceRefresh) {
        if (!m_page.empty()) rowToRecord();
        return;
    }
    if (range) {
        if (range->follows) state.value = rangeSource(*range);
        state.applied = state.value;
        state.used = true;
    }
    // The highlighted record as it is now; when it has gone, its key values as the row holds
    // them, so that the page is rebuilt where it was.
    if (!m_page.empty() && !getHighlighted()) rowToRecord();
    resetView();
    const bool fromFirst = m_previousOrder == 0 ? m_request != rt::CallSelect : resetRequired;
    if (fromFirst) {
        m_page.clear();
        rebuildPage(Refresh::FromFirst);
        queueNewSelection();
    } else {
        resetToKey(Reset::OnKeyValues);
    }
    buildStepTable();
    if (!m_page.empty()) rowToRecord();
}

void BrowseEngine::buildStepTable() {
    if (m_closing) return;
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
void BrowseEngine::restoreRangeValues() {
    const std::optional<Range>& range = order().range;
    OrderState& state = orderState();
    if (range && !range->follows && state.used) state.value = state.applied;
}

const PageRow* BrowseEngine::shownRow() {
    if (m_page.empty()) return nullptr;
    const int line = list().selectedLine();
    const int row = line >= 1 && line <= static_cast<int>(m_page.size()) ? line : m_currentRow;
    return &m_page[row - 1];
}

std::string BrowseEngine::highlightedRange() {
    const PageRow* row = shownRow();
    return row ? row->range : std::string();
}

void BrowseEngine::rowToRecord() {
    assert(m_currentRow >= 1 && m_currentRow <= static_cast<int>(m_page.size()));
    const PageRow& row = m_page[m_currentRow - 1];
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

PageRow BrowseEngine::recordToRow() {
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
void BrowseEngine::showPage() {
    std::vector<rt::ListPeer::Row> rows;
    for (const PageRow& page : m_page) {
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
