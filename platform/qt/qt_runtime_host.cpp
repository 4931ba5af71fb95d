// Running the first procedure on the Qt event loop.
#include "platform/qt/qt_runtime_host.h"

#include <QApplication>
#include <exception>

#include "platform/qt/fatal_box.h"

namespace rt::qt {

namespace {

// The first thread: the program ends when its procedure returns.
Task<void> runFirst(ThreadContext& context, Procedure main) {
    co_await main(context);
    QApplication::exit(0);
}

std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

QtRuntimeHost::QtRuntimeHost(std::chrono::milliseconds closeDownGrace)
    : m_runtime(m_windows), m_closeDownGrace(closeDownGrace) {
    m_windows.drive(m_runtime.scheduler());
    m_windows.onFailure([](std::exception_ptr failure) { showRuntimeErrorBox(describe(failure)); });
    m_closeDownTimer.setSingleShot(true);
    QObject::connect(&m_closeDownTimer, &QTimer::timeout, [] { QApplication::exit(0); });
}

int QtRuntimeHost::exec(Procedure main) {
    const QMetaObject::Connection quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { m_runtime.closeDown(); });
    // Closing the last window shown is no end of the program: a box shown before the frame
    // may be followed by another window, or by the halt box with its own exit status.
    const bool quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    m_runtime.start([main](ThreadContext& context) { return runFirst(context, main); });
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    QObject::disconnect(quitting);
    // With no loop left, the procedures still running take their CloseDown now; one that
    // waits for anything else stays where it is until the runtime is destroyed.
    m_windows.runReady();
    return code;
}

void QtRuntimeHost::closeDown() {
    m_runtime.closeDown();
    if (!m_closeDownTimer.isActive()) m_closeDownTimer.start(m_closeDownGrace);
}

}  // namespace rt::qt
