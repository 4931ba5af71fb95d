#include "app/file_open_notices.h"

#include <string>

#include "app/notices.h"
#include "runtime/thread_context.h"

namespace app {

namespace {

std::string namedFile(rt::ThreadContext& context, DataFile file) {
    return std::string("The file ") + label(file) + " (" + dataFiles(context).pathOf(file) + ")";
}

NoticeBox exclamationNotice(std::string caption, std::string text) {
    NoticeBox made;
    made.box.caption = std::move(caption);
    made.box.icon = rt::MessageIcon::Exclamation;
    made.box.text = std::move(text);
    return made;
}

}  // namespace

rt::Task<void> ShowFileInUse(rt::ThreadContext& context, DataFile file, vtx::ErrorCode error) {
    NoticeBox inUse = exclamationNotice(
        "File In Use", namedFile(context, file) +
                           " is in use by another program.  Try again when that program "
                           "has finished.  Error: " +
                           errorDescription(context.program(), error) + ".");
    co_await ShowNoticeBox(context, std::move(inUse));
}

}  // namespace app
