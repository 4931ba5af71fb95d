// The three password-list reports: one user's entries as a ruled list ordered by service, by
// URL or by login name. Each is started from the frame's Print menu on a thread of its own: it
// asks for the user through the picker (with its login check), generates the pages in a
// progress window a few entries per timer tick, shows them in the report preview and prints
// them when the user chooses Print there.
#pragma once

#include "runtime/task.h"
#include "ui/report_order.h"

namespace rt {
class ThreadContext;
}

namespace reports {

// Entries read per timer tick of the progress window.
inline constexpr int kRecordsPerCycle = 25;
// The fixed count the progress percentage is measured against.
inline constexpr int kRecordsToProcess = 500;

rt::Task<void> PrintPasswords(rt::ThreadContext& context, ui::ReportOrder order);

rt::Task<void> PrintPasswordsByService(rt::ThreadContext& context);
rt::Task<void> PrintPasswordsByUrl(rt::ThreadContext& context);
rt::Task<void> PrintPasswordsByName(rt::ThreadContext& context);

}  // namespace reports
