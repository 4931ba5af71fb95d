// The list and "&Select" stand on the window; "Cancel" stands on the sheet's one tab "Name".
#include "ui/select_users_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = select_users;

rt::WindowDescription selectUsersWindow() {
    rt::WindowDescription window =
        documentWindow("SELECTUSERS$QUICKWINDOW", "Select User", 200, 171);

    DescriptionBuilder b(window);
    b.add(List, field::List).at(8, 20, 184, 124).format("80L(2)|M~Name~@s30@").pageLoaded();
    b.add(Button, field::Select, "&Select").at(147, 148, 45, 14).makeDefault();
    const int sheet = b.add(Sheet, field::Sheet).at(4, 4, 192, 162).index();
    const int tab = b.add(sheet, Tab, 0, "Name").index();
    b.add(tab, Button, field::Cancel, "Cancel").at(98, 148, 45, 14);
    return window;
}

}  // namespace ui
