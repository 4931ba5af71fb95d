// A procedure coroutine driven by the Qt window system: it runs only from the event loop, the
// host runs the first procedure until it returns, and a failing procedure ends the program
// through the runtime error box. Message boxes and the events a procedure gets are the
// contract's (window_system_contract.h).
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "platform/qt/qt_runtime_host.h"
#include "qt_test_support.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"

namespace rt::qt::test {
namespace {

using Log = std::vector<std::string>;

// Logs its first event and the end of its loop, which the close box ends.
Task<void> Opens(ThreadContext& ctx, Log* log) {
    Window win(ctx, window({}));
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::OpenWindow) log->push_back("open");
        if (ev.kind == EventKind::CloseWindow) break;
    }
    log->push_back("end");
}

TEST(ProcedureQtTest, AProcedureRunsOnlyFromTheEventLoop) {
    QtWindowSystem system;
    Runtime runtime(system);
    system.drive(runtime.scheduler());
    Log log;
    runtime.start([&log](ThreadContext& ctx) { return Opens(ctx, &log); });
    EXPECT_TRUE(log.empty());  // nothing runs before the event loop does

    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty(); }, 2000));
    system.find("TEST$WINDOW")->topWidget()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.threadCount() == 0; }, 2000));
    EXPECT_EQ(log, (Log{"open", "end"}));
    EXPECT_EQ(system.find("TEST$WINDOW"), nullptr);
}

QMessageBox* shownMessageBox() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
    return nullptr;
}

// Closes its own window at once, or fails instead.
Task<void> Brief(ThreadContext& ctx, bool fail) {
    Window win(ctx, window({}));
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::OpenWindow) win.post(EventKind::CloseWindow);
        if (ev.kind == EventKind::CloseWindow) break;
    }
    if (fail) throw std::runtime_error("damaged");
}

TEST(ProcedureQtTest, TheHostRunsTheFirstProcedureUntilItReturns) {
    QtRuntimeHost host;
    EXPECT_EQ(host.exec([](ThreadContext& ctx) { return Brief(ctx, false); }), 0);
    EXPECT_EQ(host.runtime().threadCount(), 0u);
}

TEST(ProcedureQtTest, AFailingProcedureEndsTheProgramThroughTheRuntimeErrorBox) {
    QtRuntimeHost host;
    QString shownText;
    std::function<void()> pressOk = [&] {
        QMessageBox* box = shownMessageBox();
        if (!box) return QTimer::singleShot(10, pressOk);
        shownText = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(10, pressOk);
    EXPECT_EQ(host.exec([](ThreadContext& ctx) { return Brief(ctx, true); }), 2);
    EXPECT_EQ(shownText, "Runtime error: damaged");
}

}  // namespace
}  // namespace rt::qt::test
