// DisplayAll: every field of the password entry in the thread's buffer, the password in
// plain text and both notes, in one window with an Ok button. The user asked to see the
// entry; nothing is written back to the file.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> DisplayAll(rt::ThreadContext& context);

}  // namespace app
