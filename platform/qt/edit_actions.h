// The standard edit actions (cut, copy, paste) on whichever edit control has the focus.
// Pasted text is refused, as typed text is, when the control cannot hold it.
#pragma once

#include "runtime/window_description.h"

namespace rt::qt {

// Runs Cut, Copy or Paste on the focused entry or text control; nothing for other actions
// or when no edit control has the focus.
void editFocusedControl(StandardAction action);

}  // namespace rt::qt
