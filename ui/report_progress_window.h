// PRINTP_:KEYSERVICE$PROGRESSWINDOW and its URL and name twins: the progress of generating a
// password-list report.
#pragma once

#include "runtime/window_description.h"
#include "ui/report_order.h"

namespace ui {

// Field numbers: those of ui/progress_window.h.
rt::WindowDescription reportProgressWindow(ReportOrder order);

}  // namespace ui
