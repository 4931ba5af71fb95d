// The write routines of the password and tip records: each changes the record in the thread's
// buffer inside a transaction that waits at most 2 seconds for another program's lock, shows
// its own notice when it fails, and answers 0 when it has written, 1 when not. Every path
// ends with the transaction committed or rolled back, and no notice is shown while it is
// open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "runtime/task.h"

namespace app {

// How long a write routine waits for another program's lock on a file, in seconds.
inline constexpr std::uint32_t kWriteLockTimeout = 2;

// Deletes the record in the buffer, found again by its position in the file's first key.
rt::Task<int> DeletePassword(rt::ThreadContext& context);
rt::Task<int> DeleteTip(rt::ThreadContext& context);
// Writes the buffer over the current record.
rt::Task<int> UpdatePassword(rt::ThreadContext& context);
rt::Task<int> UpdateTip(rt::ThreadContext& context);

// The steps the user routines share with these.
namespace writes {

// Begins the transaction on the files, the first one first; on failure keeps the error,
// rolls back and shows notice 34 for the operation ("Delete", "Update") on the first file.
rt::Task<bool> begin(rt::ThreadContext& context, std::vector<DataFile> files,
                     const char* operation);
// Commits; a commit that fails is reported with the notice given (15 or 17) on the file, or,
// when the transaction's control file could not be created, with the notice that names it
// and its folder.
rt::Task<bool> commit(rt::ThreadContext& context, DataFile file, int failureNotice);
// Deletes the record at the kept position of the key; the transaction is open.
rt::Task<bool> removeKept(rt::ThreadContext& context, DataFile file, std::uint8_t key,
                          std::string position);
// Writes the buffer over the current record, with notice 15 naming the file or, after 89,
// the other station.
rt::Task<bool> put(rt::ThreadContext& context, DataFile file);

}  // namespace writes

}  // namespace app
