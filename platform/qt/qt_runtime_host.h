// QtRuntimeHost: the runtime on the Qt window system, ready for main():
//
//     int main(int argc, char** argv) {
//         QApplication app(argc, argv);
//         rt::qt::QtRuntimeHost host;
//         return host.exec(Main);  // Main: rt::Task<void>(rt::ThreadContext&), opens the frame
//     }
//
// exec() starts the procedure as the first thread and runs the event loop until it returns
// (exit code 0) or a halt or runtime error box ends the program; closing the last window
// shown does not end it. A procedure that lets an
// exception escape shows the runtime error box. closeDown() ends the program as the end of the
// session does; when the application is told to quit from outside, the procedures still
// running close down after the loop, innermost first. Invariant: the runtime, and with it
// every remaining thread (innermost window first), is destroyed before the window system.
#pragma once

#include <QTimer>
#include <chrono>

#include "platform/qt/qt_window_system.h"
#include "runtime/runtime.h"

namespace rt::qt {

class QtRuntimeHost {
public:
    static constexpr std::chrono::milliseconds kCloseDownGrace{5000};

    explicit QtRuntimeHost(std::chrono::milliseconds closeDownGrace = kCloseDownGrace);
    QtRuntimeHost(const QtRuntimeHost&) = delete;
    QtRuntimeHost& operator=(const QtRuntimeHost&) = delete;

    Runtime& runtime() noexcept { return m_runtime; }
    QtWindowSystem& windows() noexcept { return m_windows; }

    // Requires a QApplication. Answers the program's exit code.
    int exec(Procedure main);

    // Asks every procedure to end with CloseDown, innermost first, so each saves what it
    // holds; the program then ends with exit code 0 when the first procedure returns, or once
    // the grace period has passed if a procedure cannot take its CloseDown (it waits on a
    // message box).
    void closeDown();

private:
    QtWindowSystem m_windows;
    Runtime m_runtime;
    std::chrono::milliseconds m_closeDownGrace;
    QTimer m_closeDownTimer;  // ends the grace period
};

}  // namespace rt::qt
