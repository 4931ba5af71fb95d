// UpdatePasswords: the password form. It inserts, changes or deletes the entry in the thread's
// Passwords buffer for the password list. An insert stamps the entry with the list's user and
// a note of when it was added; before the add it reads the user again from the record the
// list keeps current in the thread's Users file, so that the entry goes under a renamed user's
// new name, and is not added once the user is gone. Every field has a button that pastes the
// clipboard into it and one that copies it out (a password as a secret); the clipboard's text
// is shown below the sheet and, once edited there, goes back onto the clipboard; OK refuses a
// password and confirmation that differ.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace forms {

rt::Task<void> UpdatePasswords(rt::ThreadContext& context);

}  // namespace forms
