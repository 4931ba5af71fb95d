// The program's entry: core files are switched off before any secret is read, and the report
// pages that killed copies of the program left in the temporary folder are removed; the runtime
// starts with the program's data files (in the current directory, enciphered with the owner
// passwords of the settings next to the program); then the start-up check and the frame
// procedure run until the frame closes, which ends the program with exit code 0. SIGTERM,
// SIGHUP and the end of the desktop session close every procedure, innermost first, and end
// the program the same way.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "base/data_files.h"
#include "data/owner_password_settings.h"
#include "platform/qt/core_dumps.h"
#include "platform/qt/fatal_box.h"
#include "platform/qt/qt_runtime_host.h"
#include "platform/qt/session_end.h"
#include "runtime/page_folder.h"
#include "shell/start_up.h"
#include "vtx/internal_error.h"

namespace {

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Qt ends the process when it finds no display; say what to do instead.
bool displayAvailable() {
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (std::string why; !rt::qt::disableCoreDumps(why))
        std::cerr << "Travoken: a crash may leave its memory in a core file: " << why << ".\n";
    rt::PageFolder::removeAbandoned(rt::PageFolder::temporaryFolder());
    if (!displayAvailable()) {
        std::cerr << "Travoken needs a display: set DISPLAY (or WAYLAND_DISPLAY), or run it "
                     "without one with QT_QPA_PLATFORM=offscreen.\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Travoken");
    // A failed consistency check of the store ends the program through the runtime error
    // box; until its OK is pressed the store refuses further operations.
    vtx::setInternalErrorHandler([](int number) {
        rt::qt::showRuntimeErrorBox("Internal error : vtxbt line " + std::to_string(number));
    });
    travoken::OwnerPasswords owners;
    std::string why;
    const std::filesystem::path settings =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
        travoken::kDataSettingsFile;
    if (!travoken::loadOwnerPasswords(settings, owners, why)) {
        std::cerr << "Travoken cannot open its data files: " << why << ".\n";
        rt::qt::showHaltBox("Travoken cannot open its data files: " + why + ".");
        QApplication::exec();
        return 1;
    }
    rt::qt::QtRuntimeHost host;
    app::installDataFiles(host.runtime(), owners, std::filesystem::current_path());
    rt::qt::SessionEnd sessionEnd([&host] { host.closeDown(); });
    return host.exec(app::StartUp);
}
