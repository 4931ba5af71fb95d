/*
 * Turns a report order into its procedure name and prefixes window labels with it, so that a
 * report and its progress window share one stem.
 */
#include "ui/report_order.h"

namespace ui {

std::string_view reportProcedure(ReportOrder order) {
    switch (order) {
        case ReportOrder::Service:
            return "PRINTP_:KEYSERVICE";
        case ReportOrder::Url:
            return "PRINTP_:KEYURL";
        case ReportOrder::Name:
            return "PRINTP_:KEYNAME";
    }
    return {};
}

std::string reportLabel(ReportOrder order, std::string_view window) {
    // For Url and "REPORT" the result is "PRINTP_:KEYURL$REPORT".
    std::string label(reportProcedure(order));
    label += '$';
    label += window;
    return label;
}

}  // namespace ui
