// upgrade_worker DIRECTORY: runs the file upgrade on the data files in DIRECTORY as start-up
// does, on the headless window system, with the window's timer ticking in real time (every
// hundredth of a second, as the real window's timer does). The owner passwords come from the
// environment. Prints "progress <text>" whenever the percentage text changes, so that a test
// can tell how far the copying got, and "message <text>" for every box shown, which it answers
// with OK. Ends with status 0 when the file was upgraded, 1 when it was not, 64 for a wrong
// command line.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "base/data_files.h"
#include "data/owner_password_settings.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/runtime.h"
#include "shell/upgrade_files.h"
#include "ui/progress_window.h"

namespace {

constexpr auto kTick = std::chrono::milliseconds(10);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: upgrade_worker DIRECTORY\n";
        return 64;
    }
    const std::filesystem::path directory = std::filesystem::absolute(argv[1]);
    travoken::OwnerPasswords owners;
    std::string why;
    if (!travoken::loadOwnerPasswords(directory / travoken::kDataSettingsFile, owners, why)) {
        std::cerr << why << "\n";
        return 64;
    }

    rt::headless::HeadlessWindowSystem windows;
    rt::Runtime runtime(windows);
    app::installDataFiles(runtime, owners, directory);
    const int thread =
        runtime.start([](rt::ThreadContext& context) { return app::UpgradeFiles(context); });
    runtime.scheduler().runReady();

    std::string shown;
    auto next = std::chrono::steady_clock::now();
    while (runtime.running(thread)) {
        if (windows.openMessages() != 0) {
            std::cout << "message " << windows.messagesShown().back().text << std::endl;
            windows.answerMessage(rt::button::Ok);
            runtime.scheduler().runReady();
            continue;
        }
        if (const auto* window = windows.find("UPGRADEFILES$PROGRESSWINDOW")) {
            if (const std::string text = window->shown(ui::progress::Percentage); text != shown) {
                shown = text;
                std::cout << "progress " << shown << std::endl;
            }
        }
        next += kTick;
        std::this_thread::sleep_until(next);
        windows.advance(1);
        runtime.scheduler().runReady();
    }
    return runtime.program().callResponse == rt::CallCompleted ? 0 : 1;
}
