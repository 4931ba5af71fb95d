#include "browse/display_all.h"

#include "base/file_use.h"
#include "base/procedure_call.h"
#include "base/text_field.h"
#include "base/window_steps.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "ui/display_all_window.h"

namespace app {

namespace {
constexpr const char* kPlacementSection = "DisplayAll";
}

rt::Task<void> DisplayAll(rt::ThreadContext& context) {
    namespace pw = travoken::passwords;
    const rt::WindowDescription description = ui::displayAllWindow();
    ProcedureCall call(context);
    FileUse passwords(context, {DataFile::Passwords});
    const bool filesOpen = co_await passwords.open();
    if (!filesOpen) co_return;

    vtx::Row& row = table(context, DataFile::Passwords).buffer();
    auto text = [&context](int number) {
        return textField(context, DataFile::Passwords, number).binding();
    };
    rt::Window window(
        context, description,
        {text(pw::kUser), text(pw::kService), text(pw::kUrl), text(pw::kName), text(pw::kPassword),
         memoBinding(row, pw::kNotes), memoBinding(row, pw::kMoreNotes)});
    const std::filesystem::path iniFile = rt::userIniPath();
    rt::RestoreWindowPlace(window, iniFile, kPlacementSection);
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (commonWindowStep(context, window, ev, ui::display_all::Ok)) continue;
        if (ev.kind == rt::EventKind::Accepted && ev.field == ui::display_all::Ok) break;
    }
    passwords.release();
    if (window.isOpen()) rt::SaveWindowPlace(window, iniFile, kPlacementSection);
}

}  // namespace app
