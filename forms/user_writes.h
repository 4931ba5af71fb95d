// The write routines of the users, which keep the relation between a user and the password
// entries it owns: a user who owns entries cannot be deleted, and renaming a user renames its
// entries in the same transaction over Users and Passwords. Both answer 0 when they have
// written, 1 when not, after their own notice; every path leaves no transaction open and the
// use counters as they were.
#pragma once

#include <string>

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

// The user's name as it is before the user form changes the record; the form keeps it for
// its UpdateUser, so that two forms open at once each rename their own user's entries.
std::string RememberUserName(rt::ThreadContext& context);

// Whether the user in the Users buffer owns password entries (notice 13 when it does, 35
// when they cannot be read). Called with the transaction open: a yes has rolled it back.
rt::Task<bool> UserHasPasswords(rt::ThreadContext& context);

// Deletes the user in the Users buffer unless it owns entries.
rt::Task<int> DeleteUser(rt::ThreadContext& context);

// Writes the Users buffer over the current record; when the name differs from oldUserName
// (trailing spaces ignored, case respected), every entry of oldUserName moves to the new name
// in the same transaction: every entry whose owner is that name without regard to case, as
// the user's list shows them.
rt::Task<int> UpdateUser(rt::ThreadContext& context, std::string oldUserName);

}  // namespace app
