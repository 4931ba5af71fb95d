// UPDATETIPS$QUICKWINDOW: the tip form.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace update_tips {
inline constexpr int Sheet = 1;
inline constexpr int TipPrompt = 2;
inline constexpr int Tip = 3;
inline constexpr int Ok = 4;
inline constexpr int Cancel = 5;
}  // namespace update_tips

rt::WindowDescription updateTipsWindow();

}  // namespace ui
