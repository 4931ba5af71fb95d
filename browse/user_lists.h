// The two lists over the Users file: BrowseUsers, where users are added, changed and deleted
// through the user form (started from the menu on a thread of its own), and the picker
// SelectUsers, which hands the chosen user back in the Users buffer once the user needs no
// login password or has typed it (called on its caller's thread). Both add the built-in
// "Default User", who needs no login, when the Users file is empty.
#pragma once

#include "browse/browse_layout.h"
#include "runtime/task.h"

namespace browse {

// The Users file's part of a list's description: one order by name, one column.
void describeUsers(BrowseLayout& layout);

// The user list's description, calling `form` to insert, change and delete.
BrowseLayout userBrowseLayout(rt::Procedure form);

// Adds the default user when the Users file holds no user; a failed add is not reported.
void addDefaultUserIfEmpty(rt::ThreadContext& context);

rt::Task<void> BrowseUsers(rt::ThreadContext& context);
rt::Task<void> SelectUsers(rt::ThreadContext& context);

}  // namespace browse
