// PREVIEW:JUMPTOPAGE: asks the report preview's user for a page to show.
#pragma once

#include <cstdint>

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace reports {

// The page the user chose with OK, from 1 to `pageCount`; `current` when the dialog is
// cancelled or closed.
rt::Task<std::int32_t> JumpToPage(rt::ThreadContext& context, std::int32_t current,
                                  std::int32_t pageCount);

}  // namespace reports
