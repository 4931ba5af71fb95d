// Splash: the program's picture, shown borderless when the frame opens, on a thread of its
// own. It closes after 30 seconds, at a click on it, or when the frame tells it to (the
// user's first menu command), whichever comes first.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> Splash(rt::ThreadContext& context);

}  // namespace app
