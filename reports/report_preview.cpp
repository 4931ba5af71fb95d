// The report preview's procedure: its window's events, the two dialogs it calls and the answer
// it gives the report. What the window shows is PreviewDisplay's.
#include "reports/report_preview.h"

#include <algorithm>
#include <optional>

#include "base/procedure_call.h"
#include "reports/jump_to_page.h"
#include "reports/preview_display.h"
#include "reports/select_display.h"
#include "reports/spin_value.h"
#include "runtime/key_codes.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "ui/report_preview_window.h"

namespace reports {

namespace {

namespace field = ui::report_preview;

// The preview's window, its page spin telling the user how far the report goes.
rt::WindowDescription previewWindow(int pageCount) {
    rt::WindowDescription window = ui::reportPreviewWindow();
    for (rt::ControlDescription& control : window.controls)
        if (control.field == field::PageSpin && pageCount > 1)
            control.message = "Enter a page number from 1 to " + std::to_string(pageCount);
    return window;
}

// A screenful on in the grid, one page when zoomed; nothing when it would start beyond the
// last page.
void nextPages(PreviewState& state) {
    const int step = state.zoom == Zoom::None ? state.cellsMade : 1;
    if (state.currentPage + step <= state.pageCount()) state.currentPage += step;
}

void previousPages(PreviewState& state) {
    const int step = state.zoom == Zoom::None ? state.cellsMade : 1;
    state.currentPage = std::max(1, state.currentPage - step);
}

// A tool-bar spin's variable and its highest number.
struct Spin {
    std::int32_t* value;
    int high;
};

std::optional<Spin> spinOf(PreviewState& state, int control) {
    switch (control) {
        case field::PageSpin:
            return Spin{&state.currentPage, state.pageCount()};
        case field::AcrossSpin:
            return Spin{&state.across, kMostThumbnails};
        case field::DownSpin:
            return Spin{&state.down, kMostThumbnails};
        default:
            return std::nullopt;
    }
}

// The user moved a spin: its number, where in range, is the state's. A new grid size returns
// to the grid.
bool spinMoved(const rt::Window& window, PreviewState& state, int control) {
    const std::optional<Spin> spin = spinOf(state, control);
    if (!spin) return false;
    *spin->value = movedSpinValue(window.contents(control), *spin->value, 1, spin->high);
    if (control != field::PageSpin) state.zoom = Zoom::None;
    return true;
}

// A number typed beyond a spin's range: the spin takes the end of the range it passed.
bool spinRejected(const rt::Window& window, PreviewState& state, int control) {
    const std::optional<Spin> spin = spinOf(state, control);
    if (!spin) return false;
    *spin->value = clampedSpinValue(window.contents(control), *spin->value, 1, spin->high);
    return true;
}

// Each of the following acts on one kind of event; true when the display must follow.

bool accepted(rt::Window& window, PreviewState& state, int control) {
    if (control >= field::NoZoom && control <= field::Zoom300) {
        state.zoom = static_cast<Zoom>(control - field::NoZoom);
        return true;
    }
    switch (control) {
        case field::Print:
        case field::PrintButton:
            state.printChosen = true;
            window.post(rt::EventKind::CloseWindow);
            return false;
        case field::Exit:
        case field::ExitButton:
            window.post(rt::EventKind::CloseWindow);
            return false;
        case field::NextPages:
            nextPages(state);
            return true;
        case field::PreviousPages:
            previousPages(state);
            return true;
        case field::PageSpin:
            return spinMoved(window, state, control);
        default:
            return false;
    }
}

// PgUp and PgDn page as the View menu does; a click on a thumbnail zooms its page to the
// window's width, and one on the zoomed page returns to the grid.
bool alertKey(rt::Window& window, PreviewState& state, const PreviewDisplay& display,
              const rt::Event& ev) {
    if (ev.key == rt::key::PageUp) window.post(rt::EventKind::Accepted, field::PreviousPages);
    if (ev.key == rt::key::PageDown) window.post(rt::EventKind::Accepted, field::NextPages);
    if (ev.key != rt::key::MouseLeft) return false;
    if (ev.field == kZoomImage) {
        state.zoom = Zoom::None;
        return true;
    }
    const int cell = display.cellOf(ev.field);
    if (cell < 0 || state.currentPage + cell > state.pageCount()) return false;
    state.currentPage += cell;
    state.zoom = Zoom::PageWidth;
    return true;
}

// The events that need no other window.
bool changesDisplay(rt::Window& window, PreviewState& state, const PreviewDisplay& display,
                    const rt::Event& ev) {
    switch (ev.kind) {
        case rt::EventKind::GainFocus:
        case rt::EventKind::Sized:
            return true;
        case rt::EventKind::Accepted:
            return accepted(window, state, ev.field);
        case rt::EventKind::NewSelection:
            return spinMoved(window, state, ev.field);
        case rt::EventKind::Rejected:
            return spinRejected(window, state, ev.field);
        case rt::EventKind::AlertKey:
            return alertKey(window, state, display, ev);
        default:
            return false;
    }
}

}  // namespace

rt::Task<void> ReportPreview(rt::ThreadContext& context, std::vector<std::string> pages) {
    app::ProcedureCall call(context);
    if (pages.empty()) co_return;
    PreviewState state;
    state.pages = std::move(pages);
    rt::Window window(context, previewWindow(state.pageCount()), state.bindings());
    PreviewDisplay display(window, state);
    display.start();

    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        const bool accepted = ev.kind == rt::EventKind::Accepted;
        if (accepted && ev.field == field::JumpToPage) {
            const std::int32_t page =
                co_await JumpToPage(context, state.currentPage, state.pageCount());
            state.currentPage = page;
        } else if (accepted && ev.field == field::ChangeDisplay) {
            const ThumbnailGrid shown{state.across, state.down};
            const ThumbnailGrid chosen = co_await SelectDisplay(context, shown);
            state.across = chosen.across;
            state.down = chosen.down;
        } else if (accepted && ev.field == field::ZoomButton) {
            const std::string menu = zoomPopupText(state.zoom);
            const int item = co_await context.popup(menu);
            if (item < 1 || item > kZoomChoices) continue;
            state.zoom = static_cast<Zoom>(item - 1);
        } else if (!changesDisplay(window, state, display, ev)) {
            continue;
        }
        display.refresh();
    }
    call.respond(state.printChosen ? rt::CallCompleted : rt::CallCancelled);
}

}  // namespace reports
