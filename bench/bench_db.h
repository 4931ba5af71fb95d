// One database under benchmark, behind the operations the workloads need, so that the same
// workload code drives our store and SQLite. Failures throw std::runtime_error: a benchmark
// that cannot do its work has no number to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bench/workload.h"

namespace vtx::bench {

class BenchDb {
public:
    virtual ~BenchDb() = default;

    // Inserts one record and commits it on its own.
    virtual void insertCommitted(const BenchRecord& record) = 0;
    // Inserts all records and commits them together.
    virtual void insertAllCommitted(std::span<const BenchRecord> records) = 0;
    // Reads every record in key order; returns how many there were.
    virtual std::size_t scanInOrder() = 0;
    // Looks up one key, as an operation of its own.
    virtual bool find(std::string_view key) = 0;
    // Size of the database on disk with everything committed.
    virtual std::uint64_t bytesOnDisk() = 0;
};

// Our store in the data file at path (created when missing). Without durable flushes a
// commit still writes everything but never waits for the disk.
std::unique_ptr<BenchDb> openVtxDb(const std::string& path, bool durableFlush);

// SQLite at path, table t(k BLOB PRIMARY KEY, v BLOB), with the journal mode ("DELETE",
// "WAL") and synchronous setting ("FULL", "OFF") given.
std::unique_ptr<BenchDb> openSqliteDb(const std::string& path, std::string_view journalMode,
                                      std::string_view synchronous);

}  // namespace vtx::bench
