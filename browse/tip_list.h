// BrowseTips: the tips of the day in number order, one line of each, with the update buttons
// handing tips to the tip form. Called by the tip-of-the-day window on its own thread; the
// tip last highlighted is left in the TipOfTheDay buffer for that window to show.
#pragma once

#include "browse/browse_layout.h"
#include "runtime/task.h"

namespace browse {

// The tip list's description, calling `form` to insert, change and delete.
BrowseLayout tipBrowseLayout(rt::Procedure form);

rt::Task<void> BrowseTips(rt::ThreadContext& context);

}  // namespace browse
