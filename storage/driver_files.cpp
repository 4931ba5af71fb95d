// The table handle's copy and rename. Between plain file names the data file is copied or
// renamed as the operating system does it, after a check that no one else has it open;
// when either name holds a table inside its file, the table's records move across one by
// one. Like every operation, each one runs through run().
//
// A table moving into another file is committed there before its records leave the source
// file: a crash between the two commits leaves the table in both files, never in neither.
#include <filesystem>
#include <string>
#include <string_view>

#include "storage/driver_run.h"
#include "storage/record_keys.h"
#include "storage/table_transfer.h"
#include "text/ascii.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

// The target as a file name: the source's extension added when its last component has none
// (an empty one becomes the trailing dot that marks "no extension"). A target that ends in
// no file name is left for the completion to refuse.
std::string withSourceExtension(std::string_view target, const std::filesystem::path& source) {
    std::string name(target);
    const std::size_t lastComponent = name.find_last_of('/') + 1;
    if (lastComponent == name.size() || name.find('.', lastComponent) != std::string::npos)
        return name;
    const std::string extension = source.extension().string();
    return name + (extension.empty() ? "." : extension);
}

}  // namespace

ErrorCode TableHandle::copy(std::string_view target) {
    return run(Operation::Copy, [&] { return copyOrRename(target, false); });
}

ErrorCode TableHandle::rename(std::string_view target) {
    return run(Operation::Rename, [&] { return copyOrRename(target, true); });
}

ErrorCode TableHandle::copyOrRename(std::string_view target, bool rename) {
    const std::string_view trimmed = txt::trimmedRight(target);
    if (m_fileName.find(kTableSeparator) != std::string::npos ||
        trimmed.find(kTableSeparator) != std::string_view::npos) {
        TableName source;
        if (const ErrorCode error = parseName(source); error != kOk) return error;
        TableName completed;
        if (const ErrorCode error = parseTableName(trimmed, m_currentDirectory, completed);
            error != kOk)
            return error;
        return transferTableWork(source, completed, rename);
    }
    std::string from;
    std::string to;
    if (const ErrorCode error = wholeFilePaths(trimmed, from, to); error != kOk) return error;
    return rename ? m_registry.stores().renameFile(from, to)
                  : m_registry.stores().copyFile(from, to);
}

ErrorCode TableHandle::wholeFilePaths(std::string_view trimmed, std::string& from,
                                      std::string& to) const {
    TableName source;
    if (const ErrorCode error = parseName(source); error != kOk) return error;
    const std::filesystem::path sourcePath =
        findExistingFile(m_registry.env(), source.path).value_or(source.path);
    from = sourcePath.string();

    const std::filesystem::path directory = m_currentDirectory / trimmed;
    if (!trimmed.empty() && m_registry.env().isDirectory(directory)) {
        to = (directory / sourcePath.filename()).lexically_normal().string();
        return kOk;
    }
    TableName completed;
    if (const ErrorCode error =
            parseTableName(withSourceExtension(trimmed, sourcePath), m_currentDirectory, completed);
        error != kOk)
        return error;
    to = completed.path;
    return kOk;
}

// --- Table by table ------------------------------------------------------------------

ErrorCode TableHandle::transferTableWork(const TableName& source, const TableName& target,
                                         bool rename) {
    StoreOpening opening{
        .access = Access::ReadWrite, .sharing = Sharing::DenyNone, .create = false, .options = {}};
    opening.options.ownerPassword = m_ownerPassword;
    std::shared_ptr<OpenStore> sourceStore;
    if (const ErrorCode error = m_registry.stores().acquire(source, opening, sourceStore);
        error != kOk)
        return error;
    opening.create = true;
    std::shared_ptr<OpenStore> targetStore;
    if (const ErrorCode error = m_registry.stores().acquire(target, opening, targetStore);
        error != kOk)
        return error;

    Store& from = *sourceStore->store;
    Store& into = *targetStore->store;
    const bool oneFile = sourceStore == targetStore;
    ErrorCode error = transferRecords(from, source, into, target, rename);
    if (error != kOk) {
        into.discard();
        if (!oneFile) from.discard();
    }
    const ErrorCode committed = into.endOperation();
    if (error == kOk) error = committed;
    if (oneFile) return error;
    if (error != kOk) from.discard();
    const ErrorCode sourceCommitted = from.endOperation();
    return error != kOk ? error : sourceCommitted;
}

ErrorCode TableHandle::transferRecords(Store& from, const TableName& source, Store& into,
                                       const TableName& target, bool rename) {
    std::uint32_t sourceNumber = 0;
    {
        std::unique_ptr<Table> table;
        if (const ErrorCode error = Table::open(from, source.table, m_state->descriptors, table);
            error != kOk)
            return error;
        sourceNumber = table->number();
    }
    const bool oneFile = &from == &into;
    const std::string targetKey = tableNameKey(target.table);
    std::optional<Record> existing;
    if (const ErrorCode error = into.find(targetKey, existing); error != kOk) return error;
    if (existing) {
        if (rename || (oneFile && source.table == target.table)) return kAccessDenied;
        if (const ErrorCode error = Table::drop(into, target.table); error != kOk) return error;
    }

    if (const ErrorCode error = into.beginWrite(); error != kOk) return error;
    if (const ErrorCode error = from.beginWrite(); error != kOk) return error;
    std::string number = encodeNumber(sourceNumber);
    if (!(rename && oneFile)) {
        if (const ErrorCode error = into.issueNumber(number); error != kOk) return error;
        const std::uint32_t targetNumber = *decodeNumber(number);
        const TableTransfer transfer{.source = from,
                                     .sourceTable = sourceNumber,
                                     .target = into,
                                     .targetTable = targetNumber,
                                     .recordShift = targetNumber,
                                     .removeSource = rename};
        if (const ErrorCode error = transferTable(transfer, m_state->descriptors); error != kOk)
            return error;
    }
    if (rename) {
        if (const ErrorCode error = from.remove(tableNameKey(source.table)); error != kOk)
            return error;
    }
    return into.insert(targetKey, number);
}

}  // namespace vtx
