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

QtRuntimeHost::QtRuntimeHost() : m_runtime(m_windows) {
    m_windows.drive(m_runtime.scheduler());
    m_windows.onFailure([](std::exception_ptr failure) { showRuntimeErrorBox(describe(failure)); });
}

int QtRuntimeHost::exec(Procedure main) {
    m_runtime.start([main](ThreadContext& context) { return runFirst(context, main); });
    return QApplication::exec();
}

}  // namespace rt::qt
