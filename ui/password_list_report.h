// PRINTP_:KEYSERVICE$REPORT and its URL and name twins: one user's password entries as a ruled
// list, in thousandths of an inch.
#pragma once

#include "runtime/window_description.h"
#include "ui/report_order.h"

namespace ui {

namespace password_list_report {
inline constexpr int Detail = -1;
inline constexpr int Service = 1;
inline constexpr int Url = 2;
inline constexpr int Name = 3;
inline constexpr int Password = 4;
inline constexpr int Notes = 5;
inline constexpr int PageNumber = 6;
}  // namespace password_list_report

// "Passwords by Service", "Passwords by URL", "Passwords by Name": the page title and the print
// job's name.
const char* passwordListTitle(ReportOrder order);

rt::WindowDescription passwordListReport(ReportOrder order);

}  // namespace ui
