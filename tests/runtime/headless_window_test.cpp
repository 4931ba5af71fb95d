// The headless window's script refuses what the user could not do on screen: clicks on a
// disabled or hidden control, on a row or tab that is not there, on an item of a control that
// has none, and highlights of lines that are no rows. A refused action answers false and
// changes nothing. What every window system does is the contract's (window_system_contract.h).
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/scheduler.h"
#include "tests/runtime/window_builders.h"

namespace rt {
namespace {

using headless::HeadlessWindow;
using headless::HeadlessWindowSystem;
using test::control;
using test::in;

constexpr int Rows = 1;
constexpr int Sheet = 2;
constexpr int Close = 3;
constexpr int Image = 4;
constexpr int Ok = 5;

// A list of three rows, a sheet of two tabs, two buttons and an image.
WindowDescription refusingWindow() {
    WindowDescription described;
    described.label = "BROWSE$WINDOW";
    described.controls = {control(ControlKind::List, Rows),
                          control(ControlKind::Sheet, Sheet),
                          in(control(ControlKind::Tab, 0, "&Service"), 1),
                          in(control(ControlKind::Tab, 0, "&URL"), 1),
                          control(ControlKind::Button, Close, "Close"),
                          control(ControlKind::Image, Image),
                          control(ControlKind::Button, Ok, "OK")};
    return described;
}

TEST(HeadlessWindowTest, InputTheUserCouldNotGiveIsRefused) {
    Scheduler scheduler;
    EventQueue events(scheduler);
    HeadlessWindowSystem system;
    std::unique_ptr<WindowPeer> peer = system.open(refusingWindow(), {}, nullptr, events);
    auto& win = static_cast<HeadlessWindow&>(*peer);
    win.list(Rows).setRows({{"Bank"}, {"Mail"}, {"Shop"}});
    events.take();  // OpenWindow

    win.setEnabled(Close, false);
    win.setHidden(Image, true);
    EXPECT_FALSE(win.clickMouse(Close, key::MouseLeft)) << "disabled";
    EXPECT_FALSE(win.press(Close)) << "disabled";
    EXPECT_FALSE(win.clickMouse(Image, key::MouseLeft)) << "hidden";
    EXPECT_FALSE(win.clickMouse(Rows, key::MouseLeft, 4)) << "three rows";
    EXPECT_FALSE(win.highlight(Rows, 4)) << "three rows";
    EXPECT_FALSE(win.highlight(Rows, 0)) << "no line";
    EXPECT_FALSE(win.clickMouse(Sheet, key::MouseLeft, 3)) << "two tabs";
    EXPECT_FALSE(win.clickMouse(Ok, key::MouseLeft, 1)) << "a button has no items";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(system.keyCode(), key::None);
    EXPECT_EQ(win.list(Rows).selectedLine(), 0);
    EXPECT_EQ(win.contents(Sheet), "1");
}

}  // namespace
}  // namespace rt
