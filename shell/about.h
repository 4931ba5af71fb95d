// About: the product line and one tip of the day at a time, with paging round the tips and
// a button to the tip list, where users add their own. Started from the Help menu on a
// thread of its own, once per command; does nothing while the INI file says "ShowTip=0"
// (section "TipOfDay"). Each window starts at the tip after the one the last one started at.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> About(rt::ThreadContext& context);

}  // namespace app
