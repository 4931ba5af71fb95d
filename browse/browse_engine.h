// BrowseEngine: the procedure of every page-loaded list window. The page it shows (ListPage:
// the rows read through a view, never more than the list shows, refilled forwards or
// backwards as the user scrolls, rebuilt around a record after a change, with 100 precomputed
// key values behind the scroll-bar thumb) is its member; the engine runs the window around it.
//
//   run: files open -> preparing() -> window open, placed -> opened() -> alert keys, format
//        -> event loop (first display on OpenWindow; every GainFocus and Sized rebuilds the
//        page around the highlighted record) -> files released, format and placement saved
//
// A list is a small class on top: its BrowseLayout and whichever hooks it needs. Every action
// on "the highlighted record" reads it again first; when it has gone or its key has changed
// (another window or program wrote it), the user is told, the page is rebuilt and the action
// is skipped, so that no action ever lands on another record.
//
// Read errors other than the end of the view close the list: the notice is shown after the
// current event, and from the moment of the error nothing more is read or displayed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browse/browse_layout.h"
#include "browse/list_page.h"
#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/program.h"
#include "runtime/task.h"

namespace rt {
class ListPeer;
class Window;
}  // namespace rt

namespace browse {

class BrowseEngine {
public:
    BrowseEngine(const BrowseEngine&) = delete;
    BrowseEngine& operator=(const BrowseEngine&) = delete;
    virtual ~BrowseEngine() = default;

    rt::Task<void> run();

protected:
    BrowseEngine(rt::ThreadContext& context, BrowseLayout layout);

    // The window's bound variables, in description order.
    virtual std::vector<rt::Binding> bindings() { return {}; }
    // The files are open; the window is not yet (the lists over Users add the default user).
    virtual rt::Task<void> preparing() { co_return; }
    // The window has opened and been placed (the password list picks its user).
    virtual rt::Task<void> opened() { co_return; }
    // The sort order the window shows now, 1 to the number of orders.
    virtual int sortOrder() { return 1; }
    // A list's own handling of an event, before the engine's; true when it took the event.
    virtual rt::Task<bool> handle(rt::Event) { co_return false; }
    // The event has been handled, by the list or the engine, and no close is pending.
    virtual void handled(rt::Event) {}
    // The right button on the list: Insert, Change, Delete.
    virtual rt::Task<void> rowPopup();
    // A key the list reported: the update keys and the one-character locator.
    virtual rt::Task<void> alertKey(rt::Event event);

    // The page, the highlighted record and the routines the hooks use.
    bool pageEmpty() const noexcept { return m_page.empty(); }
    // The popup items of the update buttons, Change and Delete greyed for an empty page.
    std::string_view updateItems() const noexcept {
        return m_page.empty() ? "&Insert|~&Change|~&Delete" : "&Insert|&Change|&Delete";
    }
    // Reads the highlighted row's record again into the buffer, under watch; false when it is
    // no longer there as the row shows it, and for an empty page (nothing is read then).
    bool getHighlighted() { return m_page.getHighlighted(); }
    // getHighlighted() for an action: false for an empty page, whose actions do nothing; when
    // the record has gone, tells the user, rebuilds the page and answers false.
    rt::Task<bool> highlightedForAction();
    // The page starts at the first record whose step field is at or after `value`.
    void locate(const std::string& value);
    void queueNewSelection() { m_page.queueNewSelection(); }
    void updateBrowseDisplay();
    void closeWindow();
    // A close is posted: nothing more is read or displayed.
    bool closePending() const noexcept { return m_page.stopped(); }

    void respond(std::int32_t response) { m_response = response; }
    std::int32_t request() const { return m_request; }
    // The list opens on the record the caller left in the buffer (a picker), whatever the
    // caller asked for.
    void selectMode() { m_request = m_entryRequest = rt::CallSelect; }
    rt::ThreadContext& context() { return m_context; }
    rt::Window& window() { return *m_window; }
    const BrowseLayout& layout() const { return m_layout; }

private:
    rt::ListPeer& list();

    // Events (browse_events.cpp).
    rt::Task<void> handleEvent(rt::Event event);
    // GainFocus and Sized: the page is rebuilt around the highlighted record.
    void refreshForced();
    rt::Task<void> listEvent(rt::Event event);
    void scrollDrag();
    rt::Task<void> newSelection();
    void setScrollBar();
    rt::Task<void> update(std::int32_t request);
    rt::Task<void> callUpdate(std::int32_t request);
    rt::Task<void> showNotices();

    rt::ThreadContext& m_context;
    BrowseLayout m_layout;
    ListPage m_page{m_context, m_layout};
    rt::Window* m_window = nullptr;
    bool m_forceRefresh = false;
    int m_thumb = 0;
    // The position of the record the user last saw highlighted, when a forced refresh moved
    // the highlight off it (another window or program deleted it or changed its key); empty
    // otherwise. The next action tells the user instead of acting on the row that took its
    // place, and moving the highlight on purpose forgets it.
    std::string m_movedFrom;
    std::int32_t m_request = 0;       // ProcRequest
    std::int32_t m_entryRequest = 0;  // EntryRequest
    std::int32_t m_response = 0;      // ProcResponse
};

}  // namespace browse
