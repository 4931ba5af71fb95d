#include "base/file_use.h"

#include <string>
#include <tuple>

#include "base/file_open_notices.h"
#include "base/notices.h"
#include "base/starter_tips.h"
#include "runtime/thread_context.h"
#include "vtx/driver.h"

namespace app {

namespace {

int& useCount(rt::ThreadContext& context, DataFile file) {
    return context.useCount(label(file));
}

}  // namespace

rt::Task<bool> OpenOrCreate(rt::ThreadContext& context, DataFile file) {
    vtx::TableHandle& table = app::table(context, file);
    const std::string name = dataFiles(context).nameOnDisk(file);

    vtx::ErrorCode error = table.open();
    if (error == vtx::kFileIsAlreadyLocked) {
        std::string ignored;
        // The second open tells whether recovery worked.
        std::ignore = table.sendCommand("Recover=10", ignored);
        error = table.open();
    }
    switch (error) {
        case vtx::kOk:
        case vtx::kFileAlreadyOpen:
            co_return true;
        case vtx::kFileNotFound:
            error = table.create();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::FileCreationError, error, name);
            error = table.open();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::CreatedFileOpenError, error, name);
            else if (file == DataFile::Tips)
                addStarterTips(context);
            co_return true;
        case vtx::kInvalidRecordDeclaration:
            co_await ShowNotice(context, notice::InvalidFile, error, name);
            co_return false;
        case vtx::kKeyMustBeRebuilt:
            co_await ShowNotice(context, notice::InvalidKey, error, name);  // No ends the program
            error = table.rebuildKeys();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::KeyRebuildError, error, name);
            error = table.open();
            if (error == vtx::kOk) co_return true;
            break;
        // Another program has the file open without sharing it (the store reports the sharing
        // conflict as 5): only the procedure that asked gives up.
        case vtx::kAccessDenied:
            co_await ShowFileInUse(context, file, error);
            co_return false;
        case vtx::kInvalidDataFile:
            co_await ShowUnreadableFile(context, file, error);
            co_return false;
        default:
            break;
    }
    co_await ShowNotice(context, notice::FileAccessError, error, name);
    co_await context.halt("Disk Error");
    co_return false;
}

void QuickScan(rt::ThreadContext& context, bool on) {
    std::string ignored;
    std::ignore = table(context, DataFile::Passwords)
                      .sendCommand(on ? "QUICKSCAN=on" : "QUICKSCAN=off", ignored);
}

rt::Task<bool> FileUse::open() {
    for (const DataFile file : m_files) {
        if (useCount(m_context, file) == 0) {
            const bool opened = co_await OpenOrCreate(m_context, file);
            if (!opened) co_return false;
        }
        ++useCount(m_context, file);
        ++m_counted;
    }
    m_held = true;
    co_return true;
}

void FileUse::release() {
    m_held = false;
    for (; m_counted > 0; --m_counted) {
        const DataFile file = m_files[m_counted - 1];
        // Closing a file has nothing to tell a procedure that is ending.
        if (--useCount(m_context, file) == 0) std::ignore = table(m_context, file).close();
    }
}

}  // namespace app
