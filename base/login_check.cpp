#include "base/login_check.h"

#include "base/file_use.h"
#include "base/procedure_call.h"
#include "base/text_field.h"
#include "base/window_steps.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "ui/confirm_password_window.h"

namespace app {

namespace {
constexpr const char* kPlacementSection = "ConfirmPassword";
}

bool passwordOmitted(rt::ThreadContext& context) {
    return textField(context, DataFile::Users, travoken::users::kPassword) == kPassOmitted;
}

rt::Task<void> ConfirmPassword(rt::ThreadContext& context) {
    namespace field = ui::confirm_password;
    TextField password = textField(context, DataFile::Users, travoken::users::kPassword);
    TextField typed = textField(context, DataFile::Users, travoken::users::kConfirmPassword);
    const rt::WindowDescription description = ui::confirmPasswordWindow();
    typed.set("");
    ProcedureCall call(context);
    FileUse users(context, {DataFile::Users});
    const bool filesOpen = co_await users.open();
    if (!filesOpen) co_return;

    rt::Window window(context, description, {typed.binding()});
    const std::filesystem::path iniFile = rt::userIniPath();
    rt::RestoreWindowPlace(window, iniFile, kPlacementSection);
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (commonWindowStep(context, window, ev, field::Password)) continue;
        if (ev.kind != rt::EventKind::Accepted) continue;
        if (ev.field == field::Ok) {
            if (typed == password.value())
                call.respond(rt::CallCompleted);
            else
                typed.set(password.value());
            window.post(rt::EventKind::CloseWindow);
        } else if (ev.field == field::Cancel) {
            window.post(rt::EventKind::CloseWindow);
        }
    }
    users.release();
    if (window.isOpen()) rt::SaveWindowPlace(window, iniFile, kPlacementSection);
}

}  // namespace app
