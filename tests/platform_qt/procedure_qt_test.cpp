// A procedure coroutine driven by the Qt window system: it runs from the event loop, gets
// its window's events in order, awaits a message box, and ends when its window closes.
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

constexpr int Ask = 1;
constexpr int Close = 2;
using Log = std::vector<std::string>;

// Logs the events it handles: OpenWindow, each Accepted with the answer of the box that Ask
// shows, and the end of its loop.
Task<void> Dialog(ThreadContext& ctx, Log* log) {
    Window win(ctx, window({at(control(ControlKind::Button, Ask, "&Ask"), 10, 10, 40, 14),
                            at(control(ControlKind::Button, Close, "&Close"), 60, 10, 40, 14)}));
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::OpenWindow) log->push_back("open");
        if (ev.kind != EventKind::Accepted) continue;
        log->push_back("accepted " + std::to_string(ev.field));
        if (ev.field == Close) break;
        MessageBox box;
        box.text = "Sure?";
        box.buttons = button::Yes | button::No;
        const int answer = co_await ctx.message(box);
        log->push_back("answer " + std::to_string(answer));
    }
    log->push_back("end");
}

QMessageBox* shownMessageBox() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
    return nullptr;
}

TEST(ProcedureQtTest, AProcedureRunsFromTheEventLoopAndReceivesClicks) {
    QtWindowSystem system;
    Runtime runtime(system);
    system.drive(runtime.scheduler());
    Log log;
    runtime.start([&log](ThreadContext& ctx) { return Dialog(ctx, &log); });
    EXPECT_TRUE(log.empty());  // nothing runs before the event loop does

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return system.find("TEST$WINDOW") != nullptr && !log.empty(); }, 2000));
    QtWindow* win = system.find("TEST$WINDOW");
    QTest::mouseClick(win->widget(Ask), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownMessageBox() != nullptr; }, 2000));
    // The procedure waits for the box, which blocks its window until it is answered; the
    // event loop goes on.
    EXPECT_FALSE(win->widget(Ask)->isEnabled());
    QTest::mouseClick(shownMessageBox()->button(QMessageBox::Yes), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() >= 3; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return win->widget(Ask)->isEnabled(); }, 2000));

    QTest::mouseClick(win->widget(Close), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.threadCount() == 0; }, 2000));
    EXPECT_EQ(log, (Log{"open", "accepted 1", "answer 2", "accepted 2", "end"}));
    EXPECT_EQ(system.find("TEST$WINDOW"), nullptr);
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
