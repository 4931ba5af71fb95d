// The contract that every window system keeps, written once and run on each: a control's text
// and its variable, the user's clicks, keys and tabs and the events they give, alert keys, focus,
// lists and their highlight, run-time controls, spins, status sections, timers, windows that
// block their owner, message boxes and the clipboard.
//
// A window system takes part through a WindowSystemDriver, which plays the user on its windows,
// and a Backend, which names it, makes its driver and says, in one place, where it differs from
// the others on purpose (Capabilities). Each test binary instantiates the suite once:
//
//     INSTANTIATE_TEST_SUITE_P(Headless, WindowSystemContract, testing::Values(&kHeadless),
//                              contract::backendName);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/event_queue.h"
#include "runtime/scheduler.h"
#include "runtime/window_system.h"

namespace rt::contract {

// One window system as the user meets it. The user's actions act on an open window's control,
// named by its field; what they give is read back from the window's event queue.
class WindowSystemDriver {
public:
    virtual ~WindowSystemDriver() = default;

    virtual WindowSystem& system() = 0;
    // The most recently opened window with this label that is still open, or null.
    virtual WindowPeer* find(std::string_view label) = 0;
    // Procedures started on this scheduler (a Runtime's) run from now on whenever settle() lets
    // things happen.
    virtual void drive(Scheduler& scheduler) = 0;
    // Lets everything pending happen: the user's input reaches its window and the procedures
    // that became ready run.
    virtual void settle() = 0;
    // Lets time pass, in hundredths of a second.
    virtual void wait(int hundredths) = 0;

    // The window has just opened: it comes to the front, as the user sees it.
    virtual void show(WindowPeer& window) = 0;
    // Whether the window takes the user's input; false while a window or box it owns is open.
    virtual bool takesInput(WindowPeer& window) = 0;

    // The user types over a control's text and leaves the control.
    virtual void type(WindowPeer& window, int field, const std::string& text) = 0;
    // Presses a key (runtime/key_codes.h) in a control, or in the window for field 0.
    virtual void pressKey(WindowPeer& window, int field, int key) = 0;
    // Clicks a control with a mouse button (key::MouseLeft, MouseRight or MouseLeftDouble);
    // `item` is the list's row or the sheet's tab under the mouse, 0 for none (on a list: the
    // space below its rows).
    virtual void clickMouse(WindowPeer& window, int field, int button, int item = 0) = 0;
    // Clicks the window's close box.
    virtual void closeBox(WindowPeer& window) = 0;
    // Drags the window's edge until its client area is this size, in dialog units.
    virtual void resize(WindowPeer& window, int width, int height) = 0;
    // Presses a button of the message box that is open.
    virtual void answerMessage(int button) = 0;
};

// Where a window system differs from the others on purpose.
struct Capabilities {
    // Controls show their values through their pictures ("@n5" shows 1234 as "1,234"); a
    // system without this shows a value as it was given.
    bool showsThroughPictures = false;
    // How far a size in dialog units may be off after the system turned it into pixels and back.
    int unitSlack = 0;
};

struct Backend {
    std::string name;
    Capabilities can;
    std::function<std::unique_ptr<WindowSystemDriver>()> make;
};

// The test's name suffix, and the parameter in test listings: the back end's name.
std::string backendName(const testing::TestParamInfo<const Backend*>& info);
void PrintTo(const Backend* backend, std::ostream* out);

// A fresh window system for each test. Windows opened here are opened straight on the system,
// outside any procedure, each with its own event queue.
class WindowSystemContract : public testing::TestWithParam<const Backend*> {
public:
    WindowSystemContract();
    ~WindowSystemContract() override;

    const Capabilities& can() const { return GetParam()->can; }
    WindowSystemDriver& user() { return *m_driver; }
    WindowSystem& system() { return m_driver->system(); }

    // Opens a window and brings it to the front; its OpenWindow event is taken.
    WindowPeer& open(const WindowDescription& described, std::vector<Binding> bindings = {},
                     WindowPeer* owner = nullptr);
    // Closes a window opened here.
    void close(WindowPeer& window);
    // The window's events queued so far, oldest first; the queue is left empty.
    std::vector<Event> take(WindowPeer& window);
    // Those of one kind.
    std::vector<Event> take(WindowPeer& window, EventKind kind);

private:
    struct Opened {
        std::unique_ptr<EventQueue> events;
        std::unique_ptr<WindowPeer> peer;
    };
    Opened& opened(WindowPeer& window);

    Scheduler m_scheduler;
    std::unique_ptr<WindowSystemDriver> m_driver;
    std::vector<Opened> m_windows;  // in the order opened
};

}  // namespace rt::contract
