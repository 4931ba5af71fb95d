// StartUp: the program's first procedure. A password file still in the previous layout is
// upgraded before anything else touches it and before the frame appears; one that cannot be
// read (damaged, or of another owner password) ends the program after saying so; then the
// frame procedure Main runs until the frame closes. A missing password file is no error here:
// the first procedure that opens it creates it, and one another program holds is told by the
// first procedure that asks for it.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> StartUp(rt::ThreadContext& context);

}  // namespace app
