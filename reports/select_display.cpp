#include "reports/select_display.h"

#include "reports/preview_layout.h"
#include "reports/spin_value.h"
#include "runtime/window.h"
#include "ui/select_display_window.h"

namespace reports {

namespace field = ui::select_display;

rt::Task<ThumbnailGrid> SelectDisplay(rt::ThreadContext& context, ThumbnailGrid grid) {
    rt::Window window(context, ui::selectDisplayWindow(),
                      {rt::bind(grid.across), rt::bind(grid.down)});
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (ev.kind == rt::EventKind::OpenWindow) window.select(field::Across);
        if (ev.kind == rt::EventKind::Rejected) {
            std::int32_t& spin = ev.field == field::Across ? grid.across : grid.down;
            spin = clampedSpinValue(window.contents(ev.field), spin, 1, kMostThumbnails);
            window.display(ev.field);
        }
    }
    co_return grid;
}

}  // namespace reports
