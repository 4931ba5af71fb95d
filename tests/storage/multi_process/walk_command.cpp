// vtx_worker walk: a reader that walks the shared table while others add to it, checking
// what a reader may never see: a torn row, keys out of order, a writer's run with a gap (a
// later add seen without an earlier one), or more or fewer rows than the counts allow.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>

#include "tests/storage/multi_process/worker_commands.h"
#include "tests/support/shared_table.h"
#include "vtx/driver.h"
#include "vtx/error_text.h"

namespace vtx::worker {

namespace {

struct Walked {
    std::uint32_t rows = 0;
    std::optional<std::string> problem;
};

std::string failed(const char* what, ErrorCode error) {
    return std::string(what) + " failed: " + std::to_string(error) + " " + errorText(error);
}

std::string describe(const test::SharedRow& row) {
    return "ID " + std::to_string(row.id) + " (writer " + std::to_string(row.writer) + ", serial " +
           std::to_string(row.serial) + ")";
}

// What is wrong with row following previous (none for the first row) in this key's order.
std::optional<std::string> orderProblem(std::uint8_t key,
                                        const std::optional<test::SharedRow>& previous,
                                        const test::SharedRow& row) {
    if (!previous) {
        if (row.serial != 0) return "the first row is " + describe(row) + ", not a writer's first";
        return std::nullopt;
    }
    const bool ascending =
        key == test::kSharedIdKey
            ? row.id > previous->id
            : std::tie(row.writer, row.serial) > std::tie(previous->writer, previous->serial);
    if (!ascending) return describe(row) + " follows " + describe(*previous) + " in key order";
    const std::int32_t expectedSerial = row.writer == previous->writer ? previous->serial + 1 : 0;
    if (row.serial != expectedSerial)
        return describe(row) + " follows " + describe(*previous) + ": a gap in its writer's adds";
    return std::nullopt;
}

Walked walk(TableHandle& table, std::uint8_t key) {
    Walked walked;
    std::uint32_t before = 0, after = 0;
    if (const ErrorCode error = table.rowCount(before); error != kOk)
        return {0, failed("row count before the walk", error)};
    if (const ErrorCode error = table.startOfKey(key); error != kOk)
        return {0, failed("start of key", error)};
    std::optional<test::SharedRow> previous;
    for (;;) {
        const ErrorCode error = table.next();
        if (error == kRecordNotAvailable) break;
        if (error != kOk) return {walked.rows, failed("next", error)};
        if (auto problem = test::rowProblem(table.buffer())) return {walked.rows, problem};
        const test::SharedRow row = test::sharedRowOf(table.buffer());
        if (auto problem = orderProblem(key, previous, row)) return {walked.rows, problem};
        previous = row;
        ++walked.rows;
    }
    if (const ErrorCode error = table.rowCount(after); error != kOk)
        return {walked.rows, failed("row count after the walk", error)};
    if (walked.rows < before || walked.rows > after)
        walked.problem = "the walk saw " + std::to_string(walked.rows) + " rows, the count was " +
                         std::to_string(before) + " before it and " + std::to_string(after) +
                         " after it";
    return walked;
}

}  // namespace

int runWalk(const WalkOptions& options) {
    test::SharedTable shared(options.file);
    TableHandle& table = shared.handle;
    if (const ErrorCode error = table.open(); error != kOk) {
        std::fprintf(stderr, "vtx_worker walk: open %s: %d %s\n", options.file.c_str(),
                     static_cast<int>(error), errorText(error).c_str());
        return 1;
    }
    int round = 0;
    Walked walked;
    while (round < options.rounds) {
        const std::uint8_t key = round % 2 == 0 ? test::kSharedIdKey : test::kSharedWriterKey;
        walked = walk(table, key);
        ++round;
        if (walked.problem) {
            std::fprintf(stderr, "vtx_worker walk: round %d by %s, after %u rows: %s\n", round,
                         key == test::kSharedIdKey ? "KEYID" : "KEYWRITER", walked.rows,
                         walked.problem->c_str());
            return 1;
        }
        if (options.untilRows != 0 && walked.rows >= options.untilRows) break;
    }
    std::printf("vtx_worker walk: %d walks, the last saw %u rows\n", round, walked.rows);
    return 0;
}

}  // namespace vtx::worker
