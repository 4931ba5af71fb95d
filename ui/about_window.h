// ABOUT$WINDOW: the product line and one tip of the day, with paging through the tips.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace about {
inline constexpr int Ok = 1;
inline constexpr int ProductLine = 2;
inline constexpr int MakerLine = 3;
inline constexpr int PurposeLine = 4;
inline constexpr int PurposeLine2 = 5;
inline constexpr int TipGroup = 10;
inline constexpr int Tip = 11;
inline constexpr int Next = 12;
inline constexpr int Previous = 13;
inline constexpr int AddTips = 14;
}  // namespace about

rt::WindowDescription aboutWindow();

}  // namespace ui
