// UPGRADEFILES$PROGRESSWINDOW: the progress of copying a previous-layout password file.
#pragma once

#include "runtime/window_description.h"

namespace ui {

// Field numbers: those of ui/progress_window.h.
rt::WindowDescription upgradeProgressWindow();

}  // namespace ui
