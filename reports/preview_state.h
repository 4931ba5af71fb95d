// PreviewState: what the report preview knows about its pages and shows of them. The zoom flags
// and the three spins' numbers are the window's bound variables; `zoom` is the one choice the
// flags show, and the rest records which run-time controls exist.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/preview_layout.h"
#include "runtime/binding.h"
#include "runtime/geometry.h"

namespace reports {

struct PreviewState {
    std::vector<std::string> pages;  // page image files, in page order
    rt::Size pageSize;               // the first page's natural size; {0, 0} when unknown

    Zoom zoom = Zoom::None;
    std::array<std::int32_t, kZoomChoices> zoomFlags{};
    std::int32_t currentPage = 1;  // the first page shown
    std::int32_t across = 1;
    std::int32_t down = 1;

    int cellsMade = 0;   // thumbnail cells that exist now
    int gridAcross = 0;  // the across and down the cells were made for
    int gridDown = 0;
    bool zoomImageMade = false;
    bool printChosen = false;

    int pageCount() const { return static_cast<int>(pages.size()); }

    // The window's bindings, in the order its description binds them: the zoom flags, then the
    // page, across and down spins.
    std::vector<rt::Binding> bindings() {
        std::vector<rt::Binding> bound;
        for (std::int32_t& flag : zoomFlags)
            bound.push_back(rt::bind(flag));
        for (std::int32_t* spin : {&currentPage, &across, &down})
            bound.push_back(rt::bind(*spin));
        return bound;
    }
};

}  // namespace reports
