// The splash: it closes by its timer after 30 seconds of the window system's clock, or at a
// click of any mouse button on it, and keeps its placement in section "Splash".
#include "shell/splash.h"

#include <gtest/gtest.h>

#include "runtime/ini_file.h"
#include "runtime/key_codes.h"
#include "runtime/user_ini_path.h"
#include "tests/base/program_fixture.h"
#include "ui/splash_window.h"

namespace app {
namespace {

class SplashWindow : public test::ProgramTest {
protected:
    rt::headless::HeadlessWindow* splash() const { return window("SPLASH$WINDOW"); }
};

TEST_F(SplashWindow, ClosesWhenItsTimerRunsOutAfterThirtySeconds) {
    const int thread = start(Splash);
    ASSERT_NE(splash(), nullptr);
    splash()->setRect({40, 30, 283, 200});
    m_windows.advance(2999);
    run();
    ASSERT_NE(splash(), nullptr);
    m_windows.advance(1);
    run();
    EXPECT_EQ(splash(), nullptr);
    EXPECT_FALSE(m_runtime.running(thread));

    rt::IniFile ini(rt::userIniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Splash", "XPosit"), "40");
}

TEST_F(SplashWindow, AClickOfAnyButtonClosesIt) {
    for (const int button : {rt::key::MouseLeft, rt::key::MouseLeftDouble, rt::key::MouseRight}) {
        const int thread = start(Splash);
        ASSERT_NE(splash(), nullptr);
        ASSERT_TRUE(splash()->clickMouse(ui::splash::Picture, button));
        run();
        EXPECT_EQ(splash(), nullptr) << button;
        EXPECT_FALSE(m_runtime.running(thread)) << button;
    }
}

}  // namespace
}  // namespace app
