#include "reports/report_preview.h"

#include "app/procedure_call.h"

namespace reports {

rt::Task<void> ReportPreview(rt::ThreadContext& context, std::vector<std::string>) {
    app::ProcedureCall call(context);
    co_return;
}

}  // namespace reports
