// The program's own frame procedure on the Qt window system: its Edit menu filters the real
// clipboard.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "shell/main_frame.h"
#include "tests/support/temp_dir.h"
#include "ui/main_frame.h"

namespace rt::qt::test {
namespace {

TEST(ProgramFrame, FilterClipboardCleansTheSystemClipboard) {
    vtx::test::TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    QtWindowSystem system;
    Runtime runtime(system);
    system.drive(runtime.scheduler());
    runtime.start(app::Main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return system.find("MAIN$APPFRAME") != nullptr; }, 2000));
    QtWindow* frame = system.find("MAIN$APPFRAME");

    // Dotless i and long s are letters that a locale's upper-casing turns into I and S; the
    // filter judges characters by their code and removes them with every other non-ASCII one.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("\tpa\u0131ss \u017Fw\u00F6rd  [x]\r\n"));
    frame->action(ui::main_frame::FilterClipboard)->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text() == QString("pass wrd x"); }, 2000))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(runtime.program().clipboardText, "pass wrd x");

    // A clipboard left with nothing admissible is empty, not a blank text.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u00E9\u00E8"));
    frame->action(ui::main_frame::FilterClipboard)->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QGuiApplication::clipboard()->text().isEmpty(); }, 2000));

    frame->action(ui::main_frame::Exit)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.threadCount() == 0; }, 2000));
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace rt::qt::test
