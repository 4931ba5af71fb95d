#include "reports/jump_to_page.h"

#include <algorithm>

#include "reports/spin_value.h"
#include "runtime/window.h"
#include "ui/jump_to_page_window.h"

namespace reports {

namespace field = ui::jump_to_page;

rt::Task<std::int32_t> JumpToPage(rt::ThreadContext& context, std::int32_t current,
                                  std::int32_t pageCount) {
    std::int32_t page = current;
    std::int32_t chosen = current;
    rt::Window window(context, ui::jumpToPageWindow(), {rt::bind(page)});
    window.setRange(field::Page, 1, pageCount);
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (ev.kind == rt::EventKind::OpenWindow) window.select(field::Page);
        if (ev.kind == rt::EventKind::Rejected && ev.field == field::Page) {
            page = clampedSpinValue(window.contents(field::Page), page, 1, pageCount);
            window.display(field::Page);
        }
        if (ev.kind != rt::EventKind::Accepted) continue;
        if (ev.field == field::Ok) {
            chosen = std::clamp(page, 1, std::max(1, pageCount));
            break;
        }
        if (ev.field == field::Cancel) break;
    }
    co_return chosen;
}

}  // namespace reports
