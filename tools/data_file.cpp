// Opening data files and choosing their tables for the commands.
#include "tools/data_file.h"

#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <system_error>

#include "storage/ciphered_file.h"
#include "storage/record_keys.h"
#include "storage/transaction_recovery.h"
#include "text/ascii.h"
#include "vtx/env.h"
#include "vtx/error_text.h"
#include "vtx/file_name.h"

namespace vtx::tool {

namespace {

// A refused open that the file's permissions would allow comes from another program's
// sharing.
bool refusedBySharing(const std::string& path, FileMode mode, int error) {
    if (error != EACCES && error != EAGAIN) return false;
    return ::access(path.c_str(), mode == FileMode::Read ? R_OK : R_OK | W_OK) == 0;
}

std::unique_ptr<FileIo> openFile(const std::string& path, FileMode mode, std::string_view command,
                                 std::ostream& err) {
    const OpenRequest request{
        .path = path,
        .access = mode == FileMode::Read ? Access::ReadOnly : Access::ReadWrite,
        .sharing = mode == FileMode::Alone ? Sharing::DenyAll : Sharing::DenyNone};
    std::unique_ptr<FileIo> file;
    const int error = systemEnv().openFile(request, file);
    if (error == 0) return file;
    if (!refusedBySharing(path, mode, error))
        err << "vtxtool: cannot open " << path << ": " << std::generic_category().message(error)
            << '\n';
    else if (mode == FileMode::Alone)
        err << "vtxtool: " << path << " is in use by another program; " << command
            << " needs it alone: close the program and try again\n";
    else
        sayInUse(err, path);
    return nullptr;
}

struct Attempt {
    std::unique_ptr<Store> store;
    bool fileOpened = false;  // when not, the reason has been printed
    ErrorCode error = kOk;    // the store's answer
    // Why the recovery decision refused the file; empty when it did not.
    std::shared_ptr<std::string> refusal = std::make_shared<std::string>();
};

// The store as the program opens it: the header lock at every operation of a shared file,
// none for a file held alone, and the program's decision on an interrupted commit.
Attempt openStore(const std::string& path, FileMode mode, std::string_view command,
                  std::string_view ownerPassword, std::ostream& err) {
    Attempt attempt;
    auto file = openFile(path, mode, command, err);
    if (!file) return attempt;
    attempt.fileOpened = true;
    StoreOptions options;
    options.shared = mode != FileMode::Alone;
    options.headerLocking =
        mode == FileMode::Alone ? HeaderLocking::None : HeaderLocking::EveryOperation;
    options.readOnly = mode == FileMode::Read;
    options.lockLimit = kLockPatience;
    options.ownerPassword = std::string(ownerPassword);
    options.transactionUnfinished = decideByControlFile(
        systemEnv(), path,
        [refusal = attempt.refusal](std::string why) { *refusal = std::move(why); });
    attempt.error = Store::open(std::move(file), std::move(options), attempt.store);
    return attempt;
}

bool refusedByRecovery(const Attempt& attempt) {
    return !attempt.store && attempt.fileOpened && !attempt.refusal->empty();
}

std::unique_ptr<Store> report(const std::string& path, Attempt attempt, std::ostream& err) {
    if (attempt.store || !attempt.fileOpened) return std::move(attempt.store);
    if (attempt.error == kFileIsAlreadyLocked) {
        sayInUse(err, path);
        return nullptr;
    }
    err << "vtxtool: cannot open " << path << ": ";
    if (refusedByRecovery(attempt))
        err << "an interrupted change awaits recovery: " << *attempt.refusal << '\n';
    else
        err << errorText(attempt.error)
            << (attempt.error == kInvalidDataFile
                    ? " (wrong or missing owner password, or a damaged file?)"
                    : "")
            << '\n';
    return nullptr;
}

bool usable(const OwnerPassword& password, std::ostream& err) {
    if (password.fault().empty()) return true;
    err << "vtxtool: " << password.fault() << '\n';
    return false;
}

}  // namespace

std::unique_ptr<Store> openDataFile(const std::string& path, FileMode mode, OwnerPassword& password,
                                    std::ostream& err, std::string_view command) {
    if (!usable(password, err)) return nullptr;
    for (;;) {
        Attempt attempt = openStore(path, mode, command, password.bytes(), err);
        if (attempt.store || !attempt.fileOpened || attempt.error != kInvalidDataFile ||
            refusedByRecovery(attempt))
            return report(path, std::move(attempt), err);
        // A file stored plain opens without the password that was given for it.
        if (!password.bytes().empty()) {
            Attempt plain = openStore(path, mode, command, "", err);
            if (plain.store) {
                password.forget();
                return std::move(plain.store);
            }
        }
        if (!password.askAgain()) return report(path, std::move(attempt), err);
        if (!usable(password, err)) return nullptr;
    }
}

void sayInUse(std::ostream& err, const std::string& path) {
    err << "vtxtool: " << path << " is in use by another program; try again\n";
}

std::unique_ptr<FileIo> openDecipheredFile(const std::string& path, const OwnerPassword& password,
                                           std::ostream& err) {
    auto file = openFile(path, FileMode::Read, {}, err);
    return file ? withOwnerPassword(std::move(file), password.bytes()) : nullptr;
}

FileArgument splitFileArgument(std::string_view argument) {
    const std::size_t split = argument.find(kTableSeparator);
    if (split == std::string_view::npos) return {std::string(argument), {}};
    return {std::string(argument.substr(0, split)),
            txt::asciiUpper(argument.substr(split + kTableSeparator.size()))};
}

bool chooseTables(Store& store, const FileArgument& file, std::vector<StoredTable>& tables,
                  std::ostream& err) {
    std::vector<StoredTable> all;
    if (const ErrorCode error = listTables(store, all); error != kOk) {
        err << "vtxtool: " << file.path << ": reading the tables failed: " << errorText(error)
            << '\n';
        return false;
    }
    if (file.table.empty()) {
        tables = std::move(all);
        return true;
    }
    for (StoredTable& table : all) {
        if (table.name != file.table) continue;
        tables = {std::move(table)};
        return true;
    }
    err << "vtxtool: " << file.path << ": no table " << file.table << '\n';
    return false;
}

bool chooseOneTable(Store& store, const FileArgument& file, StoredTable& table, std::ostream& err) {
    std::vector<StoredTable> tables;
    if (!chooseTables(store, file, tables, err)) return false;
    if (tables.size() != 1) {
        err << "vtxtool: " << file.path << " holds " << tables.size()
            << " tables: name one with --table\n";
        return false;
    }
    table = std::move(tables.front());
    return true;
}

std::unique_ptr<Table> openStoredTable(Store& store, const StoredTable& stored, std::ostream& err) {
    if (!stored.definitionReadable) {
        err << "vtxtool: " << stored.name << ": its definition cannot be read\n";
        return nullptr;
    }
    std::unique_ptr<Table> table;
    if (const ErrorCode error = Table::open(store, stored.name, stored.descriptors, table);
        error != kOk) {
        err << "vtxtool: " << stored.name << ": cannot be opened: " << errorText(error) << '\n';
        return nullptr;
    }
    return table;
}

bool forEachRow(Store& store, Table& table,
                const std::function<void(std::uint32_t, const Row&)>& each, std::ostream& err) {
    const std::string prefix = dataRecordPrefix(table.number());
    std::optional<Record> data;
    for (std::string at = prefix;;) {
        ErrorCode error = store.next(at, data);
        if (error == kOk) {
            if (!data || !data->key().starts_with(prefix)) return true;
            at = std::string(data->key());
            const auto record = dataRecordNumber(at);
            Row row;
            error = record ? table.read(*record, row) : kInvalidDataFile;
            if (error == kOk) {
                each(*record, row);
                continue;
            }
        }
        err << "vtxtool: reading the rows failed: " << errorText(error) << '\n';
        return false;
    }
}

}  // namespace vtx::tool
