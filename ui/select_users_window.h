// SELECTUSERS$QUICKWINDOW: the user picker.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace select_users {
inline constexpr int List = 1;
inline constexpr int Select = 2;
inline constexpr int Sheet = 3;
inline constexpr int Cancel = 4;
}  // namespace select_users

rt::WindowDescription selectUsersWindow();

}  // namespace ui
