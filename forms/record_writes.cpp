#include "forms/record_writes.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/notices.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace app {

namespace writes {

rt::Task<bool> begin(rt::ThreadContext& context, std::vector<DataFile> files,
                     const char* operation) {
    vtx::ErrorCode error = vtx::kOk;
    for (const DataFile file : files) {
        error = table(context, file).beginTransaction(kWriteLockTimeout);
        if (error != vtx::kOk) break;
    }
    if (error == vtx::kOk) co_return true;
    SaveFileError(context, error, table(context, files.front()));
    co_await ShowNotice(context, notice::TransactionFraming, error, operation,
                        label(files.front()));
    co_return false;
}

rt::Task<bool> commit(rt::ThreadContext& context, DataFile file, int failureNotice) {
    const vtx::ErrorCode error = table(context, file).commitTransaction();
    if (error == vtx::kOk) co_return true;
    // A failed commit has rolled every file of the transaction back. When its control file
    // could not be created, the folder is the cause, not the file.
    const std::filesystem::path control = dataFiles(context).registry().controlFileNotCreated();
    if (control.empty())
        co_await ShowNotice(context, failureNotice, error, label(file));
    else
        co_await ShowNotice(context, notice::ControlFileNotCreated, error,
                            control.filename().string(), control.parent_path().string());
    co_return false;
}

rt::Task<bool> removeKept(rt::ThreadContext& context, DataFile file, std::uint8_t key,
                          std::string position) {
    vtx::TableHandle& handle = table(context, file);
    vtx::ErrorCode error = handle.regetByKeyPosition(key, position);
    if (error == vtx::kOk) error = handle.removeRow();
    if (error == vtx::kOk) co_return true;
    SaveFileError(context, error, handle);
    co_await ShowNotice(context, notice::DeleteOperationError, error, label(file));
    co_return false;
}

rt::Task<bool> put(rt::ThreadContext& context, DataFile file) {
    vtx::TableHandle& handle = table(context, file);
    const vtx::ErrorCode error = handle.put();
    if (error == vtx::kOk) co_return true;
    SaveFileError(context, error, handle);
    const bool elsewhere = error == vtx::kRecordChangedByAnotherStation;
    co_await ShowNotice(context, notice::UpdateOperationError, error,
                        elsewhere ? kChangedByAnotherStation : label(file));
    co_return false;
}

}  // namespace writes

namespace {

rt::Task<int> deleteRecord(rt::ThreadContext& context, DataFile file) {
    std::string position;
    const vtx::ErrorCode located = table(context, file).keyPosition(0, position);
    if (located != vtx::kOk) {
        co_await ShowNotice(context, notice::DeleteOperationError, located, label(file));
        co_return 1;
    }
    const std::vector<DataFile> files{file};
    const bool begun = co_await writes::begin(context, files, "Delete");
    if (!begun) co_return 1;
    const bool removed = co_await writes::removeKept(context, file, 0, position);
    if (!removed) co_return 1;
    const bool committed = co_await writes::commit(context, file, notice::DeleteOperationError);
    co_return committed ? 0 : 1;
}

rt::Task<int> updateRecord(rt::ThreadContext& context, DataFile file) {
    const std::vector<DataFile> files{file};
    const bool begun = co_await writes::begin(context, files, "Update");
    if (!begun) co_return 1;
    const bool written = co_await writes::put(context, file);
    if (!written) co_return 1;
    const bool committed = co_await writes::commit(context, file, notice::UpdateOperationError);
    co_return committed ? 0 : 1;
}

}  // namespace

rt::Task<int> DeletePassword(rt::ThreadContext& context) {
    return deleteRecord(context, DataFile::Passwords);
}

rt::Task<int> DeleteTip(rt::ThreadContext& context) {
    return deleteRecord(context, DataFile::Tips);
}

rt::Task<int> UpdatePassword(rt::ThreadContext& context) {
    return updateRecord(context, DataFile::Passwords);
}

rt::Task<int> UpdateTip(rt::ThreadContext& context) {
    return updateRecord(context, DataFile::Tips);
}

}  // namespace app
