// ListPage: the page of a list window, the rows the list shows of a key-ordered, filtered file.
// It owns the view the rows are read through and the names its filters see, the rows with
// their record positions, the sort orders with their range values and thumb step tables, the
// key the positions belong to, and the current row. It fills the page from its edge rows as the
// list scrolls, rebuilds it around a record after a change, and shows it in the window's list,
// whose Change and Delete buttons follow it.
//
// Invariants:
//   1. The page never holds more rows than the list shows when it is filled.
//   2. Every row's position is one the view handed out under the page key.
//   3. The current row is 0 exactly when the page is empty; a page rebuilt or scrolled empty
//      leaves the record buffer clear, so nothing of a record outside the range stays there.
//   4. Once stopped (a read failed, or the window is closing), nothing more is read or shown.
//
// A read error other than the end of the view stops the page, posts CloseWindow and queues
// the notice that the file could not be read; an order or a filter the view cannot take queues
// the notice that limits are ignored, and reading goes on. The window shows the notices
// (takeNotice()) after the event that caused them.
//
// Life: attach() once the list's files are open and its window is made; detach() before they
// go. The layout must outlive the page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "browse/browse_layout.h"
#include "browse/page_row.h"
#include "browse/thumb_steps.h"
#include "runtime/event.h"
#include "runtime/filter_bindings.h"
#include "runtime/view.h"

namespace rt {
class ListPeer;
class Window;
}  // namespace rt

namespace browse {

class ListPage {
public:
    struct Notice {
        int number;
        std::int32_t error;
    };

    ListPage(rt::ThreadContext& context, const BrowseLayout& layout);
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    // Binds the range values and the other files' fields for the filters, makes the view over
    // the list's file and shows the page in `window`'s list.
    void attach(rt::Window& window);
    void detach();

    bool empty() const noexcept { return m_rows.empty(); }
    // The page holds as many rows as the list shows: the view may hold more.
    bool full();
    // The row the list shows highlighted; null for an empty page.
    const PageRow* shownRow();

    // Follows the sort order `sortOrder` (1 to the number of orders) and its range value. A
    // new order, a new range value or `force` repositions the page: around the highlighted
    // record, or from the first record when a range value changed or at the first display
    // (unless `fromBufferRecord`: then on the record the caller left in the buffer).
    void checkSortOrder(int sortOrder, bool force, bool fromBufferRecord);
    // The current sort order, from the first display on.
    const SortOrder& order() const { return m_layout.orders.at(m_order - 1); }
    // The thumb's step values of the current order, between its first and its last record;
    // buildStepTable() computes them again.
    const std::array<std::string, kThumbSteps>& steps() const { return orderState().steps; }
    void buildStepTable();

    // ScrollUp, ScrollDown, PageUp, PageDown, ScrollTop, ScrollBottom; false when the page is
    // empty, which ignores them.
    bool scroll(rt::EventKind kind);
    // The page starts at the first record whose step field is at or after `value`.
    void locate(const std::string& value);
    // The page starts at the record in the buffer (one a form has just written).
    void startAtBufferRecord();
    // The page is read again around the highlighted record.
    void rebuildAroundHighlight();
    // The highlighted row goes, as a deleted record's does: the row after it takes its line
    // (or the last row is highlighted).
    void dropHighlightedRow();

    // The current row follows the list's highlighted line and is copied into the buffer;
    // true when it moved.
    bool followSelection();
    // Copies the current row's columns and range field into the record buffer.
    void rowToRecord();
    // Reads the highlighted row's record again into the buffer, under watch; false when it is
    // no longer there as the row shows it, and for an empty page (nothing is read then).
    bool getHighlighted();
    // The record buffer cleared, its range field holding the range value last applied: a new
    // record starts inside the range.
    void blankRecordInRange();

    // Posts NewSelection to the list unless one is pending; selectionArrived() takes it.
    void queueNewSelection();
    void selectionArrived() { m_selectionPending = false; }

    // Ends the reading pass (while a form writes the file); resetView() starts a new one.
    void closeView();
    void resetView();

    void stop() { m_stopped = true; }
    bool stopped() const noexcept { return m_stopped; }
    // The oldest notice not yet shown.
    std::optional<Notice> takeNotice();

private:
    enum class Direction { Forward, Backward };
    // How rebuildPage() finds its first row.
    enum class Refresh { AtViewRecord = 1, KeepHighlight = 2, FromFirst = 3, FromLast = 4 };
    // How resetToKey() positions the view.
    enum class Reset { OnKeyValues = 2, OnBufferRecord = 3 };

    struct OrderState {
        std::string value;    // the range value, bound under the range's name
        std::string applied;  // its last-applied copy
        bool used = false;    // applied at least once
        std::array<std::string, kThumbSteps> steps;
    };

    void openView();
    int fillPage(int rows, Direction direction, bool addRows = true);
    void rebuildPage(Refresh mode);
    void resetToKey(Reset mode);
    void restoreRangeValues();
    // The range field's value of the highlighted row; blank for an empty page.
    std::string highlightedRange();
    PageRow recordToRow();
    void showPage();
    void readFailed(std::int32_t error);
    int visibleRows();
    rt::ListPeer& list();
    OrderState& orderState() { return m_orders.at(m_order - 1); }
    const OrderState& orderState() const { return m_orders.at(m_order - 1); }
    void primeRange();
    void limitToRange();
    std::string rangeSource(const Range& range);

    rt::ThreadContext& m_context;
    const BrowseLayout& m_layout;
    std::vector<OrderState> m_orders;  // one per order, never resized: bound by reference
    rt::FilterBindings m_names;
    std::optional<rt::View> m_view;
    rt::Window* m_window = nullptr;
    std::vector<PageRow> m_rows;
    std::uint8_t m_pageKey = 0;  // the key the rows' positions belong to
    int m_order = 0;             // 0 before the first display
    int m_currentRow = 0;        // 1-based; 0 for an empty page
    bool m_selectionPending = false;
    bool m_stopped = false;
    std::vector<Notice> m_notices;
};

}  // namespace browse
