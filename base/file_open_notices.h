// What the user is told when a data file does not open, for the two failures that need more
// than an error number: a file that another program holds, and a file that cannot be read.
//
// Both boxes name the file by its label and its path. A file another program holds ends only
// the procedure that asked for it; a file that cannot be read (damaged, or enciphered with
// another owner password than the program's) ends the program, which cannot work without it.
#pragma once

#include "base/data_files.h"
#include "runtime/task.h"
#include "vtx/error_codes.h"

namespace app {

// Says that another program is using the file and to try again when it has finished.
rt::Task<void> ShowFileInUse(rt::ThreadContext& context, DataFile file, vtx::ErrorCode error);

// Says what is likely wrong with the file and where to look, then ends the program. A file
// whose cut-short change cannot be settled yet is told so, with the reason.
rt::Task<void> ShowUnreadableFile(rt::ThreadContext& context, DataFile file, vtx::ErrorCode error);

}  // namespace app
