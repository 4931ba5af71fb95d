// PREVIEW:JUMPTOPAGE$JUMPWINDOW: the report preview's dialog that asks for a page number.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace jump_to_page {
inline constexpr int PagePrompt = 1;
inline constexpr int Page = 2;
inline constexpr int Ok = 3;
inline constexpr int Cancel = 4;
}  // namespace jump_to_page

rt::WindowDescription jumpToPageWindow();

}  // namespace ui
