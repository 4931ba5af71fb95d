// A table of password entries under benchmark, behind the operations the table benchmark
// needs, so that the same workload code drives our table layer and SQLite. Failures throw
// std::runtime_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bench/entry_workload.h"

namespace vtx::bench {

class EntryDb {
public:
    virtual ~EntryDb() = default;

    // Adds all entries and commits them together.
    virtual void addAllCommitted(std::span<const PasswordEntry> entries) = 0;
    // Reads every entry with all its fields and memos in the order of kEntryKeys[key];
    // returns how many there were.
    virtual std::size_t walkInKeyOrder(std::size_t key) = 0;
    // Reads the entry with the user, service and login name of `entry`, with its memos, as
    // an operation of its own; false when there is none.
    virtual bool getByService(const PasswordEntry& entry) = 0;
    // Size of the database on disk with everything committed.
    virtual std::uint64_t bytesOnDisk() = 0;
};

// Our table in the data file at path (file and table created when missing), with durable
// flushes.
std::unique_ptr<EntryDb> openVtxEntryDb(const std::string& path);

// SQLite at path: one table with a TEXT column per field and memo, one index per key, with
// the journal mode given ("DELETE", "WAL") and the default synchronous setting.
std::unique_ptr<EntryDb> openSqliteEntryDb(const std::string& path, std::string_view journalMode);

}  // namespace vtx::bench
