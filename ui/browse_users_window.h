// BROWSEUSERS$QUICKWINDOW: the list of users with its update buttons.
#pragma once

#include "runtime/window_description.h"

namespace ui {

// Field numbers: those of ui/update_browse_controls.h.
rt::WindowDescription browseUsersWindow();

}  // namespace ui
