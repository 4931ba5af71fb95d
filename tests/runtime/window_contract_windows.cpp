// The contract's cases on what a procedure changes while its window is open (run-time controls,
// spin ranges, status sections, the minimum width, timers), windows and message boxes that block
// their owner, and the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/key_codes.h"
#include "runtime/message_box.h"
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

constexpr int Entry = 2;
constexpr int Ok = 3;
constexpr int Cancel = 4;

constexpr int Box = 104;
constexpr int Image = 204;

ControlDescription cellImage() {
    ControlDescription image = at(control(ControlKind::Image, Image), 1, 1, 50, 64);
    image.cursor = Cursor::ZoomIn;
    image.alertKeys = {key::MouseLeft};
    return image;
}

TEST_P(WindowSystemContract, ControlsAreMadeWhereDescribedAndDestroyed) {
    WindowPeer& win = open(window({at(control(ControlKind::Entry, Entry), 4, 80, 40, 12)}));
    ControlDescription box = at(control(ControlKind::Box, Box), 1, 1, 50, 64);
    box.background = Rgb{255, 255, 255};
    win.createControl(box);
    win.createControl(cellImage());
    EXPECT_EQ(win.geometry(Box), (Rect{1, 1, 50, 64}));
    EXPECT_EQ(win.geometry(Image), (Rect{1, 1, 50, 64}));
    win.setHidden(Image, true);
    EXPECT_TRUE(win.hidden(Image));
    win.setHidden(Image, false);

    user().clickMouse(win, Image, key::MouseLeft);
    EXPECT_EQ(take(win), (Events{{EventKind::AlertKey, Image, key::MouseLeft}}));
    EXPECT_EQ(system().keyCode(), key::MouseLeft);

    win.destroyControl(Image);
    EXPECT_THROW(win.geometry(Image), std::invalid_argument);
    EXPECT_EQ(win.geometry(Box), (Rect{1, 1, 50, 64}));
    // The field is free again.
    win.createControl(cellImage());
    EXPECT_EQ(win.geometry(Image), (Rect{1, 1, 50, 64}));

    for (int field : {0, 999, Entry})
        EXPECT_THROW(win.destroyControl(field), std::invalid_argument) << field;
    EXPECT_THROW(win.createControl(cellImage()), std::invalid_argument) << "taken";
    EXPECT_THROW(win.createControl(control(ControlKind::Box, Entry)), std::invalid_argument);
}

constexpr int Spin = 1;

// A number beyond the range is reported and written nowhere; the spin's contents answer it
// until the procedure shows the spin again. One in range is the spin's new value.
TEST_P(WindowSystemContract, ASpinRejectsANumberTypedBeyondItsRange) {
    ControlDescription spin = boundTo(at(control(ControlKind::Spin, Spin), 4, 4, 30, 12), "@N2");
    spin.low = 1;
    spin.high = 10;
    std::int32_t value = 3;
    WindowPeer& win =
        open(window({spin, at(control(ControlKind::Entry, Entry), 4, 20, 40, 12)}), {bind(value)});
    struct Case {
        const char* typed;
        bool taken;
        std::int32_t value;
    };
    const Case cases[] = {
        {"7", true, 7}, {"7", true, 7}, {"99", false, 7}, {"0", false, 7}, {"10", true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::int32_t before = value;
        user().type(win, Spin, c.typed);
        const Events events = take(win);
        auto reported = [&events](EventKind kind) {
            return std::count(events.begin(), events.end(), Event{kind, Spin});
        };
        EXPECT_EQ(reported(EventKind::Rejected), c.taken ? 0 : 1);
        EXPECT_EQ(reported(EventKind::Accepted), c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(reported(EventKind::NewSelection) > 0, c.value != before);
        }
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(win.contents(Spin), c.typed);
        win.display(Spin);
        EXPECT_EQ(win.contents(Spin), std::to_string(c.value));
    }
    win.setRange(Spin, 1, 200);
    user().type(win, Spin, "99");
    EXPECT_EQ(value, 99);
}

TEST_P(WindowSystemContract, StatusSectionsCountFromOne) {
    WindowDescription described = window({});
    described.statusBar = {-1, 90, 70};
    WindowPeer& win = open(described);
    win.setStatusText(2, "Page 1 of 3");
    win.setStatusText(3, "No Zoom");
    win.setStatusText(0, "ignored");
    win.setStatusText(4, "ignored");
    EXPECT_EQ(win.statusText(2), "Page 1 of 3");
    EXPECT_EQ(win.statusText(3), "No Zoom");
    for (int section : {0, 1, 4})
        EXPECT_EQ(win.statusText(section), "") << section;
}

TEST_P(WindowSystemContract, TheUserResizesAWindowNoNarrowerThanItsMinimumWidth) {
    WindowDescription described = window({});
    described.resizable = true;
    WindowPeer& win = open(described);
    struct Case {
        int minimum;  // set before the user resizes, 0 for none
        Size asked;
        Size got;
    };
    const Case cases[] = {
        {0, {340, 120}, {340, 120}},
        {315, {100, 40}, {315, 40}},
        {0, {340, 120}, {340, 120}},
    };
    for (const Case& c : cases) {
        if (c.minimum) win.setMinimumWidth(c.minimum);
        SCOPED_TRACE(c.asked.width);
        user().resize(win, c.asked.width, c.asked.height);
        EXPECT_FALSE(take(win, EventKind::Sized).empty());
        EXPECT_NEAR(win.geometry(0).width, c.got.width, can().unitSlack);
        EXPECT_NEAR(win.geometry(0).height, c.got.height, can().unitSlack);
    }
}

// Ticks that come while nobody takes them collapse into one.
TEST_P(WindowSystemContract, TimerTicksCollapseWhileNobodyTakesThemAndStopAtZero) {
    WindowDescription described = window({});
    described.timer = 1;
    WindowPeer& win = open(described);
    user().wait(6);
    EXPECT_EQ(take(win, EventKind::Timer).size(), 1u);
    win.setTimer(0);
    user().wait(3);
    EXPECT_TRUE(take(win, EventKind::Timer).empty());
    win.setTimer(2);
    user().wait(5);
    EXPECT_EQ(take(win, EventKind::Timer).size(), 1u);
}

// ---- Windows that block their owner ----

WindowDescription buttons(const char* label) {
    WindowDescription described =
        window({at(control(ControlKind::Button, Ok, "&OK"), 10, 10, 40, 14),
                at(control(ControlKind::Button, Cancel, "Cancel"), 60, 10, 40, 14)});
    described.label = label;
    return described;
}

TEST_P(WindowSystemContract, AnOwnedWindowBlocksOnlyItsOwnerWhoseCloseBoxAsksTheProcedure) {
    WindowPeer& owner = open(buttons("OWNER$WINDOW"));
    WindowPeer& other = open(buttons("OTHER$WINDOW"));
    WindowPeer& owned = open(buttons("OWNED$WINDOW"), {}, &owner);
    EXPECT_FALSE(user().takesInput(owner));
    EXPECT_TRUE(user().takesInput(other));
    EXPECT_TRUE(owner.enabled(Ok)) << "the control's own state is untouched";

    user().closeBox(owner);
    EXPECT_TRUE(take(owner, EventKind::CloseWindow).empty()) << "refused while blocked";
    user().clickMouse(owner, Ok, key::MouseLeft);
    EXPECT_TRUE(take(owner, EventKind::Accepted).empty()) << "refused while blocked";
    user().clickMouse(other, Ok, key::MouseLeft);
    EXPECT_EQ(take(other, EventKind::Accepted), (Events{{EventKind::Accepted, Ok}}));

    close(owned);
    EXPECT_TRUE(user().takesInput(owner));
    user().closeBox(owner);
    EXPECT_EQ(take(owner, EventKind::CloseWindow).size(), 1u);
    EXPECT_TRUE(user().takesInput(owner)) << "the procedure decides whether it closes";
}

// Shows a message box at each press of OK and logs its answer; Cancel ends it.
Task<void> Asks(ThreadContext& ctx, Log* log) {
    Window win(ctx, buttons("ASKING$WINDOW"));
    while (Event ev = co_await win.accept()) {
        if (ev.kind != EventKind::Accepted) continue;
        if (ev.field == Cancel) break;
        MessageBox box;
        box.caption = "Confirm";
        box.text = "Delete?|Sure";
        box.buttons = button::Yes | button::No | button::Cancel;
        const int answer = co_await ctx.message(box);
        log->push_back("answer " + std::to_string(answer));
    }
    log->push_back("end");
}

TEST_P(WindowSystemContract, AMessageBoxBlocksOnlyItsProceduresWindowAndAnswersTheButton) {
    Runtime runtime(system());
    user().drive(runtime.scheduler());
    Log log;
    runtime.start([&log](ThreadContext& ctx) { return Asks(ctx, &log); });
    user().settle();
    WindowPeer* asking = user().find("ASKING$WINDOW");
    ASSERT_NE(asking, nullptr);
    WindowPeer& other = open(buttons("OTHER$WINDOW"));
    for (int button : {button::Yes, button::No, button::Cancel}) {
        SCOPED_TRACE(button);
        user().clickMouse(*asking, Ok, key::MouseLeft);
        user().settle();
        EXPECT_FALSE(user().takesInput(*asking));
        EXPECT_TRUE(user().takesInput(other));
        user().answerMessage(button);
        user().settle();
        EXPECT_TRUE(user().takesInput(*asking));
    }
    user().clickMouse(*asking, Cancel, key::MouseLeft);
    user().settle();
    EXPECT_EQ(log, (Log{"answer 2", "answer 4", "answer 64", "end"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
}

// ---- The clipboard ----

TEST_P(WindowSystemContract, TheClipboardKeepsTextAndWhetherItIsASecret) {
    system().setClipboardText("s3cr\xe9t", ClipboardContent::Secret);
    EXPECT_EQ(system().clipboardText(), "s3cr\xe9t");
    EXPECT_TRUE(system().clipboardHoldsSecret());
    EXPECT_FALSE(system().clipboardTextIncomplete());

    system().setClipboardText("user name");
    EXPECT_EQ(system().clipboardText(), "user name");
    EXPECT_FALSE(system().clipboardHoldsSecret());

    system().setClipboardText("s3cret", ClipboardContent::Secret);
    system().setClipboardText("", ClipboardContent::Secret);  // empties it
    EXPECT_EQ(system().clipboardText(), "");
    EXPECT_FALSE(system().clipboardHoldsSecret());
}

}  // namespace
}  // namespace rt::contract
