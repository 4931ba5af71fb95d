// vtx_worker hold: holds one row of the shared table against the other processes for a while,
// optionally changing it, then lets it go.
#include <chrono>
#include <string>
#include <thread>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/storage/multi_process/worker_steps.h"
#include "tests/support/shared_table.h"
#include "vtx/driver.h"

namespace vtx::worker {

// Requests a hold, reads the row under it, sleeps, optionally puts a new payload, then releases
// the row and closes the table. Each stage is announced only after its call has succeeded, so
// "held" means the row has been read under the hold.
int runHold(const HoldOptions& options) {
    test::SharedTable shared(options.file);
    TableHandle& table = shared.handle;
    const std::string row = "ID " + std::to_string(options.id);
    if (const ErrorCode error = table.open(); error != kOk)
        return failure("hold", "open " + options.file, error);
    // The hold is requested before the read it is meant for, with the caller's timeout in seconds.
    if (const ErrorCode error = table.hold(options.timeoutSeconds); error != kOk)
        return failure("hold", "hold request", error);
    test::setSharedId(table.buffer(), options.id);
    if (const ErrorCode error = table.getByKey(test::kSharedIdKey); error != kOk)
        return failure("hold", "held read of " + row, error);
    announce("held");

    std::this_thread::sleep_for(std::chrono::milliseconds(options.keepMilliseconds));
    // An empty payload means no change, so this command cannot write an empty one.
    if (!options.change.empty()) {
        test::setSharedPayload(table.buffer(), options.change);
        if (const ErrorCode error = table.put(); error != kOk)
            return failure("hold", "put of " + row, error);
        announce("changed");
    }
    // The release is explicit on both paths, with or without a put before it.
    if (const ErrorCode error = table.releaseRow(); error != kOk)
        return failure("hold", "release of " + row, error);
    announce("released");
    if (const ErrorCode error = table.close(); error != kOk) return failure("hold", "close", error);
    return 0;
}

}  // namespace vtx::worker
