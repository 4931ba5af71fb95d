// Placement memory on real widgets: a maximised window, top-level or inside the frame, is saved
// with its normal placement while it stays maximised; a minimised one writes nothing.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>

#include "qt_test_support.h"
#include "runtime/ini_file.h"
#include "runtime/window_place.h"
#include "tests/support/temp_dir.h"

namespace rt::qt::test {
namespace {

// Where the windows are put in their normal state, in the frame's MDI area or on the screen.
constexpr Rect kNormal{30, 40, 160, 80};
constexpr int kWaitMs = 2000;

WindowDescription frame() {
    WindowDescription described = window({});
    described.kind = WindowKind::Frame;
    described.label = "MAIN$APPFRAME";
    described.width = 400;
    described.height = 220;
    return described;
}

WindowDescription resizable(bool document) {
    WindowDescription described = window({control(ControlKind::Button, 1, "OK")});
    described.resizable = true;
    described.maximiseBox = true;
    described.documentWindow = document;
    return described;
}

const char* kindOf(bool document) {
    return document ? "document window" : "top-level window";
}

class QtWindowPlaceTest : public ::testing::Test {
protected:
    // A top-level window's geometry follows the platform's answer, which comes later.
    static void placeNormally(QtWindow& window) {
        window.setRect(kNormal);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.rect() == kNormal; }, kWaitMs))
            << window.rect().x << "," << window.rect().y << " " << window.rect().width << "x"
            << window.rect().height;
    }
    static void maximise(QtWindow& window) {
        window.setMaximised(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.rect().width > kNormal.width; }, kWaitMs));
    }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    OpenWindow m_frame{m_system, m_scheduler, frame()};
    vtx::test::TempDir m_dir;
    const std::filesystem::path m_ini = m_dir.path() / "TRAVOKEN.INI";
};

TEST_F(QtWindowPlaceTest, AMaximisedWindowIsSavedWithItsNormalPlacementAndReopensOverIt) {
    for (bool document : {false, true}) {
        SCOPED_TRACE(kindOf(document));
        const std::string section = document ? "Document" : "Dialog";
        {
            OpenWindow closing(m_system, m_scheduler, resizable(document));
            placeNormally(closing.peer());
            maximise(closing.peer());
            ASSERT_TRUE(SaveWindowPlace(closing.peer(), m_ini, section));
            EXPECT_TRUE(closing.peer().isMaximised()) << "saving leaves the window maximised";
        }
        IniFile ini(m_ini);
        ASSERT_TRUE(ini.load());
        EXPECT_EQ(ini.value(section, "Maximize"), "Yes");
        EXPECT_EQ(ini.value(section, "XPosit"), std::to_string(kNormal.x));
        EXPECT_EQ(ini.value(section, "YPosit"), std::to_string(kNormal.y));
        EXPECT_EQ(ini.value(section, "Width"), std::to_string(kNormal.width));
        EXPECT_EQ(ini.value(section, "Height"), std::to_string(kNormal.height));

        OpenWindow opening(m_system, m_scheduler, resizable(document));
        QtWindow& peer = opening.peer();
        RestoreWindowPlace(peer, m_ini, section);
        EXPECT_TRUE(peer.isMaximised());
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.rect().width > kNormal.width; }, kWaitMs));
        peer.setMaximised(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer.rect() == kNormal; }, kWaitMs))
            << "un-maximised, the window returns to its stored placement";
    }
}

TEST_F(QtWindowPlaceTest, AMinimisedWindowWritesNothingAndStaysMinimised) {
    for (bool document : {false, true}) {
        for (bool fromMaximised : {false, true}) {
            SCOPED_TRACE(std::string(kindOf(document)) +
                         (fromMaximised ? ", minimised from maximised" : ", minimised"));
            OpenWindow win(m_system, m_scheduler, resizable(document));
            QtWindow& peer = win.peer();
            placeNormally(peer);
            if (fromMaximised) maximise(peer);
            peer.topWidget()->showMinimized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return peer.isMinimised(); }, kWaitMs));
            ASSERT_TRUE(SaveWindowPlace(peer, m_ini, "Minimised"));
            EXPECT_FALSE(std::filesystem::exists(m_ini));
            EXPECT_TRUE(peer.isMinimised());
        }
    }
}

}  // namespace
}  // namespace rt::qt::test
