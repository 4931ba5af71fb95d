// Main: the frame procedure. It opens the application frame, restores the frame's placement
// from section "Main" of the INI file and answers the menu commands that are not the
// platform's standard actions, until the frame closes; closing saves the placement again.
// Closing the frame ends the program.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> Main(rt::ThreadContext& context);

}  // namespace app
