// The browse engine's events: scrolling and the thumb, a new selection with its row popup,
// and the update buttons that hand the highlighted record to the list's form.
#include <algorithm>

#include "base/data_files.h"
#include "base/notices.h"
#include "base/record_field.h"
#include "base/window_steps.h"
#include "browse/browse_engine.h"
#include "runtime/list_peer.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "runtime/window_system.h"
#include "text/ascii.h"

namespace browse {

namespace {

// Upper-cased (ASCII letters only, as the step tables are: never by the locale) and padded
// with spaces to `width`, for the thumb's blank-padded comparison.
std::string comparable(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return txt::asciiUpper(text);
}

bool isScroll(rt::EventKind kind) {
    switch (kind) {
        case rt::EventKind::ScrollUp:
        case rt::EventKind::ScrollDown:
        case rt::EventKind::PageUp:
        case rt::EventKind::PageDown:
        case rt::EventKind::ScrollTop:
        case rt::EventKind::ScrollBottom:
            return true;
        default:
            return false;
    }
}

}  // namespace

rt::Task<void> BrowseEngine::handleEvent(rt::Event event) {
    const bool taken = co_await handle(event);
    if (taken || m_page.stopped()) co_return;
    switch (event.kind) {
        case rt::EventKind::OpenWindow:
            updateBrowseDisplay();
            m_window->select(m_layout.list);
            co_return;
        case rt::EventKind::GainFocus:
        case rt::EventKind::Sized:
            refreshForced();
            co_return;
        case rt::EventKind::Rejected:
            app::commonWindowStep(m_context, *m_window, event, event.field);
            co_return;
        default:
            break;
    }
    if (event.field == 0) co_return;
    if (event.field == m_layout.list) {
        co_await listEvent(event);
        co_return;
    }
    if (event.field == m_layout.sheet) {
        if (event.kind == rt::EventKind::Accepted || event.kind == rt::EventKind::NewSelection ||
            event.kind == rt::EventKind::TabChanging || event.kind == rt::EventKind::Selected)
            updateBrowseDisplay();
        co_return;
    }
    if (event.kind != rt::EventKind::Accepted) co_return;
    if (event.field == m_layout.insert) co_await update(rt::CallInsert);
    if (event.field == m_layout.change) co_await update(rt::CallChange);
    if (event.field == m_layout.remove) co_await update(rt::CallDelete);
    if (event.field == m_layout.close) {
        getHighlighted();
        m_response = rt::CallCancelled;
        closeWindow();
    }
}

// A click that brings the window the focus also presses what it lands on, right after this
// refresh: when the refresh moved the highlight, the press must not act on the row that took
// the place of the one the user saw.
void BrowseEngine::refreshForced() {
    const PageRow* seen = m_page.shownRow();
    const std::string before = seen ? seen->position : std::string();
    m_forceRefresh = true;
    updateBrowseDisplay();
    const PageRow* now = m_page.shownRow();
    if (!before.empty() && (!now || now->position != before)) m_movedFrom = before;
}

rt::Task<void> BrowseEngine::listEvent(rt::Event event) {
    if (isScroll(event.kind)) {
        if (m_page.scroll(event.kind)) m_movedFrom.clear();
    } else if (event.kind == rt::EventKind::ScrollDrag) {
        scrollDrag();
    } else if (event.kind == rt::EventKind::NewSelection) {
        co_await newSelection();
    } else if (event.kind == rt::EventKind::AlertKey) {
        co_await alertKey(event);
    }
}

// The thumb stands for a step value: the page starts at the first record at or after it.
void BrowseEngine::scrollDrag() {
    const int position = list().thumb();
    if (position <= 1) {
        m_window->post(rt::EventKind::ScrollTop, m_layout.list);
    } else if (position >= kThumbSteps) {
        m_window->post(rt::EventKind::ScrollBottom, m_layout.list);
    } else {
        locate(m_page.steps()[position - 1]);
    }
}

rt::Task<void> BrowseEngine::newSelection() {
    m_page.selectionArrived();
    if (m_context.windows().keyCode() == rt::key::MouseRight) {
        // The click is answered once, not again by the next selection this list queues.
        m_context.windows().setKeyCode(rt::key::None);
        co_await rowPopup();
        co_return;
    }
    if (m_page.empty()) co_return;
    if (m_page.followSelection()) m_movedFrom.clear();  // the user chose another row
    setScrollBar();
    updateBrowseDisplay();
}

// A page that holds every record needs no scroll bar; otherwise the thumb stands at the first
// step value at or after the highlighted record's step field (101: past the last step).
void BrowseEngine::setScrollBar() {
    if (!m_page.full()) {
        if (list().scrollBarShown()) list().setScrollBarShown(false);
        return;
    }
    if (!list().scrollBarShown()) list().setScrollBarShown(true);
    const int stepField = m_page.order().stepField;
    const std::string value = app::fieldText(m_context, m_layout.file, stepField);
    const bool numbers = app::isNumberField(m_context, m_layout.file, stepField);
    auto atOrAfter = [&](const std::string& step) {
        if (numbers) return app::DecimalField::numberIn(step) >= app::DecimalField::numberIn(value);
        const std::size_t width = std::max(value.size(), step.size());
        return comparable(step, width) >= comparable(value, width);
    };
    const auto& steps = m_page.steps();
    m_thumb = kThumbSteps + 1;
    for (int i = 0; i < kThumbSteps; ++i) {
        if (atOrAfter(steps[i])) {
            m_thumb = i == 0 ? 0 : i + 1;
            break;
        }
    }
}

rt::Task<void> BrowseEngine::update(std::int32_t request) {
    if (request == rt::CallInsert) {
        getHighlighted();
        // No record is current; the new one starts blank inside the order's range.
        vtx::TableHandle& table = app::table(m_context, m_layout.file);
        static_cast<void>(table.getByRecordNumber(0));
        m_page.blankRecordInRange();
    } else {
        const bool same = co_await highlightedForAction();
        if (!same) co_return;
    }
    co_await callUpdate(request);
    const bool completed = m_response == rt::CallCompleted;
    if (completed && request == rt::CallDelete)
        m_page.dropHighlightedRow();
    else if (completed)
        m_page.startAtBufferRecord();
    else
        m_page.rebuildAroundHighlight();
    m_page.buildStepTable();
    queueNewSelection();
    m_movedFrom.clear();  // the page shows the record the form left
    m_window->select(m_layout.list);
    m_request = m_entryRequest;
    m_response = rt::CallCancelled;
    updateBrowseDisplay();
}

rt::Task<void> BrowseEngine::callUpdate(std::int32_t request) {
    m_page.closeView();
    m_context.program().callRequest = request;
    co_await m_layout.form(m_context);
    m_response = m_context.program().callResponse;
    m_page.resetView();
}

rt::Task<void> BrowseEngine::showNotices() {
    while (const std::optional<ListPage::Notice> notice = m_page.takeNotice()) {
        const int answer = co_await app::ShowNotice(m_context, notice->number, notice->error,
                                                    app::label(m_layout.file));
        static_cast<void>(answer);
    }
}

}  // namespace browse
