// DISPLAYALL$WINDOW: every field of one password entry, the password in plain text.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace display_all {
inline constexpr int Ok = 1;
inline constexpr int User = 2;
inline constexpr int Service = 4;
inline constexpr int Url = 6;
inline constexpr int Name = 8;
inline constexpr int Password = 10;
inline constexpr int Notes = 12;
inline constexpr int MoreNotes = 14;
}  // namespace display_all

rt::WindowDescription displayAllWindow();

}  // namespace ui
