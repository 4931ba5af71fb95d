// UpdateTips: the tip form. It changes or deletes the tip in the thread's TipOfTheDay buffer
// for the tip list, and inserts tips several at a time: an insert numbers the new tip one
// past the highest and adds it at once as a placeholder, OK fills the placeholder in and
// starts the next tip, and Cancel removes only the placeholder not yet filled in. The call
// answers completed with the last tip saved in the buffer when it saved any.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace forms {

rt::Task<void> UpdateTips(rt::ThreadContext& context);

}  // namespace forms
