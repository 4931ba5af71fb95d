#include "shell/start_up.h"

#include <tuple>

#include "base/data_files.h"
#include "base/file_open_notices.h"
#include "shell/main_frame.h"
#include "shell/upgrade_files.h"
#include "vtx/driver.h"

namespace app {

rt::Task<void> StartUp(rt::ThreadContext& context) {
    vtx::TableHandle& passwords = table(context, DataFile::Passwords);
    const vtx::ErrorCode layout = passwords.open();
    std::ignore = passwords.close();  // opened only to read its layout
    if (layout == vtx::kInvalidRecordDeclaration) co_await UpgradeFiles(context);
    // Nothing works without the password file: say so before the frame appears.
    if (layout == vtx::kInvalidDataFile)
        co_await ShowUnreadableFile(context, DataFile::Passwords, layout);
    co_await Main(context);
}

}  // namespace app
