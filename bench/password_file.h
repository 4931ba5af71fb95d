// The program's password file under benchmark, behind the operations the driver benchmark
// needs, so that the same workload code drives our driver and SQLite. Opening a file opens
// it as the program does when a list window starts: a fresh connection that starts from what
// is on disk. Failures throw std::runtime_error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/entry_workload.h"
#include "data/data_dictionary.h"
#include "vtx/env.h"

namespace vtx::bench {

class PasswordFile {
public:
    virtual ~PasswordFile() = default;

    // Adds one entry. Outside a bulk load the add is committed and on disk when it returns.
    virtual void add(const PasswordEntry& entry) = 0;
    // A bulk load of the adds between the two: ours in stream mode or in one multi-file
    // transaction (BulkMode), SQLite in one transaction. endBulk commits what is left.
    virtual void beginBulk() = 0;
    virtual void endBulk() = 0;
    // Reads the user's entries in the order of kEntryKeys[key], as the password list does:
    // from the user's first entry, each with its fields and memos, until the user changes or
    // limit rows have been read. Returns how many were read.
    virtual std::size_t readUserEntries(std::size_t key, std::string_view user,
                                        std::size_t limit) = 0;
};

enum class BulkMode { Stream, Transaction };

// The benchmarks' own owner passwords; they encipher only their temporary files.
travoken::OwnerPasswords benchOwnerPasswords();

// The program's password file (its own declaration, enciphered) in directory, created with
// its table when missing, through a table handle on a registry of its own, which asks the
// operating system through env.
std::unique_ptr<PasswordFile> openDriverPasswordFile(const std::filesystem::path& directory,
                                                     BulkMode bulk = BulkMode::Stream,
                                                     Env& env = systemEnv());

// The program's Users file in directory, holding `user` alone without a login password, so
// that the user picker takes that user at once. Failures throw std::runtime_error.
void createSingleUserFile(const std::filesystem::path& directory, const std::string& user);

// SQLite in directory, with the journal mode given ("DELETE", "WAL") and the default
// synchronous setting; the schema is created when missing.
std::unique_ptr<PasswordFile> openSqlitePasswordFile(const std::filesystem::path& directory,
                                                     std::string_view journalMode);

}  // namespace vtx::bench
