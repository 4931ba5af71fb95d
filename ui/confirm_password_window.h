// CONFIRMPASSWORD$WINDOW: the login check that asks for a user's password.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace confirm_password {
inline constexpr int Password = 1;
inline constexpr int PasswordPrompt = 2;
inline constexpr int Ok = 3;
inline constexpr int Cancel = 4;
}  // namespace confirm_password

rt::WindowDescription confirmPasswordWindow();

}  // namespace ui
