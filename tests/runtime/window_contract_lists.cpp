// The contract's cases on lists: the list's own rules, the user's highlight, the keys a
// page-loaded list reports, and a procedure that drives its list through rt::Window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/key_codes.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "tests/runtime/window_builders.h"
#include "tests/runtime/window_system_contract.h"

namespace rt::contract {
namespace {

using test::at;
using test::boundTo;
using test::control;
using test::window;
using Events = std::vector<Event>;
using Log = std::vector<std::string>;

constexpr int Rows = 1;
constexpr int Close = 2;

// The list's own rules, whatever the user does: the highlight stays on a row, setting rows
// keeps it where it was or on the last row, the procedure's moves post nothing, a malformed
// format is refused and the thumb stays within 0 to 100.
TEST_P(WindowSystemContract, AListKeepsItsHighlightOnARowAndItsFormatAndThumbValid) {
    ControlDescription described = at(control(ControlKind::List, Rows), 4, 4, 150, 60);
    described.format = "80L(2)|M~Service~@s30@60L~URL~@s90@";
    described.pageLoaded = true;
    WindowPeer& win = open(window({described}));
    ListPeer& list = win.list(Rows);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.selectedLine(), 0);
    EXPECT_GE(list.visibleRows(), 1);

    list.setRows({{"Bank", "bank.example"}, {"Mail"}, {"Shop", "shop.example"}});
    EXPECT_EQ(list.rowCount(), 3);
    list.setSelectedLine(3);
    list.setRows({{"Bank"}, {"Mail"}});
    EXPECT_EQ(list.selectedLine(), 2) << "on the last row of a shorter list";
    list.setRows({{"Bank"}, {"Mail"}, {"Shop"}});
    EXPECT_EQ(list.selectedLine(), 2) << "where it was";
    for (int outside : {0, 4, -1}) {
        list.setSelectedLine(1);
        list.setSelectedLine(outside);
        EXPECT_EQ(list.selectedLine(), 0) << outside;
    }
    list.setRows({});
    EXPECT_EQ(list.selectedLine(), 0);
    EXPECT_TRUE(take(win).empty()) << "the procedure's own moves";

    EXPECT_EQ(list.format(), described.format) << "untouched, the very string set";
    EXPECT_FALSE(list.setFormat("80L~Unclosed"));
    EXPECT_EQ(list.format(), described.format);
    EXPECT_TRUE(list.setFormat("90L~Service~@s30@"));
    EXPECT_EQ(list.format(), "90L~Service~@s30@");

    list.setScrollBarShown(true);
    EXPECT_TRUE(list.scrollBarShown());
    for (auto [set, thumb] : {std::pair{40, 40}, {150, 100}, {-5, 0}}) {
        list.setThumb(set);
        EXPECT_EQ(list.thumb(), thumb) << set;
    }
}

TEST_P(WindowSystemContract, TheUsersHighlightWritesTheChoiceAndADoubleClickAcceptsTheList) {
    ControlDescription described = boundTo(at(control(ControlKind::List, Rows), 4, 4, 150, 60));
    described.format = "80L(2)|M~Service~@s30@";
    std::int32_t choice = 2;
    WindowPeer& win = open(window({described}), {bind(choice)});
    win.list(Rows).setRows({{"Bank"}, {"Mail"}, {"Shop"}});
    win.display(Rows);
    EXPECT_EQ(win.list(Rows).selectedLine(), 2) << "shown from the variable";
    win.select(Rows);
    take(win);

    user().clickMouse(win, Rows, key::MouseLeft, 3);
    EXPECT_EQ(take(win), (Events{{EventKind::NewSelection, Rows}}));
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(win.contents(Rows), "3");

    user().clickMouse(win, Rows, key::MouseLeftDouble, 1);
    EXPECT_EQ(take(win), (Events{{EventKind::NewSelection, Rows}, {EventKind::Accepted, Rows}}));
    EXPECT_EQ(system().keyCode(), key::MouseLeftDouble);
    EXPECT_EQ(choice, 1);

    user().clickMouse(win, Rows, key::MouseLeftDouble);  // below the rows: nothing to accept
    EXPECT_TRUE(take(win).empty());
}

// A page-loaded list reports typed keys from the digits up to its procedure's locator.
TEST_P(WindowSystemContract, KeysTypedInAPageLoadedListFromTheDigitsUpAreAlertKeys) {
    ControlDescription described = at(control(ControlKind::List, Rows), 4, 4, 150, 60);
    described.format = "80L(2)|M~Service~@s30@";
    described.pageLoaded = true;
    WindowPeer& win = open(window({described}));
    win.list(Rows).setRows({{"Bank"}, {"Mail"}, {"Shop"}});
    win.list(Rows).setSelectedLine(2);
    struct Case {
        int key;
        bool alerts;
    };
    const Case cases[] = {
        {'m', true},    {'!', true},     // Shift+1: its virtual key is the digit's
        {0xE9, true},   {0x170, true},   // a Windows-1252 letter, F1
        {' ', false},   {0x125, false},  // Left arrow
        {0x24D, false},                  // Ctrl+M
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        user().pressKey(win, Rows, c.key);
        Events expected;
        if (c.alerts) expected.push_back({EventKind::AlertKey, Rows, c.key});
        EXPECT_EQ(take(win, EventKind::AlertKey), expected);
        EXPECT_EQ(system().keyCode(), c.key);
        EXPECT_EQ(win.list(Rows).selectedLine(), 2);
    }
}

// Through rt::Window: fills a page when the window opens, logs the user's highlight (and
// whether the right button moved it) and typed characters, and on Close closes the window and
// tries its list once more.
Task<void> Browse(ThreadContext& ctx, Log* log) {
    ControlDescription rows = at(control(ControlKind::List, Rows), 4, 4, 190, 70);
    rows.format = "80L(2)|M~Service~@s30@";
    rows.pageLoaded = true;
    Window win(ctx,
               window({rows, at(control(ControlKind::Button, Close, "Close"), 4, 80, 40, 14)}));
    while (Event ev = co_await win.accept()) {
        ListPeer& list = win.list(Rows);
        if (ev.kind == EventKind::OpenWindow) {
            std::vector<ListPeer::Row> page;
            for (int row = 1; row <= list.visibleRows(); ++row)
                page.push_back({"Service " + std::to_string(row)});
            list.setRows(page);
            list.setSelectedLine(2);
            log->push_back("filled " + std::to_string(list.rowCount()));
        } else if (ev.kind == EventKind::NewSelection) {
            const bool right = ctx.windows().keyCode() == key::MouseRight;
            log->push_back("line " + std::to_string(list.selectedLine()) + (right ? " right" : ""));
        } else if (ev.kind == EventKind::AlertKey) {
            log->push_back(std::string("key ") + ev.character());
        } else if (ev.kind == EventKind::Accepted && ev.field == Close) {
            try {
                win.list(Close);
            } catch (const std::invalid_argument&) {
                log->push_back("a button is no list");
            }
            win.close();
            ListPeer& inert = win.list(Rows);
            inert.setRows({{"late"}});
            log->push_back("closed: rows " + std::to_string(inert.rowCount()) + " page " +
                           std::to_string(inert.visibleRows()) + " format " +
                           (inert.setFormat(rows.format) ? "taken" : "ignored"));
        }
    }
}

TEST_P(WindowSystemContract, AProcedureDrivesItsListThroughItsWindow) {
    Runtime runtime(system());
    user().drive(runtime.scheduler());
    Log log;
    runtime.start([&log](ThreadContext& ctx) { return Browse(ctx, &log); });
    user().settle();
    WindowPeer* win = user().find("TEST$WINDOW");
    ASSERT_NE(win, nullptr);
    user().show(*win);
    const int page = win->list(Rows).visibleRows();
    EXPECT_GE(page, 3) << "70 dialog units hold three rows at least";
    EXPECT_EQ(log, Log{"filled " + std::to_string(page)});
    EXPECT_EQ(win->list(Rows).selectedLine(), 2);

    log.clear();
    user().clickMouse(*win, Rows, key::MouseLeft, 3);
    user().settle();
    user().pressKey(*win, Rows, 'S');
    user().settle();
    user().clickMouse(*win, Rows, key::MouseRight, 1);
    user().settle();
    user().clickMouse(*win, Close, key::MouseLeft);
    user().settle();
    EXPECT_EQ(log, (Log{"line 3", "key S", "line 1 right", "a button is no list",
                        "closed: rows 0 page 0 format ignored"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
    EXPECT_EQ(user().find("TEST$WINDOW"), nullptr);
}

}  // namespace
}  // namespace rt::contract
