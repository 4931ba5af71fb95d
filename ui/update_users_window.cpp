// Three required entries on one tab, then a three-line hint about the value that switches the
// login prompt off. The password entries take 20 characters of their 25-character fields.
#include "ui/update_users_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
using rt::Align;
namespace field = update_users;

// Starts from the shared document header, then adds the controls parent first: the sheet's index
// places the tab, and the tab's index places the prompts and entries. The hint and buttons name no
// parent and so belong to the window.
rt::WindowDescription updateUsersWindow() {
    rt::WindowDescription window =
        documentWindow("UPDATEUSERS$QUICKWINDOW", "Update User Information", 212, 114);
    window.helpId = "UpdateUsers";

    DescriptionBuilder b(window);
    const int sheet = b.add(Sheet, field::Sheet).at(4, 4, 204, 60).index();
    const int tab = b.add(sheet, Tab, 0, "General").index();
    b.add(tab, Prompt, field::NamePrompt, "&Name:").at(8, 20).align(Align::Right);
    b.add(tab, Entry, field::Name)
        .at(80, 20, 124, 10)
        .bind("U_:Name", 30)
        .picture("@s30")
        .required()
        .message("Login Name")
        .tooltip("Login Name");
    b.add(tab, Prompt, field::PasswordPrompt, "&Password:").at(8, 34).align(Align::Right);
    b.add(tab, Entry, field::Password)
        .at(80, 34, 124, 10)
        .bind("U_:Password", 25)
        .picture("@s20")
        .required()
        .password()
        .message("Login Password")
        .tooltip("Login Password");
    b.add(tab, Prompt, field::ConfirmPrompt, "Confirm Password:").at(8, 48).align(Align::Right);
    // Bound to a variable of its own, so the second typing does not overwrite the first. The
    // description only lays out and binds; it does not compare the two.
    b.add(tab, Entry, field::ConfirmPassword)
        .at(80, 48, 124, 10)
        .bind("U_:ConfirmPassword", 25)
        .picture("@s20")
        .required()
        .password();

    // The quoted value has 12 characters, so it fits the 20 that the password picture takes. The
    // three lines stand 9 units apart, at 69, 78 and 87, below the sheet's end at 64.
    b.add(String, field::HintLine1, "Tip:  If you enter a password of 'Pass Omitted', you will not")
        .at(11, 69);
    b.add(String, field::HintLine2, "have to enter the password each time you access this user's")
        .at(11, 78);
    b.add(String, field::HintLine3, "password list.").at(11, 87);
    // One more step of 9 below the last hint line; 96 + 14 = 110 stays inside the height of 114.
    b.add(Button, field::Ok, "&OK").at(59, 96, 45, 14).makeDefault();
    b.add(Button, field::Cancel, "Cancel").at(107, 96, 45, 14);
    return window;
}

}  // namespace ui
