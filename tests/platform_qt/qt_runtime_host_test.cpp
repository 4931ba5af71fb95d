// Closing the program down on the Qt event loop: the procedures end innermost first and the
// program with exit code 0, whether the host closes down or the application is told to quit;
// a procedure that waits on a message box does not keep the program alive. A halt ends the
// program with a non-zero exit code once its box is answered.
#include "platform/qt/qt_runtime_host.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "qt_test_support.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"

namespace rt::qt::test {
namespace {

using Log = std::vector<std::string>;
using namespace std::chrono_literals;

WindowDescription frame() {
    WindowDescription described = window({});
    described.kind = WindowKind::Frame;
    described.label = "MAIN$APPFRAME";
    return described;
}

// Runs `opened` at its first event and ends on CloseDown.
Task<void> Dialog(ThreadContext& ctx, Log* log, std::function<void()> opened) {
    Window win(ctx, window({}));
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::OpenWindow) opened();
        if (ev.kind != EventKind::CloseDown) continue;
        log->push_back("dialog closes down");
        break;
    }
}

// At its first event the frame calls the dialog, or runs `opened` itself and then waits on a
// message box; it ends on CloseDown.
Task<void> Frame(ThreadContext& ctx, Log* log, std::function<void()> opened, bool asks) {
    Window win(ctx, frame());
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::OpenWindow && asks) {
            opened();
            MessageBox box;
            box.text = "Sure?";
            co_await ctx.message(box);
        } else if (ev.kind == EventKind::OpenWindow) {
            co_await Dialog(ctx, log, opened);
        }
        if (ev.kind != EventKind::CloseDown) continue;
        log->push_back("frame closes down");
        break;
    }
}

// Runs the frame on the host; a loop still running after ten seconds ends with 99.
int run(QtRuntimeHost& host, Log& log, std::function<void()> opened, bool asks) {
    QObject guard;
    QTimer::singleShot(10s, &guard, [] { QApplication::exit(99); });
    return host.exec(
        [&log, opened, asks](ThreadContext& ctx) { return Frame(ctx, &log, opened, asks); });
}

TEST(QtRuntimeHostTest, ClosingDownEndsTheProceduresInnermostFirstWithExitCodeZero) {
    struct Case {
        const char* name;
        bool quit;  // the application is told to quit instead
    };
    for (const Case c :
         {Case{"the host closes down", false}, Case{"the application quits", true}}) {
        SCOPED_TRACE(c.name);
        QtRuntimeHost host(1min);  // longer than the guard: the procedures end the program
        Log log;
        auto opened = [&host, &c] {
            if (c.quit)
                QApplication::exit(0);
            else
                host.closeDown();
        };
        EXPECT_EQ(run(host, log, opened, false), 0);
        EXPECT_EQ(log, (Log{"dialog closes down", "frame closes down"}));
        EXPECT_EQ(host.runtime().threadCount(), 0u);
    }
}

TEST(QtRuntimeHostTest, AProcedureWaitingOnAMessageBoxEndsWithTheGracePeriod) {
    QtRuntimeHost host(50ms);
    Log log;
    EXPECT_EQ(run(
                  host, log, [&host] { host.closeDown(); }, true),
              0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.runtime().threadCount(), 1u);  // unwound with the host
}

// Halts at its first event, or before any window opens after a box, as start-up does.
Task<void> Halting(ThreadContext& ctx, Log* log, bool beforeAnyWindow) {
    if (beforeAnyWindow) {
        MessageBox notice;
        notice.caption = "Notice";
        notice.text = "Cannot go on.";
        co_await ctx.message(notice);
        co_await ctx.halt("Disk Error");
        log->push_back("went on after the halt");
        co_return;
    }
    Window win(ctx, frame());
    while (Event ev = co_await win.accept()) {
        if (ev.kind != EventKind::OpenWindow) continue;
        co_await ctx.halt("Disk Error");
        log->push_back("went on after the halt");
    }
}

// Closing the last window shown (the box before the halt box) does not end the program either.
TEST(QtRuntimeHostTest, AHaltEndsTheProgramWithExitCodeOneWhenItsBoxIsAnswered) {
    struct Case {
        const char* name;
        bool beforeAnyWindow;
        Log boxes;
    };
    const Case cases[] = {
        {"from the frame", false, {"Halt: Disk Error"}},
        {"before any window, after a box", true, {"Notice: Cannot go on.", "Halt: Disk Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtRuntimeHost host(1min);
        Log log;
        Log shown;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&shown] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                shown.push_back((box->windowTitle() + ": " + box->text()).toStdString());
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(10ms);
        QObject guard;
        QTimer::singleShot(10s, &guard, [] { QApplication::exit(99); });
        const bool before = c.beforeAnyWindow;
        EXPECT_EQ(
            host.exec([&log, before](ThreadContext& ctx) { return Halting(ctx, &log, before); }),
            1);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_TRUE(log.empty());
    }
}

}  // namespace
}  // namespace rt::qt::test
