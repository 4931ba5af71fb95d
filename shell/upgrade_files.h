// UpgradeFiles: turns a password file of the previous layout into one of the current layout
// under the same name, showing its progress, before the program opens its frame. Start-up
// calls it when opening the password file gives 47.
//
// Every record is copied into a new file (shell/upgrade_files_copy.h), about 1,000 bytes of
// the source (five records) per timer tick, so that the window stays responsive and Cancel
// is looked at between ticks. The new file takes the old one's name only once every record
// is in it; the old file stays next to it as the backup "TRAVO_P.BAK", and a message box says
// where, once: the next start finds the current layout and upgrades nothing. Cancel, a failure
// or the end of the program before that leaves the password file as it was, and the next start
// offers the upgrade again; a failure says so in a message box.
//
// It runs on the caller's thread and returns when its window has closed. CallResponse is
// then CallCompleted when the new file has taken the old one's place, else CallCancelled.
#pragma once

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

rt::Task<void> UpgradeFiles(rt::ThreadContext& context);

}  // namespace app
