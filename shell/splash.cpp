#include "shell/splash.h"

#include <filesystem>

#include "base/procedure_call.h"
#include "base/window_steps.h"
#include "runtime/key_codes.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "ui/splash_window.h"

namespace app {

namespace {

constexpr const char* kPlacementSection = "Splash";
// How long the splash stays at most, in hundredths of a second.
constexpr int kShownFor = 3000;
constexpr int kClicks[] = {rt::key::MouseLeft, rt::key::MouseLeftDouble, rt::key::MouseRight};

}  // namespace

rt::Task<void> Splash(rt::ThreadContext& context) {
    ProcedureCall call(context);
    const std::filesystem::path iniFile = rt::userIniPath();
    rt::Window window(context, ui::splashWindow());
    rt::RestoreWindowPlace(window, iniFile, kPlacementSection);
    window.setTimer(kShownFor);
    for (const int click : kClicks)
        window.addAlertKey(click);

    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (commonWindowStep(context, window, ev, ui::splash::OuterPanel)) continue;
        if (ev.kind == rt::EventKind::Timer || ev.kind == rt::EventKind::AlertKey)
            window.post(rt::EventKind::CloseWindow);
    }
    if (window.isOpen()) rt::SaveWindowPlace(window, iniFile, kPlacementSection);
}

}  // namespace app
