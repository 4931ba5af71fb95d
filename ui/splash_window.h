// SPLASH$WINDOW: the borderless picture shown at start.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace splash {
inline constexpr int OuterPanel = 1;
inline constexpr int InnerPanel = 2;
inline constexpr int Picture = 3;
}  // namespace splash

rt::WindowDescription splashWindow();

}  // namespace ui
