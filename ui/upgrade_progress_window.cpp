// The shared progress dialog in the font of the program's own windows.
#include "ui/upgrade_progress_window.h"

#include "ui/progress_window.h"
#include "ui/window_styles.h"

namespace ui {

rt::WindowDescription upgradeProgressWindow() {
    rt::WindowDescription window =
        progressWindow("UPGRADEFILES$PROGRESSWINDOW", {5, 15, 133, 15}, {56, 42, 30, 13});
    window.font = sansSerif(8);
    return window;
}

}  // namespace ui
