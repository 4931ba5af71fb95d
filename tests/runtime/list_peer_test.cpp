// A procedure drives a page-loaded list through its window on the headless window system: it
// fills a page, follows the user's highlight, right clicks and typed keys, saves the column widths
// the user dragged, and finds a closed window's list inert.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/key_codes.h"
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
    list.variable = "choice";
    ControlDescription close;
    close.kind = ControlKind::Button;
    close.field = Close;
    close.text = "Close";
    WindowDescription browse;
    browse.label = "BROWSE$WINDOW";
    browse.controls = {list, close};
    return browse;
}

// Fills one page when the window opens or is resized and logs what the list reports; Close
// saves the list's format, closes the window and tries its list once more.
Task<void> Browse(ThreadContext& ctx, Log* log) {
    std::int32_t choice = 0;
    Window win(ctx, browseWindow(), {bind(choice)});
    while (Event ev = co_await win.accept()) {
        ListPeer& list = win.list(Rows);
        if (ev.kind == EventKind::OpenWindow || ev.kind == EventKind::Sized) {
            std::vector<ListPeer::Row> page;
            for (int row = 1; row <= list.visibleRows(); ++row)
                page.push_back({"Service " + std::to_string(row), "Name"});
            list.setRows(page);
            list.setSelectedLine(2);
            list.setScrollBarShown(true);
            list.setThumb(150);
            log->push_back("filled " + std::to_string(list.rowCount()));
            const bool refused = !list.setFormat("80L~Unclosed");
            log->push_back(std::string(refused ? "refused, kept " : "took ") + list.format());
        } else if (ev.kind == EventKind::NewSelection) {
            const bool right = ctx.windows().keyCode() == key::MouseRight;
            log->push_back("line " + std::to_string(list.selectedLine()) + " choice " +
                           std::to_string(choice) + (right ? " right" : ""));
        } else if (ev.kind == EventKind::AlertKey) {
            log->push_back(std::string("key ") + (ev.character() ? ev.character() : '-'));
        } else if (ev.kind == EventKind::Accepted && ev.field == Close) {
            log->push_back("saved " + list.format());
            try {
                win.list(Close);
            } catch (const std::invalid_argument&) {
                log->push_back("a button is no list");
            }
            win.close();
            ListPeer& inert = win.list(Rows);
            inert.setRows({{"late"}});
            inert.setThumb(50);
            log->push_back("closed: rows " + std::to_string(inert.rowCount()) + " page " +
                           std::to_string(inert.visibleRows()) + " format " +
                           (inert.setFormat(kFormat) ? "taken" : "ignored"));
        }
    }
}

class ListPeerTest : public testing::Test {
protected:
    ListPeerTest() {
        runtime.start([this](ThreadContext& ctx) { return Browse(ctx, &log); });
        run();
    }
    void run() { runtime.scheduler().runReady(); }
    HeadlessWindow& browse() { return *windows.find("BROWSE$WINDOW"); }

    HeadlessWindowSystem windows;
    Runtime runtime{windows};
    Log log;
};

TEST_F(ListPeerTest, AProcedureFillsAPageAndSetsItsHighlightScrollBarAndThumb) {
    const HeadlessList& list = browse().list(Rows);
    EXPECT_EQ(log, (Log{"filled 4", std::string("refused, kept ") + kFormat}));
    ASSERT_EQ(list.rows().size(), 4u);
    EXPECT_EQ(list.rows()[3], (ListPeer::Row{"Service 4", "Name"}));
    EXPECT_EQ(list.selectedLine(), 2);
    EXPECT_EQ(browse().contents(Rows), "2");
    EXPECT_TRUE(list.scrollBarShown());
    EXPECT_EQ(list.thumb(), 100);  // clamped

    // A shorter page keeps the highlight on its last row.
    browse().list(Rows).setRows({{"only"}});
    EXPECT_EQ(list.selectedLine(), 1);
}

TEST_F(ListPeerTest, AResizedListFitsTheRowsTheScriptSays) {
    browse().list(Rows).setVisibleRows(7);
    ASSERT_TRUE(browse().resize(200, 150));
    run();
    EXPECT_EQ(browse().list(Rows).rowCount(), 7);
}

TEST_F(ListPeerTest, TheUsersHighlightAndTypedKeysReachTheProcedure) {
    HeadlessWindow& window = browse();
    log.clear();
    EXPECT_TRUE(window.highlight(Rows, 3));
    EXPECT_FALSE(window.highlight(Rows, 5));  // no such row
    run();
    EXPECT_EQ(log, Log{"line 3 choice 3"});

    struct Case {
        int key;
        Log expected;
    };
    const Case cases[] = {
        {'m', {"key m"}},
        {'!', {"key !"}},  // Shift+1: its virtual key is the digit's
        {0xE9, {"key \xE9"}},
        {0x170, {"key -"}},  // F1: no character
        {' ', {}},
        {0x125, {}},  // Left arrow
        {0x24D, {}},  // Ctrl+M
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        ASSERT_TRUE(window.pressKey(Rows, c.key));
        run();
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    ASSERT_TRUE(window.typeCharacter(Rows, 'Q'));
    run();
    EXPECT_EQ(log, Log{"key Q"});
}

// The row popup of a browse follows every right click, wherever it lands on the list.
TEST_F(ListPeerTest, EveryRightClickReachesTheProcedureAsNewSelectionWithTheRightButton) {
    log.clear();
    ASSERT_TRUE(browse().clickMouse(Rows, key::MouseRight, 2));  // highlighted already
    run();
    browse().list(Rows).setRows({});
    ASSERT_TRUE(browse().clickMouse(Rows, key::MouseRight));
    run();
    EXPECT_EQ(log, (Log{"line 2 choice 2 right", "line 0 choice 0 right"}));
}

TEST_F(ListPeerTest, AClosedWindowsListIsInert) {
    log.clear();
    ASSERT_TRUE(browse().press(Close));
    run();
    EXPECT_EQ(log, (Log{std::string("saved ") + kFormat, "a button is no list",
                        "closed: rows 0 page 0 format ignored"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
}

TEST_F(ListPeerTest, TheProcedureSavesTheColumnWidthsTheUserDragged) {
    ASSERT_TRUE(browse().list(Rows).resizeColumn(2, 125));
    log.clear();
    ASSERT_TRUE(browse().press(Close));
    run();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "saved 80L(2)|M~Service~@s30@125L(2)|M~Name~@s30@");
}

TEST(HeadlessListTest, TheUserResizesOnlyColumnsThatAreThereAndResizable) {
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
