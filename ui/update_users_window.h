// UPDATEUSERS$QUICKWINDOW: the user form.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace update_users {
// Numbers are unique only within one window: 1 is also the sheet of other forms.
inline constexpr int Sheet = 1;
inline constexpr int NamePrompt = 2;
// No paste or copy buttons here, so the number after a field is the next prompt's.
inline constexpr int Name = 3;
inline constexpr int PasswordPrompt = 4;
inline constexpr int Password = 5;
inline constexpr int ConfirmPrompt = 6;
inline constexpr int ConfirmPassword = 7;
inline constexpr int HintLine1 = 8;
inline constexpr int HintLine2 = 9;
inline constexpr int HintLine3 = 10;
inline constexpr int Ok = 11;
inline constexpr int Cancel = 12;
}  // namespace update_users

rt::WindowDescription updateUsersWindow();

}  // namespace ui
