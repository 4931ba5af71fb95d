// QtRuntimeHost: the runtime on the Qt window system, ready for main():
//
//     int main(int argc, char** argv) {
//         QApplication app(argc, argv);
//         rt::qt::QtRuntimeHost host;
//         return host.exec(Main);  // Main: rt::Task<void>(rt::ThreadContext&), opens the frame
//     }
//
// exec() starts the procedure as the first thread and runs the event loop until it returns
// (exit code 0) or a halt or runtime error box ends the program. A procedure that lets an
// exception escape shows the runtime error box. Invariant: the runtime, and with it every
// remaining thread (innermost window first), is destroyed before the window system.
#pragma once

#include "platform/qt/qt_window_system.h"
#include "runtime/runtime.h"

namespace rt::qt {

class QtRuntimeHost {
public:
    QtRuntimeHost();
    QtRuntimeHost(const QtRuntimeHost&) = delete;
    QtRuntimeHost& operator=(const QtRuntimeHost&) = delete;

    Runtime& runtime() noexcept { return m_runtime; }
    QtWindowSystem& windows() noexcept { return m_windows; }

    // Requires a QApplication. Answers the program's exit code.
    int exec(Procedure main);

private:
    QtWindowSystem m_windows;
    Runtime m_runtime;
};

}  // namespace rt::qt
