// The shared-file workload of vtx_worker add on SQLite: one of several processes adding rows
// of the shared table (tests/support/shared_rows.h) to one database, each row in its own
// transaction, with the same random reads by ID after each add.
//
//   column    type      index
//   id        INTEGER   unique
//   writer    INTEGER   unique together with serial
//   serial    INTEGER
//   payload   TEXT
//   checksum  INTEGER
//
// Failures are thrown as std::runtime_error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vtx::bench {

// Creates the database with the table, in this journal mode ("DELETE", "WAL").
void createSqliteSharedRows(const std::string& path, std::string_view journalMode);

// Adds the rows with IDs from .. from + count - 1, waiting for other writers' locks up to a
// busy time-out, with synchronous=FULL.
void addSqliteSharedRows(const std::string& path, std::int32_t from, std::int32_t count,
                         std::uint32_t seed, int readsPerAdd);

// The number of rows in the database.
std::int64_t countSqliteSharedRows(const std::string& path);

}  // namespace vtx::bench
