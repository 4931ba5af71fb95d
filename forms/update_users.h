// UpdateUsers: the user form. It inserts, changes or deletes the user in the thread's Users
// buffer for the user list. A change first asks for the user's password (unless it is
// "Pass Omitted"); OK refuses a password and confirmation that differ; a rename moves the
// user's password entries along, and a user who owns entries is not deleted.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace forms {

rt::Task<void> UpdateUsers(rt::ThreadContext& context);

}  // namespace forms
