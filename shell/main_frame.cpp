#include "shell/main_frame.h"

#include "base/clipboard_filter.h"
#include "base/procedure_call.h"
#include "browse/password_list.h"
#include "browse/user_lists.h"
#include "forms/open_forms.h"
#include "reports/password_list_report.h"
#include "runtime/message_box.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "runtime/window_system.h"
#include "shell/about.h"
#include "shell/splash.h"
#include "ui/main_frame.h"

namespace app {

namespace {

constexpr const char* kPlacementSection = "Main";

// The procedures the menu commands start, each on a thread of its own.
struct Command {
    int field;
    rt::Task<void> (*procedure)(rt::ThreadContext&);
};

constexpr Command kCommands[] = {
    {ui::main_frame::Passwords, browse::BrowsePasswords},
    {ui::main_frame::UserSetup, browse::BrowseUsers},
    {ui::main_frame::PrintByService, reports::PrintPasswordsByService},
    {ui::main_frame::PrintByUrl, reports::PrintPasswordsByUrl},
    {ui::main_frame::PrintByName, reports::PrintPasswordsByName},
    {ui::main_frame::Tips, About},
};

// An Exit the user asks for first says which forms hold changes it would throw away; Cancel
// goes back to them, to save with their OK.
rt::Task<bool> exitAllowed(rt::ThreadContext& context) {
    const std::vector<std::string> unsaved = forms::openForms(context).unsaved();
    if (unsaved.empty()) co_return true;
    std::string text = "These windows hold changes that are not saved:|";
    for (const std::string& title : unsaved)
        text += "|" + title;
    text += "||Press OK to discard the changes and exit, or Cancel to go back to them.";
    const rt::MessageBox box{text, "Exit", rt::MessageIcon::Exclamation,
                             rt::button::Ok | rt::button::Cancel, rt::button::Cancel};
    const int answer = co_await context.message(box);
    co_return answer == rt::button::Ok;
}

}  // namespace

rt::Task<void> Main(rt::ThreadContext& context) {
    ProcedureCall call(context);
    const rt::WindowDescription description = ui::mainAppFrame();
    const std::filesystem::path iniFile = rt::userIniPath();

    rt::Window frame(context, description);
    rt::RestoreWindowPlace(frame, iniFile, kPlacementSection);
    int splash = 0;  // the splash's thread, until the first menu command closes it

    // The refresh step of every window: nothing while an accept-all pass runs.
    auto refresh = [&frame] {
        if (!frame.inAcceptAll()) frame.display();
    };
    while (rt::Event ev = co_await frame.accept()) {
        if (ev.kind == rt::EventKind::CloseDown) break;
        if (ev.kind == rt::EventKind::CloseWindow) {
            // The end of the session (CloseDown) cannot ask; Exit and the close box can.
            const bool leave = co_await exitAllowed(context);
            if (!leave) continue;
            if (context.runtime().threadCount() == 1) break;
            // Exit with other windows open closes them first, innermost first, each saving
            // its place as it does at the end of the session; the frame closes last.
            context.runtime().closeDown();
            continue;
        }
        switch (ev.kind) {
            case rt::EventKind::OpenWindow:
                splash = context.start(Splash);
                refresh();
                break;
            case rt::EventKind::GainFocus:
            case rt::EventKind::Sized:
                refresh();
                break;
            case rt::EventKind::Rejected:
                context.windows().beep();
                frame.display(ev.field);
                frame.select(ev.field);
                break;
            case rt::EventKind::Accepted:
                if (ev.field >= 0) break;
                if (splash != 0) {
                    context.runtime().post(splash, {rt::EventKind::CloseWindow});
                    splash = 0;
                }
                if (ev.field == ui::main_frame::FilterClipboard) FilterClipboard(context);
                for (const Command& command : kCommands)
                    if (ev.field == command.field) context.start(command.procedure);
                refresh();
                break;
            default:
                break;
        }
    }
    if (frame.isOpen()) rt::SaveWindowPlace(frame, iniFile, kPlacementSection);
}

}  // namespace app
