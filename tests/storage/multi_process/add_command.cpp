// vtx_worker add: one writer among several on the shared table.
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/support/shared_table.h"
#include "vtx/driver.h"
#include "vtx/error_text.h"

namespace vtx::worker {

namespace {

// Adds a run of consecutive IDs to the shared table and, after each add, reads rows back and
// checks the row count while other processes may be writing too. readProblem returns a message or
// nothing, and runAdd turns the first message or error code into a line on stderr and exit code 1.
// Zero is returned only once the closing call has succeeded as well.
int fail(const std::string& message) {
    std::fprintf(stderr, "vtx_worker add: %s\n", message.c_str());
    return 1;
}

std::string failed(const char* what, std::int32_t id, ErrorCode error) {
    return std::string(what) + " of ID " + std::to_string(id) +
           " failed: " + std::to_string(error) + " " + errorText(error);
}

// Reads the row with this ID; a row found must be whole and be that row.
std::optional<std::string> readProblem(TableHandle& table, std::int32_t id, bool mustExist) {
    // The ID set in the buffer is the key value to look up; the read then fills the same buffer,
    // so the caller's id is kept for the comparison below.
    test::setSharedId(table.buffer(), id);
    const ErrorCode error = table.getByKey(test::kSharedIdKey);
    if (error == kRecordNotFound && !mustExist) return std::nullopt;
    if (error != kOk) return failed("get", id, error);
    if (auto problem = test::rowProblem(table.buffer())) return problem;
    // rowProblem is not told which ID was asked for, so a whole but different row has to be caught
    // here.
    if (test::sharedRowOf(table.buffer()).id != id)
        return "get of ID " + std::to_string(id) + " read row " +
               std::to_string(test::sharedRowOf(table.buffer()).id);
    return std::nullopt;
}

}  // namespace

int runAdd(const AddOptions& options) {
    test::SharedTable shared(options.file);
    TableHandle& table = shared.handle;
    if (const ErrorCode error = table.open(); error != kOk)
        return fail("open " + options.file + ": " + std::to_string(error) + " " + errorText(error));

    std::mt19937 random(options.seed);
    for (std::int32_t serial = 0; serial < options.count; ++serial) {
        const std::int32_t id = options.from + serial;
        table.buffer().image = test::sharedRowImage({id, options.from, serial});
        if (const ErrorCode error = table.add(); error != kOk)
            return fail(failed("add", id, error));

        for (int read = 0; read < options.readsPerAdd; ++read) {
            // Even reads pick from this writer's own IDs, which are all added by now and must be
            // found. Odd reads pick from 0 up to id and accept a missing row. With from = 100 and
            // serial = 2 the ranges are 100..102 and 0..102; id must not be negative, or the
            // second range would be reversed.
            const bool own = read % 2 == 0;
            const std::int32_t lowest = own ? options.from : 0;
            const std::int32_t target =
                std::uniform_int_distribution<std::int32_t>(lowest, id)(random);
            if (auto problem = readProblem(table, target, own)) return fail(*problem);
        }
        std::uint32_t rows = 0;
        if (const ErrorCode error = table.rowCount(rows); error != kOk)
            return fail(failed("row count after the add", id, error));
        // Only a lower bound can be checked, since other writers may raise the count at any time:
        // after serial 4 it must be at least 5.
        if (rows < static_cast<std::uint32_t>(serial + 1))
            return fail("row count " + std::to_string(rows) + " after " +
                        std::to_string(serial + 1) + " adds of this writer alone");
    }
    if (const ErrorCode error = table.close(); error != kOk)
        return fail("close: " + std::to_string(error) + " " + errorText(error));
    return 0;
}

}  // namespace vtx::worker
