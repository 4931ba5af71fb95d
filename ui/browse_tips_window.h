// BROWSETIPS$QUICKWINDOW: the list of tips with its update buttons.
#pragma once

#include "runtime/window_description.h"

namespace ui {

// Field numbers: those of ui/update_browse_controls.h.
rt::WindowDescription browseTipsWindow();

}  // namespace ui
