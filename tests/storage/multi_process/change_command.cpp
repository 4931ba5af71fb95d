// vtx_worker change: another station's change of one row of the shared table, committed at
// once.
#include <string>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/storage/multi_process/worker_steps.h"
#include "tests/support/shared_table.h"
#include "vtx/driver.h"

namespace vtx::worker {

// Looks up one row by ID, replaces its payload in the table's buffer and puts it back, leaving at
// the first error with the result of failure. The word "changed" is announced only after the put
// has succeeded, and before the table is closed.
int runChange(const ChangeOptions& options) {
    test::SharedTable shared(options.file);
    TableHandle& table = shared.handle;
    const std::string row = "ID " + std::to_string(options.id);
    if (const ErrorCode error = table.open(); error != kOk)
        return failure("change", "open " + options.file, error);
    test::setSharedId(table.buffer(), options.id);
    if (const ErrorCode error = table.getByKey(test::kSharedIdKey); error != kOk)
        return failure("change", "read of " + row, error);
    // The payload is set after the read, which fills the buffer; set earlier, it would be
    // overwritten.
    test::setSharedPayload(table.buffer(), options.payload);
    if (const ErrorCode error = table.put(); error != kOk)
        return failure("change", "put of " + row, error);
    announce("changed");
    if (const ErrorCode error = table.close(); error != kOk)
        return failure("change", "close", error);
    return 0;
}

}  // namespace vtx::worker
