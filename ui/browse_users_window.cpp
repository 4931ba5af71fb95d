#include "ui/browse_users_window.h"

#include "ui/update_browse_controls.h"
#include "ui/window_styles.h"

namespace ui {

rt::WindowDescription browseUsersWindow() {
    rt::WindowDescription window = documentWindow("BROWSEUSERS$QUICKWINDOW", "Users", 200, 121);
    addUpdateBrowseControls(window, "80L(2)|M~Name~@s30@");
    return window;
}

}  // namespace ui
