// The rows of a table as its data file last committed them, read without taking any lock:
// for tests that look at a file while another program keeps its header lock (a
// transaction, stream mode) and would otherwise wait for it.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "storage/descriptors.h"
#include "storage/positioning.h"
#include "storage/store.h"
#include "storage/table.h"
#include "vtx/declaration.h"
#include "vtx/file_name.h"
#include "vtx/store_registry.h"

namespace vtx::test {

// The path of the table's data file, as the registry opens it.
inline std::string dataFilePath(const Declaration& declaration,
                                const std::filesystem::path& currentDirectory) {
    TableName name;
    if (parseTableName(declaration.fileName, currentDirectory, name) != kOk) return {};
    return findExistingFile(systemEnv(), name.path).value_or(name.path).string();
}

inline ErrorCode committedRows(Env& env, const Declaration& declaration,
                               const std::filesystem::path& currentDirectory,
                               std::vector<Row>& rows) {
    rows.clear();
    TableName name;
    TableDescriptors descriptors;
    if (const ErrorCode error = parseTableName(declaration.fileName, currentDirectory, name);
        error != kOk)
        return error;
    if (const ErrorCode error = buildDescriptors(declaration, descriptors); error != kOk)
        return error;
    std::unique_ptr<FileIo> file;
    if (const int osError = env.openFile(
            {.path = dataFilePath(declaration, currentDirectory), .access = Access::ReadOnly},
            file);
        osError != 0)
        return errorFromErrno(osError);
    StoreOptions options;  // no header locking
    options.readOnly = true;
    std::unique_ptr<Store> store;
    if (const ErrorCode error = Store::open(std::move(file), std::move(options), store);
        error != kOk)
        return error;
    std::unique_ptr<Table> table;
    if (const ErrorCode error = Table::open(*store, name.table, descriptors, table); error != kOk)
        return error;
    Sequence sequence(*store, *table);
    sequence.startOfTable();
    Row row;
    row.image.resize(descriptors.recordLength);
    row.memos.resize(descriptors.memos.size());
    while (sequence.next(row) == kOk)
        rows.push_back(row);
    return kOk;
}

}  // namespace vtx::test
