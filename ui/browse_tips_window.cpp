// Unlike the other lists it opens where the window system places it, not centred.
#include "ui/browse_tips_window.h"

#include "ui/update_browse_controls.h"
#include "ui/window_styles.h"

namespace ui {

rt::WindowDescription browseTipsWindow() {
    rt::WindowDescription window =
        documentWindow("BROWSETIPS$QUICKWINDOW", "Browse Tips", 215, 128);
    window.centred = false;
    addUpdateBrowseControls(window, "1020L~Tip~@s255@");
    return window;
}

}  // namespace ui
