// The headless window as the user meets it: alert keys registered by the description.
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/scheduler.h"

namespace rt {
namespace {

using headless::HeadlessWindow;
using headless::HeadlessWindowSystem;

constexpr int Rows = 1;
constexpr int Change = 2;

ControlDescription control(ControlKind kind, int field, std::string text = {}) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.text = std::move(text);
    return described;
}

// A list with Insert as its own alert key and PageDown for the whole window.
WindowDescription browseWindow() {
    ControlDescription list = control(ControlKind::List, Rows);
    list.format = "80L(2)|M~Service~@s30@";
    list.height = 40;
    list.alertKeys = {key::Insert};
    WindowDescription described;
    described.label = "BROWSE$WINDOW";
    described.alertKeys = {key::PageDown};
    described.controls = {list, control(ControlKind::Button, Change, "&Change")};
    return described;
}

// A window opened straight on the headless window system, outside any procedure.
class HeadlessWindowTest : public testing::Test {
protected:
    void open(const WindowDescription& described, std::vector<Binding> bindings = {}) {
        m_peer = m_system.open(described, std::move(bindings), nullptr, m_events);
        take();
    }
    HeadlessWindow& win() { return static_cast<HeadlessWindow&>(*m_peer); }
    // The events queued since the last call, oldest first.
    std::vector<Event> take() {
        std::vector<Event> taken;
        while (!m_events.empty())
            taken.push_back(m_events.take());
        return taken;
    }

    Scheduler m_scheduler;
    EventQueue m_events{m_scheduler};
    HeadlessWindowSystem m_system;
    std::unique_ptr<WindowPeer> m_peer;
};

TEST_F(HeadlessWindowTest, TheDescriptionsAlertKeysAlertFromTheStartAndProceduresAddMore) {
    open(browseWindow());
    win().addAlertKey(Change, key::Delete);
    struct Case {
        int field;
        int key;
        bool alerts;
    };
    const Case cases[] = {
        {Rows, key::Insert, true},     {Change, key::Insert, false},   // the list's own
        {Rows, key::PageDown, true},   {Change, key::PageDown, true},  // the window's
        {Change, key::Delete, true},   {Rows, key::Delete, false},     // added to the button
        {Rows, key::CtrlEnter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " key " + std::to_string(c.key));
        ASSERT_TRUE(win().pressKey(c.field, c.key));
        std::vector<Event> expected;
        if (c.alerts) expected.push_back({EventKind::AlertKey, c.field, c.key});
        EXPECT_EQ(take(), expected);
        EXPECT_EQ(m_system.keyCode(), c.key);
    }
}

}  // namespace
}  // namespace rt
