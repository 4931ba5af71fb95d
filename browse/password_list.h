// BrowsePasswords: the program's main working window, one user's password entries in three
// orders chosen by tabs (service, URL, name), with the update buttons handing entries to the
// password form, a button to show another user's entries (through the user picker), buttons
// that copy one field of the highlighted entry to the clipboard, a popup with the same
// actions, and an entry that follows the clipboard's text. Started from the menu on a thread
// of its own; several may be open at once, each with its own user.
#pragma once

#include "browse/browse_layout.h"
#include "runtime/task.h"

namespace browse {

// The password list's description, calling `form` to insert, change and delete.
BrowseLayout passwordBrowseLayout(rt::Procedure form);

rt::Task<void> BrowsePasswords(rt::ThreadContext& context);

}  // namespace browse
