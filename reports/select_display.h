// PREVIEW:SELECTDISPLAY: the report preview's dialog for the size of its thumbnail grid.
#pragma once

#include <cstdint>

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace reports {

struct ThumbnailGrid {
    std::int32_t across = 1;
    std::int32_t down = 1;
};

// The grid as the dialog's two spins hold it when the user closes the dialog (OK or Enter);
// there is no Cancel.
rt::Task<ThumbnailGrid> SelectDisplay(rt::ThreadContext& context, ThumbnailGrid grid);

}  // namespace reports
