// vtx_worker lock: locks the shared table against the other processes for a while, then
// unlocks it.
#include <chrono>
#include <thread>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/storage/multi_process/worker_steps.h"
#include "tests/support/shared_table.h"
#include "vtx/driver.h"

namespace vtx::worker {

int runLock(const LockOptions& options) {
    test::SharedTable shared(options.file);
    TableHandle& table = shared.handle;
    if (const ErrorCode error = table.open(); error != kOk)
        return failure("lock", "open " + options.file, error);
    if (const ErrorCode error = table.lockTable(options.timeoutSeconds); error != kOk)
        return failure("lock", "table lock", error);
    announce("locked");

    std::this_thread::sleep_for(std::chrono::milliseconds(options.keepMilliseconds));
    if (const ErrorCode error = table.unlockTable(); error != kOk)
        return failure("lock", "unlock", error);
    announce("unlocked");
    if (const ErrorCode error = table.close(); error != kOk) return failure("lock", "close", error);
    return 0;
}

}  // namespace vtx::worker
