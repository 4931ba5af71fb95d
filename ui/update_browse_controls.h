// The controls of a list window with update buttons and a single untitled tab (the user and
// tip browses), laid out from the window's size, and their field numbers.
#pragma once

#include <string>

#include "runtime/window_description.h"

namespace ui {

namespace update_browse {
inline constexpr int List = 1;
inline constexpr int Insert = 2;
inline constexpr int Change = 3;
inline constexpr int Delete = 4;
inline constexpr int Close = 5;
inline constexpr int Sheet = 6;
}  // namespace update_browse

// Adds the list with its column format, the update buttons (Change the default), Close and the
// sheet to a window whose width and height are already set.
void addUpdateBrowseControls(rt::WindowDescription& window, std::string listFormat);

}  // namespace ui
