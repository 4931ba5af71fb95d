// The three orders of the password-list reports and the names that follow from them: the
// procedure "PRINTP_:KEYSERVICE" owns "PRINTP_:KEYSERVICE$REPORT" and its progress window.
#pragma once

#include <string>
#include <string_view>

namespace ui {

enum class ReportOrder { Service, Url, Name };

inline constexpr ReportOrder kReportOrders[] = {ReportOrder::Service, ReportOrder::Url,
                                                ReportOrder::Name};

std::string_view reportProcedure(ReportOrder order);

// The procedure's name, '$' and the window's name.
std::string reportLabel(ReportOrder order, std::string_view window);

}  // namespace ui
