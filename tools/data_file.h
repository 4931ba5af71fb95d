// Opening a data file for a command: its store, deciphered with the owner password, and the
// tables a command names. Every failure is printed on the error stream, prefixed by
// "vtxtool: ", and answered with null or false.
//
// A command shares the file as the program does: opened deny none, its store takes the
// header lock at every operation (the reader slot to read, the writer's lock to change), so
// readers see whole commits and a writer waits its turn. A command that needs the file
// alone (rebuild, pack) opens it deny all and fails while any other program has it open.
// An interrupted commit is settled by the program's own decision; when that decision
// refuses the file, the command says so instead of guessing at the owner password.
//
// A file whose header does not validate is an enciphered file opened with a wrong or
// missing password, or a damaged one; the store cannot tell which, and the message says
// so. Such a file is tried once more without the password (a file stored plain opens
// whatever password was given) and, when no password was given, with the one asked for.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/store.h"
#include "storage/table.h"
#include "storage/table_catalog.h"
#include "tools/owner_password.h"
#include "vtx/file_io.h"

namespace vtx::tool {

// How a command opens a data file.
enum class FileMode {
    Read,   // read only, deny none
    Write,  // read and write, deny none: changes wait for the writer's lock
    Alone,  // read and write, deny all: no other program may have the file open
};

// How long a command waits at most for its turn at a shared file that other programs keep
// locked, for each operation that opens, reads or changes it, before it gives up (32, said
// with sayInUse).
inline constexpr auto kLockPatience = std::chrono::seconds(10);

// For FileMode::Alone, `command` names the command that needs the file alone.
std::unique_ptr<Store> openDataFile(const std::string& path, FileMode mode, OwnerPassword& password,
                                    std::ostream& err, std::string_view command = {});

// Says that another program has the file, so that the command cannot run now.
void sayInUse(std::ostream& err, const std::string& path);

// The file itself read through the owner password's cipher, for the layout checks.
std::unique_ptr<FileIo> openDecipheredFile(const std::string& path, const OwnerPassword& password,
                                           std::ostream& err);

// "FILE" or "FILE\!TABLE".
struct FileArgument {
    std::string path;
    std::string table;  // upper-cased; empty when not named
};
FileArgument splitFileArgument(std::string_view argument);

// The stored tables a command works on: the named one, or every table when none is named.
bool chooseTables(Store& store, const FileArgument& file, std::vector<StoredTable>& tables,
                  std::ostream& err);
// Exactly one table: the named one, or the file's only table.
bool chooseOneTable(Store& store, const FileArgument& file, StoredTable& table, std::ostream& err);

// Opens a stored table by its own definition.
std::unique_ptr<Table> openStoredTable(Store& store, const StoredTable& stored, std::ostream& err);

// Calls `each` with every row of a table in record order; false when a row cannot be read.
bool forEachRow(Store& store, Table& table,
                const std::function<void(std::uint32_t, const Row&)>& each, std::ostream& err);

}  // namespace vtx::tool
