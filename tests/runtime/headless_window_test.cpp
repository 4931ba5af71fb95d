// The headless window as the user meets it: alert keys registered by the description, left,
// right and double clicks on a list and on buttons, the right click that a list always
// reports, and sheets whose tabs the user chooses or the procedure brings forward. The cases
// are those of the Qt window's tests, with the same events expected.
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_window_system.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/scheduler.h"

namespace rt {

// An event in a failure message: its kind's number, field and key code.
static void PrintTo(const Event& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind) << ", field " << event.field << ", key "
         << event.key << "}";
}

namespace {

using headless::HeadlessWindow;
using headless::HeadlessWindowSystem;

constexpr int Rows = 1;
constexpr int Change = 2;
constexpr int Close = 3;

ControlDescription control(ControlKind kind, int field, std::string text = {}) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.text = std::move(text);
    return described;
}

// A browse: the list alerts on a double click and Insert, the Change button on a left click,
// the whole window on PageDown.
WindowDescription browseWindow() {
    ControlDescription list = control(ControlKind::List, Rows);
    list.format = "80L(2)|M~Service~@s30@";
    list.height = 60;
    list.variable = "choice";
    list.alertKeys = {key::MouseLeftDouble, key::Insert};
    ControlDescription change = control(ControlKind::Button, Change, "&Change");
    change.alertKeys = {key::MouseLeft};
    WindowDescription described;
    described.label = "BROWSE$WINDOW";
    described.alertKeys = {key::PageDown};
    described.controls = {list, change, control(ControlKind::Button, Close, "Close")};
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

class HeadlessMouseTest : public HeadlessWindowTest {
protected:
    HeadlessMouseTest() {
        open(browseWindow(), {bind(m_choice)});
        win().list(Rows).setRows({{"Bank"}, {"Mail"}, {"Shop"}});
        win().list(Rows).setSelectedLine(1);
    }

    std::int32_t m_choice = 0;
};

TEST_F(HeadlessMouseTest, ClicksSetTheKeyCodeAndAlertKeysReplaceTheirAction) {
    struct Case {
        const char* what;
        int focused;  // the control that has the focus before the click
        int field;
        int button;
        int item;
        std::vector<Event> expected;
        int line;  // highlighted after the click
    };
    const Case cases[] = {
        {"left click on another row",
         Rows,
         Rows,
         key::MouseLeft,
         2,
         {{EventKind::NewSelection, Rows}},
         2},
        {"left click on the highlighted row", Rows, Rows, key::MouseLeft, 2, {}, 2},
        {"double click on a row",
         Rows,
         Rows,
         key::MouseLeftDouble,
         3,
         {{EventKind::NewSelection, Rows}, {EventKind::AlertKey, Rows, key::MouseLeftDouble}},
         3},
        {"right click on a row",
         Rows,
         Rows,
         key::MouseRight,
         1,
         {{EventKind::NewSelection, Rows}},
         1},
        {"left click on a button that alerts",
         Change,
         Change,
         key::MouseLeft,
         0,
         {{EventKind::AlertKey, Change, key::MouseLeft}},
         1},
        {"left click on a button",
         Close,
         Close,
         key::MouseLeft,
         0,
         {{EventKind::Accepted, Close}},
         1},
        {"right click on a button", Close, Close, key::MouseRight, 0, {}, 1},
        {"double click on a button",
         Close,
         Close,
         key::MouseLeftDouble,
         0,
         {{EventKind::Accepted, Close}, {EventKind::Accepted, Close}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win().select(c.focused);
        take();
        ASSERT_TRUE(win().clickMouse(c.field, c.button, c.item));
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(m_system.keyCode(), c.button);
        EXPECT_EQ(win().list(Rows).selectedLine(), c.line);
        EXPECT_EQ(m_choice, c.line);
    }
}

TEST_F(HeadlessMouseTest, ARightClickOnTheListIsReportedEvenWhenNothingMoves) {
    win().select(Close);
    take();
    ASSERT_TRUE(win().clickMouse(Rows, key::MouseRight, 1));  // already highlighted
    EXPECT_EQ(take(),
              (std::vector<Event>{{EventKind::Selected, Rows}, {EventKind::NewSelection, Rows}}));
    EXPECT_EQ(m_system.keyCode(), key::MouseRight);

    win().list(Rows).setRows({});
    m_system.setKeyCode(key::None);
    ASSERT_TRUE(win().clickMouse(Rows, key::MouseRight));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::NewSelection, Rows}}));
    EXPECT_EQ(m_system.keyCode(), key::MouseRight);
    EXPECT_EQ(win().list(Rows).selectedLine(), 0);
    EXPECT_EQ(m_choice, 0);
}

// The window's right button alerts everywhere but on a list, whose right click stays its own.
TEST_F(HeadlessMouseTest, TheWindowsRightButtonLeavesTheListsRightClickAlone) {
    win().addAlertKey(0, key::MouseRight);
    ASSERT_TRUE(win().clickMouse(Rows, key::MouseRight, 2));
    EXPECT_EQ(take(),
              (std::vector<Event>{{EventKind::Selected, Rows}, {EventKind::NewSelection, Rows}}));
    EXPECT_EQ(win().list(Rows).selectedLine(), 2);
    ASSERT_TRUE(win().clickMouse(Close, key::MouseRight));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::Selected, Close},
                                          {EventKind::AlertKey, Close, key::MouseRight}}));
}

TEST_F(HeadlessMouseTest, AClickOnWhatIsNotThereIsRefused) {
    win().setEnabled(Close, false);
    EXPECT_FALSE(win().clickMouse(Close, key::MouseLeft));
    EXPECT_FALSE(win().clickMouse(Rows, key::MouseLeft, 4));  // three rows
    EXPECT_FALSE(win().clickMouse(Change, key::MouseLeft, 1));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(m_system.keyCode(), key::None);
}

TEST_F(HeadlessMouseTest, TheDescriptionsAlertKeysAlertFromTheStartAndProceduresAddMore) {
    win().addAlertKey(Close, key::Delete);
    struct Case {
        int field;
        int key;
        bool alerts;
    };
    const Case cases[] = {
        {Rows, key::Insert, true},     {Change, key::Insert, false},   // the list's own
        {Rows, key::PageDown, true},   {Change, key::PageDown, true},  // the window's
        {Close, key::Delete, true},    {Rows, key::Delete, false},     // added to the button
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

// A browse whose sheet chooses the order: its list lies outside the sheet, each tab holds an
// entry.
constexpr int Sheet = 2;
constexpr int ServiceLocator = 3;
constexpr int UrlLocator = 4;

WindowDescription sheetWindow() {
    auto in = [](ControlDescription described, int parent) {
        described.parent = parent;
        return described;
    };
    auto bound = [](ControlDescription described) {
        described.variable = "value";
        return described;
    };
    WindowDescription described;
    described.label = "BROWSE$WINDOW";
    described.controls = {control(ControlKind::List, Rows),
                          bound(control(ControlKind::Sheet, Sheet)),
                          in(control(ControlKind::Tab, 0, "&Service"), 1),
                          in(bound(control(ControlKind::Entry, ServiceLocator)), 2),
                          in(control(ControlKind::Tab, 0, "&URL"), 1),
                          in(bound(control(ControlKind::Entry, UrlLocator)), 4)};
    return described;
}

class HeadlessSheetTest : public HeadlessWindowTest {
protected:
    HeadlessSheetTest() { open(sheetWindow(), {bind(m_tab), bind(m_service), bind(m_url)}); }

    std::int32_t m_tab = 1;
    std::string m_service, m_url;
};

TEST_F(HeadlessSheetTest, ATabChosenWithTheMouseIsReportedOnTheSheet) {
    win().select(Rows);
    take();

    ASSERT_TRUE(win().chooseTab(Sheet, 2));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::TabChanging, Sheet},
                                          {EventKind::NewSelection, Sheet}}));
    EXPECT_EQ(m_tab, 2);
    EXPECT_EQ(win().contents(Sheet), "2");
    EXPECT_EQ(m_system.keyCode(), key::MouseLeft);

    ASSERT_TRUE(win().chooseTab(Sheet, 2));  // already in front
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(win().chooseTab(Sheet, 3));  // two tabs

    // A left click that alerts on the sheet leaves the tab where it was.
    win().addAlertKey(Sheet, key::MouseLeft);
    ASSERT_TRUE(win().chooseTab(Sheet, 1));
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::AlertKey, Sheet, key::MouseLeft}}));
    EXPECT_EQ(win().contents(Sheet), "2");
    EXPECT_EQ(m_tab, 2);
}

TEST_F(HeadlessSheetTest, SelectingAControlOnATabBehindBringsTheTabForward) {
    win().select(ServiceLocator);
    take();

    win().select(UrlLocator);
    EXPECT_EQ(win().contents(Sheet), "2");
    EXPECT_EQ(win().focus(), UrlLocator);
    EXPECT_EQ(take(), (std::vector<Event>{{EventKind::Selected, UrlLocator}}));
    EXPECT_EQ(m_tab, 2);
}

TEST_F(HeadlessSheetTest, TheSheetShowsItsVariableOnlyWhenItHasThatTab) {
    for (std::int32_t shown : {2, 0, 3, 1}) {
        m_tab = shown;
        win().display(Sheet);
        EXPECT_EQ(win().contents(Sheet), shown == 1 ? "1" : "2") << shown;
    }
}

}  // namespace
}  // namespace rt
