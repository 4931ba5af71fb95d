// Report: a report description printed band by band into page images, in preview mode: every
// finished page is laid out, rendered by the window system and added to a page queue.
//
//     rt::PageQueue pages;
//     rt::Report report(ctx.windows(), description, {bind(service), ...}, pages);
//     while (reading) report.print(kDetail);
//     report.endPage();
//
// Layout, in thousandths of an inch: the page header prints at its own position on every page and
// the page footer at its own; detail bands flow down the description's page area (its x, y,
// width and height), each below the last. A band that no longer fits the area ends the page and
// goes to the top of the next; one taller than the whole area starts a page and runs on over as
// many as it needs (band_layout.h). A band's controls stand at their positions within the band.
// A string prints its text, or its bound variable through its picture (a text picture keeps
// that many characters); the footer's page-number string prints the page's number through its
// picture; a text control prints its variable. Every bound value prints whole: in a detail band
// it wraps within its width and the band grows to hold it; in the page header or footer, which
// cannot grow, it shrinks to one line. Fonts are the control's, then the report's, then "Arial"
// 10 normal, part by part.
//
// Bound controls pair with the bindings in description order, as a window's do; a list of
// another length throws std::invalid_argument. Values are read when a band prints.
#pragma once

#include <string>
#include <vector>

#include "runtime/band_layout.h"
#include "runtime/binding.h"
#include "runtime/page_drawing.h"
#include "runtime/page_queue.h"
#include "runtime/window_description.h"

namespace rt {

class WindowSystem;

class Report {
public:
    Report(WindowSystem& windows, WindowDescription description, std::vector<Binding> bindings,
           PageQueue& pages);
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Prints the band with this field number (the detail band), starting a page first when
    // none is open or the band no longer fits. False when a finished page could not be written
    // (the queue's error() says why); the band is then not printed, or not all of it when it
    // runs over pages.
    bool print(int band);
    // Ends the page being filled, if any, with its footer. False as print().
    bool endPage();

    // Pages finished so far.
    int pageCount() const noexcept { return m_pageNumber - (m_open ? 1 : 0); }

private:
    void startPage();
    // The controls of band `band` (an index) with their values, set for printing.
    BandLayout setBand(int band);
    // The control's mark, placed within its band.
    PageMark markOf(const ControlDescription& control) const;
    std::string valueOf(int index, const ControlDescription& control) const;
    int bandIndex(ControlKind kind, int field = 0) const;
    Font fontOf(const ControlDescription& control) const;

    WindowSystem& m_windows;
    WindowDescription m_description;
    std::vector<Binding> m_bindings;
    std::vector<int> m_bindingOf;  // per control: index into m_bindings, -1 for none
    PageQueue& m_pages;
    PageDrawing m_page;
    bool m_open = false;
    int m_pageNumber = 0;  // of the page open, or of the last one finished
    int m_nextBandY = 0;   // where the next detail band goes on the open page
};

}  // namespace rt
