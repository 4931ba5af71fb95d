// The contract's cases on controls: a control's text and its variable, focus, enabled and hidden
// controls, the mouse and alert keys, and sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/key_codes.h"
#include "tests/runtime/window_builders.h"
#include "tests/runtime/window_system_contract.h"

namespace rt::contract {
namespace {

using test::at;
using test::boundTo;
using test::control;
using test::in;
using test::window;
using Events = std::vector<Event>;

TEST_P(WindowSystemContract, BoundControlsShowTheirVariablesWhenDisplayedAndChangeWritesThem) {
    struct Case {
        ControlKind kind;
        const char* picture;
        std::string value;
        std::string formatted;  // shown by a system that shows values through their pictures
    };
    const Case cases[] = {
        {ControlKind::Entry, "@s3", "abcdef", "abc"},
        {ControlKind::String, "@n5", "1234", "1,234"},
        {ControlKind::String, "@n_6", "1234", "  1234"},
        {ControlKind::String, "", "na\xefve", "na\xefve"},
        {ControlKind::Spin, "", "7", "7"},
        {ControlKind::Progress, "", "40", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " through " + c.picture);
        ControlDescription described = at(boundTo(control(c.kind, 1), c.picture), 0, 0, 60, 12);
        described.high = 10;
        std::string value = c.value;
        WindowPeer& win = open(window({described}), {bind(value)});
        EXPECT_EQ(win.contents(1), can().showsThroughPictures ? c.formatted : c.value);
        // A number right-aligned by its picture keeps the picture's width.
        const bool padded =
            can().showsThroughPictures && c.kind == ControlKind::String && *c.picture != '\0';
        auto shown = [&](const std::string& digit) {
            return padded ? std::string(c.formatted.size() - 1, ' ') + digit : digit;
        };
        win.change(1, "5");
        EXPECT_EQ(value, "5");
        EXPECT_EQ(win.contents(1), shown("5"));
        value = "8";
        EXPECT_EQ(win.contents(1), shown("5")) << "shown only when displayed";
        win.display(1);
        EXPECT_EQ(win.contents(1), shown("8"));
        close(win);
    }
}

constexpr int Prompt = 1;
constexpr int Entry = 2;
constexpr int Ok = 3;
constexpr int Cancel = 4;

// A prompt and its entry, OK (the default button) and Cancel.
WindowDescription form() {
    ControlDescription ok = at(control(ControlKind::Button, Ok, "&OK"), 100, 60, 40, 14);
    ok.isDefault = true;
    return window({at(control(ControlKind::Prompt, Prompt, "&Service:"), 8, 10, kSized, kSized),
                   at(boundTo(control(ControlKind::Entry, Entry), "@s30"), 60, 10, 120, 12), ok,
                   at(control(ControlKind::Button, Cancel, "Cancel"), 140, 60, 40, 14)});
}

TEST_P(WindowSystemContract, TextTheUserTypesReachesTheVariableWhenTheControlIsLeft) {
    std::string service = "mail";
    WindowPeer& win = open(form(), {bind(service)});
    EXPECT_EQ(win.contents(Entry), "mail");
    user().type(win, Entry, "Bank");
    EXPECT_EQ(take(win, EventKind::Accepted), (Events{{EventKind::Accepted, Entry}}));
    EXPECT_EQ(service, "Bank");
    EXPECT_EQ(win.contents(Entry), "Bank");
}

TEST_P(WindowSystemContract, SelectingAControlFocusesItAndAPromptPassesTheFocusOn) {
    std::string service;
    WindowPeer& win = open(form(), {bind(service)});
    win.select(Ok);
    take(win);
    win.select(Prompt);
    EXPECT_EQ(win.focus(), Entry);
    EXPECT_EQ(take(win), (Events{{EventKind::Selected, Entry}}));
    win.select(Entry);  // there already
    EXPECT_TRUE(take(win).empty());
}

TEST_P(WindowSystemContract, ADisabledButtonTakesNoClickAndHiddenControlsSayTheyAre) {
    std::string service;
    WindowPeer& win = open(form(), {bind(service)});
    win.setEnabled(Cancel, false);
    EXPECT_FALSE(win.enabled(Cancel));
    user().clickMouse(win, Cancel, key::MouseLeft);
    EXPECT_TRUE(take(win, EventKind::Accepted).empty());
    win.setEnabled(Cancel, true);
    EXPECT_TRUE(win.enabled(Cancel));
    user().clickMouse(win, Cancel, key::MouseLeft);
    EXPECT_EQ(take(win, EventKind::Accepted), (Events{{EventKind::Accepted, Cancel}}));

    win.setHidden(Entry, true);
    EXPECT_TRUE(win.hidden(Entry));
    EXPECT_FALSE(win.hidden(Prompt));
    win.setHidden(Entry, false);
    EXPECT_FALSE(win.hidden(Entry));
}

// ---- The mouse and alert keys ----

constexpr int Rows = 1;
constexpr int Change = 2;
constexpr int Close = 3;

// A browse: the list alerts on a double click and Insert, the Change button on a left click,
// the whole window on PageDown.
WindowDescription browseWindow() {
    ControlDescription list = boundTo(at(control(ControlKind::List, Rows), 4, 4, 150, 60));
    list.format = "80L(2)|M~Service~@s30@";
    list.alertKeys = {key::MouseLeftDouble, key::Insert};
    ControlDescription change = at(control(ControlKind::Button, Change, "&Change"), 4, 70, 40, 14);
    change.alertKeys = {key::MouseLeft};
    WindowDescription described =
        window({list, change, at(control(ControlKind::Button, Close, "Close"), 50, 70, 40, 14)});
    described.alertKeys = {key::PageDown};
    return described;
}

// The browse with three rows, the first highlighted; the list's variable is `choice`.
WindowPeer& openBrowse(WindowSystemContract& test, std::int32_t& choice) {
    WindowPeer& win = test.open(browseWindow(), {bind(choice)});
    win.list(Rows).setRows({{"Bank"}, {"Mail"}, {"Shop"}});
    win.list(Rows).setSelectedLine(1);
    test.take(win);
    return win;
}

TEST_P(WindowSystemContract, ClicksSetTheKeyCodeAndAlertKeysReplaceTheirAction) {
    std::int32_t choice = 0;
    WindowPeer& win = openBrowse(*this, choice);
    struct Case {
        const char* what;
        int focused;  // the control that has the focus before the click
        int field;
        int button;
        int item;
        Events expected;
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
        win.select(c.focused);
        take(win);
        user().clickMouse(win, c.field, c.button, c.item);
        EXPECT_EQ(take(win), c.expected);
        EXPECT_EQ(system().keyCode(), c.button);
        EXPECT_EQ(win.list(Rows).selectedLine(), c.line);
        EXPECT_EQ(choice, c.line);
    }
}

// The row popup of a browse follows every right click, wherever it lands on the list.
TEST_P(WindowSystemContract, ARightClickOnTheListIsReportedEvenWhenNothingMoves) {
    std::int32_t choice = 0;
    WindowPeer& win = openBrowse(*this, choice);
    win.select(Close);
    take(win);
    user().clickMouse(win, Rows, key::MouseRight, 1);  // already highlighted
    EXPECT_EQ(take(win), (Events{{EventKind::Selected, Rows}, {EventKind::NewSelection, Rows}}));
    EXPECT_EQ(system().keyCode(), key::MouseRight);

    win.list(Rows).setRows({});
    system().setKeyCode(key::None);
    user().clickMouse(win, Rows, key::MouseRight);
    EXPECT_EQ(take(win), (Events{{EventKind::NewSelection, Rows}}));
    EXPECT_EQ(system().keyCode(), key::MouseRight);
    EXPECT_EQ(win.list(Rows).selectedLine(), 0);
    EXPECT_EQ(choice, 0);
}

// The window's right button alerts everywhere but on a list, whose right click stays its own.
TEST_P(WindowSystemContract, TheWindowsRightButtonLeavesTheListsRightClickAlone) {
    std::int32_t choice = 0;
    WindowPeer& win = openBrowse(*this, choice);
    win.select(Close);
    take(win);
    win.addAlertKey(0, key::MouseRight);
    user().clickMouse(win, Rows, key::MouseRight, 2);
    EXPECT_EQ(take(win), (Events{{EventKind::Selected, Rows}, {EventKind::NewSelection, Rows}}));
    EXPECT_EQ(win.list(Rows).selectedLine(), 2);
    user().clickMouse(win, Close, key::MouseRight);
    EXPECT_EQ(take(win), (Events{{EventKind::Selected, Close},
                                 {EventKind::AlertKey, Close, key::MouseRight}}));
}

TEST_P(WindowSystemContract, TheDescriptionsAlertKeysAlertFromTheStartAndProceduresAddMore) {
    std::int32_t choice = 0;
    WindowPeer& win = openBrowse(*this, choice);
    win.addAlertKey(Close, key::Delete);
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
        user().pressKey(win, c.field, c.key);
        Events expected;
        if (c.alerts) expected.push_back({EventKind::AlertKey, c.field, c.key});
        EXPECT_EQ(take(win), expected);
        EXPECT_EQ(system().keyCode(), c.key);
    }
}

// ---- Sheets ----

using namespace test::sheet_window;

struct SheetValues {
    std::int32_t tab = 1;
    std::string service, url;
    std::vector<Binding> bindings() { return {bind(tab), bind(service), bind(url)}; }
};

TEST_P(WindowSystemContract, ATabChosenWithTheMouseIsReportedOnTheSheet) {
    SheetValues values;
    WindowPeer& win = open(described(), values.bindings());
    win.select(Rows);
    take(win);

    user().clickMouse(win, Sheet, key::MouseLeft, 2);
    EXPECT_EQ(take(win),
              (Events{{EventKind::TabChanging, Sheet}, {EventKind::NewSelection, Sheet}}));
    EXPECT_EQ(values.tab, 2);
    EXPECT_EQ(win.contents(Sheet), "2");
    EXPECT_EQ(system().keyCode(), key::MouseLeft);

    user().clickMouse(win, Sheet, key::MouseLeft, 2);  // already in front
    EXPECT_TRUE(take(win).empty());

    // A left click that alerts on the sheet leaves the tab where it was.
    win.addAlertKey(Sheet, key::MouseLeft);
    user().clickMouse(win, Sheet, key::MouseLeft, 1);
    EXPECT_EQ(take(win), (Events{{EventKind::AlertKey, Sheet, key::MouseLeft}}));
    EXPECT_EQ(win.contents(Sheet), "2");
    EXPECT_EQ(values.tab, 2);
}

// The procedure moved the tab: only the focus is reported.
TEST_P(WindowSystemContract, SelectingAControlOnATabBehindBringsTheTabForward) {
    SheetValues values;
    WindowPeer& win = open(described(), values.bindings());
    win.select(ServiceLocator);
    take(win);

    win.select(UrlLocator);
    EXPECT_EQ(win.contents(Sheet), "2");
    EXPECT_EQ(win.focus(), UrlLocator);
    EXPECT_EQ(take(win), (Events{{EventKind::Selected, UrlLocator}}));
    EXPECT_EQ(values.tab, 2);
}

TEST_P(WindowSystemContract, TheSheetShowsItsVariableOnlyWhenItHasThatTab) {
    SheetValues values;
    WindowPeer& win = open(described(), values.bindings());
    for (std::int32_t shown : {2, 0, 3, 1}) {
        values.tab = shown;
        win.display(Sheet);
        EXPECT_EQ(win.contents(Sheet), shown == 1 ? "1" : "2") << shown;
    }
}

}  // namespace
}  // namespace rt::contract
