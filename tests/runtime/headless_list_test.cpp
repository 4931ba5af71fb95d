// The headless list as the test script plays it, beyond the contract that every window system
// keeps (window_system_contract.h): a page is as many rows as the list's described height holds
// until the script resizes the list, a character typed there reaches the procedure, and the user
// drags only the edges of columns that are there and resizable, whose widths a procedure then
// saves with the list's format.
#include "platform/headless/headless_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/runtime.h"
#include "runtime/window.h"

namespace rt {
namespace {

using headless::HeadlessList;
using headless::HeadlessWindow;
using headless::HeadlessWindowSystem;
using Log = std::vector<std::string>;

constexpr int Rows = 1;
constexpr int Close = 2;
constexpr const char* kFormat = "80L(2)|M~Service~@s30@80L(2)|M~Name~@s30@";

WindowDescription browseWindow() {
    ControlDescription list;
    list.kind = ControlKind::List;
    list.field = Rows;
    list.height = 45;  // four rows
    list.format = kFormat;
    list.pageLoaded = true;
    ControlDescription close;
    close.kind = ControlKind::Button;
    close.field = Close;
    close.text = "Close";
    WindowDescription browse;
    browse.label = "BROWSE$WINDOW";
    browse.controls = {list, close};
    return browse;
}

// Fills one page when the window opens or is resized and logs the characters the list reports;
// Close saves the list's format and closes the window.
Task<void> Browse(ThreadContext& ctx, Log* log) {
    Window win(ctx, browseWindow());
    while (Event ev = co_await win.accept()) {
        ListPeer& list = win.list(Rows);
        if (ev.kind == EventKind::OpenWindow || ev.kind == EventKind::Sized) {
            std::vector<ListPeer::Row> page;
            for (int row = 1; row <= list.visibleRows(); ++row)
                page.push_back({"Service " + std::to_string(row), "Name"});
            list.setRows(page);
            log->push_back("filled " + std::to_string(list.rowCount()));
        } else if (ev.kind == EventKind::AlertKey) {
            log->push_back(std::string("key ") + ev.character());
        } else if (ev.kind == EventKind::Accepted && ev.field == Close) {
            log->push_back("saved " + list.format());
            win.close();
        }
    }
}

class HeadlessListTest : public testing::Test {
protected:
    HeadlessListTest() {
        runtime.start([this](ThreadContext& ctx) { return Browse(ctx, &log); });
        run();
    }
    void run() { runtime.scheduler().runReady(); }
    HeadlessWindow& browse() { return *windows.find("BROWSE$WINDOW"); }

    HeadlessWindowSystem windows;
    Runtime runtime{windows};
    Log log;
};

TEST_F(HeadlessListTest, APageFollowsTheDescribedHeightThenTheRowsTheScriptSays) {
    EXPECT_EQ(log, Log{"filled 4"});
    const HeadlessList& list = browse().list(Rows);
    ASSERT_EQ(list.rows().size(), 4u);
    EXPECT_EQ(list.rows()[3], (ListPeer::Row{"Service 4", "Name"}));

    browse().list(Rows).setVisibleRows(7);
    ASSERT_TRUE(browse().resize(200, 150));
    run();
    EXPECT_EQ(browse().list(Rows).rowCount(), 7);
}

TEST_F(HeadlessListTest, ACharacterTypedInThePageLoadedListReachesTheProcedure) {
    log.clear();
    ASSERT_TRUE(browse().typeCharacter(Rows, 'Q'));
    run();
    EXPECT_EQ(log, Log{"key Q"});
}

TEST_F(HeadlessListTest, TheProcedureSavesTheColumnWidthsTheUserDragged) {
    ASSERT_TRUE(browse().list(Rows).resizeColumn(2, 125));
    log.clear();
    ASSERT_TRUE(browse().press(Close));
    run();
    EXPECT_EQ(log, Log{"saved 80L(2)|M~Service~@s30@125L(2)|M~Name~@s30@"});
    EXPECT_EQ(runtime.threadCount(), 0u);
}

TEST(HeadlessListColumns, TheUserResizesOnlyColumnsThatAreThereAndResizable) {
    ControlDescription described;
    described.kind = ControlKind::List;
    described.format = "80L(2)|M~Service~@s30@60L~URL~@s90@";
    struct Case {
        int column;
        int width;
        const char* format;  // nullptr: refused, the format as it was
    };
    const Case cases[] = {
        {1, 120, "120L(2)|M~Service~@s30@60L~URL~@s90@"},
        {1, 1, "1L(2)|M~Service~@s30@60L~URL~@s90@"},
        {1, 0, nullptr},
        {1, 40000, nullptr},  // more units than a format holds
        {2, 100, nullptr},    // not resizable
        {0, 100, nullptr},
        {3, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " to " + std::to_string(c.width));
        HeadlessList list(described);
        EXPECT_EQ(list.resizeColumn(c.column, c.width), c.format != nullptr);
        EXPECT_EQ(list.format(), c.format ? c.format : described.format);
    }
}

}  // namespace
}  // namespace rt
