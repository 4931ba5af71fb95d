// The password entries in SQLite: table entries with a TEXT column per field and memo, an
// index per key on the key's columns with COLLATE NOCASE (UNIQUE where the key allows no
// duplicates). Queries that order by a key name the same column list, so that SQLite reads
// them through the key's index.
#pragma once

#include <string>

#include "bench/entry_workload.h"
#include "bench/sqlite_connection.h"

namespace vtx::bench {

// "USER COLLATE NOCASE, SERVICE COLLATE NOCASE, NAME COLLATE NOCASE"
std::string keyColumns(const EntryKey& key);
// Creates the table and its indexes unless they exist.
void createEntrySchema(SqliteConnection& db);
// INSERT of one entry, its values bound by bindEntry.
std::string insertEntrySql();
void bindEntry(SqliteConnection& db, sqlite3_stmt& insert, const PasswordEntry& entry);

}  // namespace vtx::bench
