#include "app/file_use.h"

#include <string>
#include <tuple>

#include "app/notices.h"
#include "app/starter_tips.h"
#include "runtime/thread_context.h"
#include "vtx/driver.h"

namespace app {

namespace {

int& useCount(rt::ThreadContext& context, DataFile file) {
    return context.useCount(label(file));
}

}  // namespace

rt::Task<void> OpenOrCreate(rt::ThreadContext& context, DataFile file) {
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
            co_return;
        case vtx::kFileNotFound:
            error = table.create();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::FileCreationError, error, name);
            error = table.open();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::CreatedFileOpenError, error, name);
            else if (file == DataFile::Tips)
                addStarterTips(context);
            co_return;
        case vtx::kInvalidRecordDeclaration:
            co_await ShowNotice(context, notice::InvalidFile, error, name);
            co_return;
        case vtx::kKeyMustBeRebuilt:
            co_await ShowNotice(context, notice::InvalidKey, error, name);  // No ends the program
            error = table.rebuildKeys();
            if (error != vtx::kOk)
                co_await ShowNotice(context, notice::KeyRebuildError, error, name);
            error = table.open();
            if (error == vtx::kOk) co_return;
            break;
        default:
            break;
    }
    co_await ShowNotice(context, notice::FileAccessError, error, name);
    co_await context.halt("Disk Error");
}

void QuickScan(rt::ThreadContext& context, bool on) {
    std::string ignored;
    std::ignore = table(context, DataFile::Passwords)
                      .sendCommand(on ? "QUICKSCAN=on" : "QUICKSCAN=off", ignored);
}

rt::Task<void> FileUse::open() {
    for (const DataFile file : m_files) {
        if (useCount(m_context, file) == 0) co_await OpenOrCreate(m_context, file);
        ++useCount(m_context, file);
        ++m_counted;
    }
    m_held = true;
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
