// vtx_worker rename: a change of two data files at once, as the program's user rename makes
// one: each round is one multi-file transaction that gives the same rows of both shared
// tables the same new payload.
#include <chrono>
#include <string>
#include <thread>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/storage/multi_process/worker_steps.h"
#include "tests/support/shared_rows.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx::worker {

namespace {

// Gives the rows 0, step, 2 * step, ... below `rows` of the table this payload.
ErrorCode renameRows(TableHandle& table, const RenameOptions& options, const std::string& payload) {
    for (std::int32_t id = 0; id < options.rows; id += options.step) {
        test::setSharedId(table.buffer(), id);
        if (const ErrorCode error = table.getByKey(test::kSharedIdKey); error != kOk) return error;
        test::setSharedPayload(table.buffer(), payload);
        if (const ErrorCode error = table.put(); error != kOk) return error;
    }
    return kOk;
}

}  // namespace

int runRename(const RenameOptions& options) {
    const Declaration firstDeclaration = test::sharedRowsDeclaration(options.file);
    const Declaration secondDeclaration = test::sharedRowsDeclaration(options.second);
    StoreRegistry registry;
    TableHandle first(firstDeclaration, registry, "/");
    TableHandle second(secondDeclaration, registry, "/");
    for (TableHandle* table : {&first, &second})
        if (const ErrorCode error = table->open(); error != kOk)
            return failure("rename", "open", error);

    for (int round = 1; round <= options.rounds; ++round) {
        const std::string payload = "generation " + std::to_string(round);
        for (TableHandle* table : {&first, &second}) {
            if (const ErrorCode error = table->beginTransaction(); error != kOk)
                return failure("rename", "begin of " + payload, error);
            if (const ErrorCode error = renameRows(*table, options, payload); error != kOk)
                return failure("rename", "change to " + payload, error);
        }
        if (const ErrorCode error = first.commitTransaction(); error != kOk)
            return failure("rename", "commit of " + payload, error);
        announce("renamed");
        std::this_thread::sleep_for(std::chrono::milliseconds(options.pauseMilliseconds));
    }
    for (TableHandle* table : {&first, &second})
        if (const ErrorCode error = table->close(); error != kOk)
            return failure("rename", "close", error);
    return 0;
}

}  // namespace vtx::worker
