// The entry comes first in tab order although its right-aligned prompt stands before it.
#include "ui/confirm_password_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = confirm_password;

rt::WindowDescription confirmPasswordWindow() {
    rt::WindowDescription window =
        documentWindow("CONFIRMPASSWORD$WINDOW", "Security Check", 185, 65);
    window.systemMenu = false;

    DescriptionBuilder b(window);
    b.add(Entry, field::Password)
        .at(80, 14, 96, 10)
        .bind("U_:ConfirmPassword", 25)
        .picture("@s20")
        .password();
    b.add(Prompt, field::PasswordPrompt, "Confirm Password:").at(8, 15, 68).align(rt::Align::Right);
    b.add(Button, field::Ok, "OK").at(46, 40, 45, 14).makeDefault();
    b.add(Button, field::Cancel, "Cancel").at(95, 40, 45, 14);
    return window;
}

}  // namespace ui
