// PREVIEW:SELECTDISPLAY$SELECTWINDOW: the report preview's dialog for the thumbnail grid.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace select_display {
inline constexpr int PagesGroup = 1;
inline constexpr int Across = 2;
inline constexpr int Down = 3;
inline constexpr int Ok = 4;
}  // namespace select_display

rt::WindowDescription selectDisplayWindow();

}  // namespace ui
