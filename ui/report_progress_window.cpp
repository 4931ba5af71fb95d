// The shared progress dialog with no font of its own: the system's dialog font.
#include "ui/report_progress_window.h"

#include "ui/progress_window.h"

namespace ui {

rt::WindowDescription reportProgressWindow(ReportOrder order) {
    return progressWindow(reportLabel(order, "PROGRESSWINDOW"), {15, 15, 111, 12},
                          {45, 42, 50, 15});
}

}  // namespace ui
