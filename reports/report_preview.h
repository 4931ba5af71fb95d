// REPORTPREVIEW: the pages a report generated, shown before anything is printed.
#pragma once

#include <string>
#include <vector>

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace reports {

// Shows the page image files of `pages` (at least one, in page order); answers CallCompleted in
// CallResponse when the user chose Print, CallCancelled otherwise.
rt::Task<void> ReportPreview(rt::ThreadContext& context, std::vector<std::string> pages);

}  // namespace reports
