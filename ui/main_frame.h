// MAIN$APPFRAME: the application frame with its menu, and the numbers of its menu commands.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace main_frame {
inline constexpr int Passwords = -1;
inline constexpr int UserSetup = -2;
inline constexpr int PrintSetup = -3;
inline constexpr int PrintMenu = -4;
inline constexpr int PrintByService = -5;
inline constexpr int PrintByUrl = -6;
inline constexpr int PrintByName = -7;
inline constexpr int Exit = -8;
inline constexpr int Cut = -9;
inline constexpr int Copy = -10;
inline constexpr int Paste = -11;
inline constexpr int FilterClipboard = -12;
inline constexpr int Tile = -13;
inline constexpr int Cascade = -14;
inline constexpr int ArrangeIcons = -15;
inline constexpr int Tips = -16;
}  // namespace main_frame

rt::WindowDescription mainAppFrame();

}  // namespace ui
