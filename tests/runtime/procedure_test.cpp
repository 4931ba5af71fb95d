// Procedures driven through the headless window system: modal calls from two document
// windows, windows destroyed from outside, posting to oneself and to another thread, closing
// down, timers, the accept-all pass, alert keys, message boxes and popup menus.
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

using headless::HeadlessWindow;
using headless::HeadlessWindowSystem;
using Log = std::vector<std::string>;

// A list window: Insert calls the form, Close ends it. It ticks once a second.
constexpr int ListInsert = 1;
constexpr int ListClose = 2;

ControlDescription control(ControlKind kind, int field, std::string text) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.text = std::move(text);
    return described;
}

WindowDescription listWindow() {
    WindowDescription list;
    list.label = "LIST$WINDOW";
    list.title = "List";
    list.width = 200;
    list.height = 120;
    // The unit is a hundredth of a second, the same that the headless system's advance() counts
    // in, so 100 is one tick per second.
    list.timer = 100;
    list.controls = {control(ControlKind::Button, ListInsert, "&Insert"),
                     control(ControlKind::Button, ListClose, "Cl&ose")};
    return list;
}

// A form: two required entries behind their prompts, a password entry, OK and Cancel.
constexpr int FormServicePrompt = 1;
constexpr int FormService = 2;
constexpr int FormName = 4;
constexpr int FormPassword = 5;
constexpr int FormOk = 6;
constexpr int FormCancel = 7;
constexpr int FormFail = 8;

WindowDescription formWindow() {
    // Each entry takes one of the bindings that a procedure hands to its Window. The variable name
    // given here is the same for all and tells them apart in no way.
    auto entry = [](int field, bool required, bool password = false) {
        ControlDescription described = control(ControlKind::Entry, field, "");
        described.variable = "entry";
        described.required = required;
        described.password = password;
        return described;
    };
    ControlDescription ok = control(ControlKind::Button, FormOk, "OK");
    // Being the default makes Enter, pressed in another control, act as a press of OK.
    ok.isDefault = true;
    WindowDescription form;
    form.label = "FORM$WINDOW";
    form.title = "Form";
    // The order is significant. A prompt stands directly before its entry, so that selecting the
    // prompt focuses that entry. The entries 2, 4 and 5 take their bindings in this order, and the
    // accept-all pass visits them in it.
    form.controls = {control(ControlKind::Prompt, FormServicePrompt, "&Service:"),
                     entry(FormService, true),
                     control(ControlKind::Prompt, 3, "&Name:"),
                     entry(FormName, true),
                     entry(FormPassword, false, true),
                     ok,
                     control(ControlKind::Button, FormCancel, "Cancel"),
                     control(ControlKind::Button, FormFail, "Fail")};
    return form;
}

std::string describe(const Event& ev) {
    // Indexed by the numeric value of EventKind, so the names must stay in the order of its
    // enumerators. A kind inserted there needs its name at the same place here.
    static const char* const names[] = {
        "None",         "Accepted",   "NewSelection", "TabChanging", "Selected",  "AlertKey",
        "Rejected",     "ScrollUp",   "ScrollDown",   "PageUp",      "PageDown",  "ScrollTop",
        "ScrollBottom", "ScrollDrag", "OpenWindow",   "CloseWindow", "CloseDown", "GainFocus",
        "Timer",        "Sized",      "Completed"};
    std::string text = names[static_cast<int>(ev.kind)];
    // Field and key are left out when zero, so a window event reads "OpenWindow" and a control's
    // event "Accepted 4".
    if (ev.field != 0) text += " " + std::to_string(ev.field);
    if (ev.key != 0) text += " key " + std::to_string(ev.key);
    return text;
}

// The form answers CallCompleted and the service typed once the accept-all pass completes.
// Every event it sees goes to the log, marked while the pass runs.
Task<std::string> Form(ThreadContext& ctx, Log* events) {
    Program& program = ctx.program();
    program.callRequest = 0;
    // Starts as cancelled, so that each way out of the loop other than Completed reports a
    // cancelled call: Cancel, the close box, or a window that is gone.
    std::int32_t response = CallCancelled;
    std::string service, name, password;
    // The bindings follow the order of the form's entries. The strings are declared before the
    // window, so they are destroyed after it and stay valid as long as it refers to them.
    Window win(ctx, formWindow(), {bind(service), bind(name), bind(password)});
    // An event that tests false ends the loop without a break. A window that has been destroyed
    // can thus end its procedure.
    while (Event ev = co_await win.accept()) {
        if (events) events->push_back(describe(ev) + (win.inAcceptAll() ? " (pass)" : ""));
        if (ev.kind == EventKind::OpenWindow) win.select(FormServicePrompt);
        if (ev.kind == EventKind::CloseWindow) break;
        if (ev.kind == EventKind::Completed) {
            response = CallCompleted;
            break;
        }
        if (ev.kind != EventKind::Accepted) continue;
        // OK only starts the pass and does not leave the loop. If a required entry is blank the
        // form stays open for more input, and only a Completed event turns the answer into
        // success.
        if (ev.field == FormOk) win.acceptAll();
        if (ev.field == FormCancel) break;
        // Unwinds this procedure, closing its window, and arrives in the caller at its co_await.
        // The lines after the loop are skipped, so callResponse is not written.
        if (ev.field == FormFail) throw std::runtime_error("form failed");
    }
    // Program state is shared by all threads, so a form that ends later overwrites the response of
    // an earlier one. The service typed travels in the return value, which belongs to this call
    // alone.
    program.callResponse = response;
    co_return response == CallCompleted ? service : std::string();
}

// The list logs what each call of the form answered, and how it ended.
Task<void> List(ThreadContext& ctx, Log* log, std::string name) {
    Window win(ctx, listWindow());
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::Timer) log->push_back(name + " tick");
        if (ev.kind == EventKind::CloseWindow) break;
        if (ev.kind != EventKind::Accepted) continue;
        if (ev.field == ListClose) break;
        if (ev.field != ListInsert) continue;
        ctx.program().callRequest = CallInsert;
        // The handler only records what happened. Both outcomes then share one log line, and the
        // list goes on with its loop after a failed call.
        bool failed = false;
        std::string service;
        try {
            service = co_await Form(ctx, nullptr);
        } catch (const std::runtime_error& error) {
            failed = true;
            service = error.what();
        }
        log->push_back(name + (failed ? " caught " : " got ") + service);
    }
    // Reached on each way out of the loop, but not when the suspended procedure is torn down
    // together with the runtime.
    log->push_back(name + " ends");
}

class Procedures : public testing::Test {
protected:
    // Gives back the thread number, which running() and post() take. The name is passed to List by
    // value, so the coroutine keeps its own copy and does not depend on the lambda.
    int startList(const std::string& name) {
        return runtime.start([this, name](ThreadContext& ctx) { return List(ctx, &log, name); });
    }
    // Lets the procedures that are ready go on. Tests give their input first and then call this
    // before they look at the log or at newly opened windows.
    void run() { runtime.scheduler().runReady(); }
    // The window with this label that opened last and is still there; fails when none.
    HeadlessWindow& window(std::string_view label) {
        HeadlessWindow* found = windows.find(label);
        if (!found) throw std::logic_error("no window " + std::string(label));
        return *found;
    }
    // Goes by owner and not by label, because two open forms have the same label.
    HeadlessWindow& formOf(HeadlessWindow& list) {
        for (HeadlessWindow* w : windows.windows())
            if (w->owner() == &list) return *w;
        throw std::logic_error("the list has no form open");
    }
    // Fills both required entries, since the accept-all pass would otherwise stop at the blank one
    // and the form would stay open.
    void fillAndSave(HeadlessWindow& form, const std::string& service) {
        ASSERT_TRUE(form.type(FormService, service));
        ASSERT_TRUE(form.type(FormName, "me"));
        ASSERT_TRUE(form.press(FormOk));
    }

    // The window system is declared before the runtime built on it, so it exists first and is
    // destroyed after it.
    HeadlessWindowSystem windows;
    Runtime runtime{windows};
    Log log;
};

// Runs the same two calls twice, with the forms closing in the order they opened and in the
// reverse order. The result of a form must reach the list that called it, not the one that called
// last.
TEST_F(Procedures, TwoDocumentWindowsEachResumeFromTheirOwnModalFormInEitherOrder) {
    for (bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "first form closes first" : "second form closes first");
        log.clear();
        startList("one");
        run();
        // The reference has to be taken before the second list opens, because a lookup by label
        // finds the latest window with it.
        HeadlessWindow& one = window("LIST$WINDOW");
        startList("two");
        run();
        HeadlessWindow& two = window("LIST$WINDOW");
        ASSERT_TRUE(one.press(ListInsert));
        ASSERT_TRUE(two.press(ListInsert));
        run();
        HeadlessWindow& formOne = formOf(one);
        HeadlessWindow& formTwo = formOf(two);

        // Each form blocks only its own list.
        EXPECT_TRUE(one.blocked());
        EXPECT_FALSE(one.press(ListClose));
        EXPECT_FALSE(formOne.blocked());

        // The texts follow the form and not the closing order: formOne is given "alpha" in both
        // rounds and formTwo "beta". Only the order of the log lines changes.
        HeadlessWindow& firstForm = firstClosesFirst ? formOne : formTwo;
        HeadlessWindow& secondForm = firstClosesFirst ? formTwo : formOne;
        fillAndSave(firstForm, firstClosesFirst ? "alpha" : "beta");
        run();
        fillAndSave(secondForm, firstClosesFirst ? "beta" : "alpha");
        run();
        const Log expected = firstClosesFirst ? Log{"one got alpha", "two got beta"}
                                              : Log{"two got beta", "one got alpha"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(runtime.program().callResponse, CallCompleted);

        // Both lists take input again and go on independently.
        EXPECT_TRUE(one.press(ListClose));
        // The second list opens another form and leaves it by the close box, so the shared
        // response turns from completed to cancelled.
        EXPECT_TRUE(two.press(ListInsert));
        run();
        EXPECT_TRUE(formOf(two).closeBox());
        run();
        EXPECT_EQ(runtime.program().callResponse, CallCancelled);
        EXPECT_TRUE(two.press(ListClose));
        run();
        // No thread and no window may be left, because the second round starts with the same
        // runtime and window system.
        EXPECT_EQ(runtime.threadCount(), 0u);
        EXPECT_TRUE(windows.windows().empty());
    }
}

// The list is waiting in accept() when its window goes. The wait must end rather than hang, so
// that the code after the loop still runs and the thread is released.
TEST_F(Procedures, AWindowDestroyedFromOutsideEndsItsProcedure) {
    const int thread = startList("one");
    run();
    window("LIST$WINDOW").destroy();
    run();
    EXPECT_EQ(log, Log{"one ends"});
    EXPECT_FALSE(runtime.running(thread));
    EXPECT_TRUE(windows.windows().empty());
}

TEST_F(Procedures, DestroyingAListWithItsFormOpenEndsFormAndListInnermostFirst) {
    startList("one");
    run();
    HeadlessWindow& list = window("LIST$WINDOW");
    ASSERT_TRUE(list.press(ListInsert));
    run();
    ASSERT_TRUE(windows.find("FORM$WINDOW"));
    list.destroy();  // takes the form it owns with it
    EXPECT_TRUE(windows.windows().empty());
    run();
    // The empty answer in "one got " shows that the form returned without completing, and that the
    // list resumed normally before ending itself. The extra parentheses keep the comma between the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(log, (Log{"one got ", "one ends"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
}

TEST_F(Procedures, AnExceptionInTheFormReachesTheListThatCalledIt) {
    startList("one");
    run();
    HeadlessWindow& list = window("LIST$WINDOW");
    ASSERT_TRUE(list.press(ListInsert));
    run();
    ASSERT_TRUE(window("FORM$WINDOW").press(FormFail));
    run();
    EXPECT_EQ(log, Log{"one caught form failed"});
    // The form's window is gone once the exception has been caught, and the list it blocked takes
    // input again.
    EXPECT_EQ(windows.find("FORM$WINDOW"), nullptr);
    EXPECT_TRUE(list.press(ListClose));
    run();
    EXPECT_EQ(runtime.threadCount(), 0u);
}

// Closes its own window by posting CloseWindow at its first event.
Task<void> ClosesItself(ThreadContext& ctx, Log* log) {
    Window win(ctx, listWindow());
    while (Event ev = co_await win.accept()) {
        log->push_back(describe(ev));
        // Posting does not interrupt the current turn. The event comes back through accept() like
        // any other, which is why both events appear in the log.
        if (ev.kind == EventKind::OpenWindow) win.post(EventKind::CloseWindow);
        if (ev.kind == EventKind::CloseWindow) break;
    }
}

TEST_F(Procedures, PostingCloseWindowToOneselfOrToAnotherThreadEndsTheLoop) {
    runtime.start([this](ThreadContext& ctx) { return ClosesItself(ctx, &log); });
    run();
    EXPECT_EQ(log, (Log{"OpenWindow", "CloseWindow"}));
    EXPECT_EQ(runtime.threadCount(), 0u);

    log.clear();
    // The thread number is kept beyond the end of the thread, to post to it once more when nothing
    // is there to receive the event.
    const int splash = startList("splash");
    run();
    runtime.post(splash, {EventKind::CloseWindow});
    run();
    EXPECT_EQ(log, Log{"splash ends"});
    runtime.post(splash, {EventKind::CloseWindow});  // the thread has ended: nothing happens
    run();
    EXPECT_EQ(log, Log{"splash ends"});
}

// Calls itself modally at its first event until `depth` levels are open; each level logs when
// CloseDown ends its loop.
Task<void> EndsOnCloseDown(ThreadContext& ctx, Log* log, std::string name, int depth) {
    Window win(ctx, listWindow());
    while (Event ev = co_await win.accept()) {
        // The outer level waits here until the inner one has returned, and only then asks for its
        // own next event. That makes the innermost level log first. A depth of 2 opens three
        // windows.
        if (ev.kind == EventKind::OpenWindow && depth > 0)
            co_await EndsOnCloseDown(ctx, log, name + " inner", depth - 1);
        if (ev.kind == EventKind::CloseDown) {
            log->push_back(name + " closes down");
            break;
        }
    }
}

TEST_F(Procedures, ClosingDownEndsEveryProcedureInnermostFirstAndTheFirstThreadLast) {
    auto start = [this](std::string name, int depth) {
        // The inner lambda copies name and depth, so it stays usable after the outer call and its
        // parameters have ended.
        runtime.start([this, name, depth](ThreadContext& ctx) {
            return EndsOnCloseDown(ctx, &log, name, depth);
        });
    };
    start("frame", 0);
    start("browse", 2);
    start("splash", 0);
    run();
    // One window for the frame, three for the browse with its two inner levels, and one for the
    // splash.
    ASSERT_EQ(windows.windows().size(), 5u);

    runtime.closeDown();
    start("late", 1);  // its windows open after the close-down began
    run();
    // Within a thread the inner levels come before the outer. The frame was started first and
    // still closes last, even after "late", which was started once the close-down was already
    // under way.
    EXPECT_EQ(log, (Log{"splash closes down", "browse inner inner closes down",
                        "browse inner closes down", "browse closes down", "late inner closes down",
                        "late closes down", "frame closes down"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
    EXPECT_TRUE(windows.windows().empty());
}

// The window's interval is 100 units. At 99 nothing has arrived, and one more unit brings the
// first tick. With a run after each interval no tick is lost.
TEST_F(Procedures, TimerTicksArriveOnePerIntervalAndCollapseWhileTheProcedureIsBusy) {
    startList("one");
    run();
    HeadlessWindow& list = window("LIST$WINDOW");
    windows.advance(99);
    run();
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 3; ++i) {
        windows.advance(i == 0 ? 1 : 100);
        run();
    }
    EXPECT_EQ(log, (Log{"one tick", "one tick", "one tick"}));

    log.clear();
    ASSERT_TRUE(list.press(ListInsert));
    run();
    // The list is suspended in its call of the form and takes no events. The ten intervals leave a
    // single tick, which it gets after the form's answer.
    windows.advance(1000);  // ten intervals while the list waits on its form
    run();
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(window("FORM$WINDOW").press(FormCancel));
    run();
    EXPECT_EQ(log, (Log{"one got ", "one tick"}));
}

TEST_F(Procedures, TheAcceptAllPassStopsAtABlankRequiredEntryAndThenCompletes) {
    Log events;
    std::string saved = "unset";
    runtime.start([&](ThreadContext& ctx) -> Task<void> {
        // The inner lambda captures nothing and gets what it needs as parameters, which a
        // coroutine copies into its own frame. Captures would live in the lambda object instead,
        // which may be gone when the coroutine resumes.
        return [](ThreadContext& c, Log* e, std::string* out) -> Task<void> {
            *out = co_await Form(c, e);
        }(ctx, &events, &saved);
    });
    run();
    HeadlessWindow& form = window("FORM$WINDOW");
    EXPECT_EQ(form.focus(), FormService);  // selecting the prompt focuses its entry
    ASSERT_TRUE(form.type(FormName, "me"));
    ASSERT_TRUE(form.type(FormPassword, "secret"));
    EXPECT_EQ(form.shown(FormPassword), "******");
    ASSERT_TRUE(form.click(FormOk));
    ASSERT_TRUE(form.press(FormOk));
    run();
    EXPECT_EQ(form.focus(), FormService);
    EXPECT_EQ(saved, "unset");
    // The service was left blank, so after "Accepted 6" the pass stops at its first entry and
    // focuses it: "Selected 2" is the last event and no Completed follows. The typed entries 4 and
    // 5 were accepted earlier, before the click on OK.
    EXPECT_EQ(events, (Log{"OpenWindow", "Selected 2", "Accepted 4", "Accepted 5", "Selected 6",
                           "Accepted 6", "Selected 2"}));

    events.clear();
    ASSERT_TRUE(form.type(FormService, "alpha"));
    ASSERT_TRUE(form.pressKey(FormPassword, key::Enter));  // Enter presses the default button
    run();
    // Entry 2 is accepted once for the typing and again within the pass. The pass then visits all
    // three entries in control order, the optional password included, before it completes.
    EXPECT_EQ(events, (Log{"Accepted 2", "Accepted 6", "Accepted 2 (pass)", "Accepted 4 (pass)",
                           "Accepted 5 (pass)", "Completed"}));
    EXPECT_EQ(saved, "alpha");
}

// Shows how controls and variables meet: the procedure changes a variable, displays it,
// changes a control, and disables OK and the caption before waiting for input.
Task<void> ShowsVariables(ThreadContext& ctx, Log* log) {
    std::string service, name, password;
    Window win(ctx, formWindow(), {bind(service), bind(name), bind(password)});
    // Assigning the variable does not touch the control, which still shows the empty text from
    // opening. Only display() copies the value over.
    service = "typed by code";
    log->push_back("before display: '" + win.contents(FormService) + "'");
    win.display(FormService);
    log->push_back("after display: '" + win.contents(FormService) + "'");
    // Works on both sides at once: the control shows the new text and the bound variable holds it,
    // without a display() or an Accepted event.
    win.change(FormName, "changed");
    log->push_back("name variable: '" + name + "'");
    win.disable(FormOk);
    // Field 0 stands for the window itself, so this sets its title.
    win.setText(0, "Change Entry");
    while (Event ev = co_await win.accept()) {
        if (ev.kind == EventKind::CloseWindow) break;
        // The variable already holds the typed text when the Accepted event arrives, so the
        // handler can read it directly.
        if (ev.kind == EventKind::Accepted && ev.field == FormService)
            log->push_back("service variable: '" + service + "'");
    }
}

TEST_F(Procedures, ControlsShowTheirVariablesWhenDisplayedAndWriteThemBackWhenAccepted) {
    runtime.start([this](ThreadContext& ctx) { return ShowsVariables(ctx, &log); });
    run();
    HeadlessWindow& form = window("FORM$WINDOW");
    EXPECT_EQ(form.title(), "Change Entry");
    EXPECT_EQ(form.contents(FormName), "changed");
    EXPECT_FALSE(form.press(FormOk));  // disabled
    ASSERT_TRUE(form.type(FormService, "typed by user"));
    // The typed text is still pending in the entry. It is accepted before the window closes, so
    // the log gets the user's text although no other control was visited.
    ASSERT_TRUE(form.closeBox());
    run();
    EXPECT_EQ(log, (Log{"before display: ''", "after display: 'typed by code'",
                        "name variable: 'changed'", "service variable: 'typed by user'"}));
}

// Asks the user before it takes its CloseDown, as a list with unsaved work would.
Task<void> AsksOnCloseDown(ThreadContext& ctx, Log* log) {
    Window win(ctx, listWindow());
    while (Event ev = co_await win.accept()) {
        if (ev.kind != EventKind::CloseDown) continue;
        MessageBox box;
        box.text = "Save?";
        // The procedure is suspended here with its CloseDown already taken. Its thread counts as
        // running until the box is answered.
        co_await ctx.message(box);
        log->push_back("list closes down");
        break;
    }
}

// The frame holds the other windows: it is told to close only once the others have ended,
// however long one of them takes.
TEST_F(Procedures, ClosingDownTellsTheFirstThreadOnlyOnceTheOthersHaveEnded) {
    runtime.start([this](ThreadContext& ctx) { return EndsOnCloseDown(ctx, &log, "frame", 0); });
    runtime.start([this](ThreadContext& ctx) { return AsksOnCloseDown(ctx, &log); });
    run();
    runtime.closeDown();
    run();
    // The frame would log and end at once if it were told. An empty log therefore shows that it
    // has not been told while the other thread waits on its box.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(windows.openMessages(), 1u);
    windows.answerMessage(button::Ok);
    run();
    EXPECT_EQ(log, (Log{"list closes down", "frame closes down"}));
    EXPECT_EQ(runtime.threadCount(), 0u);
}

// Shows a message box on the first click and logs its answer.
Task<void> Asks(ThreadContext& ctx, Log* log, MessageBox box) {
    // The box is a by-value parameter and lives in the coroutine's frame, so the same one can be
    // shown again on each later click.
    Window win(ctx, listWindow());
    while (Event ev = co_await win.accept()) {
        if (ev.kind != EventKind::Accepted) continue;
        if (ev.field == ListClose) break;
        int answer = co_await ctx.message(box);
        log->push_back(std::to_string(answer));
    }
}

TEST_F(Procedures, AMessageBoxAnswersTheButtonPressedWhileOtherWindowsGoOn) {
    MessageBox box;
    box.text = "Delete?|Sure";
    box.caption = "Confirm";
    // The sum of the three buttons answered below, 2 for Yes, 4 for No and 64 for Cancel.
    box.buttons = 70;
    runtime.start([this, box](ThreadContext& ctx) { return Asks(ctx, &log, box); });
    run();
    HeadlessWindow& asker = window("LIST$WINDOW");
    startList("other");
    run();
    HeadlessWindow& other = window("LIST$WINDOW");

    ASSERT_TRUE(asker.press(ListInsert));
    run();
    ASSERT_EQ(windows.openMessages(), 1u);
    // The box blocks its own procedure's window only: the other list runs to its end
    // meanwhile.
    EXPECT_TRUE(asker.blocked());
    EXPECT_FALSE(asker.press(ListClose));
    EXPECT_FALSE(other.blocked());
    ASSERT_TRUE(other.press(ListClose));
    run();
    EXPECT_EQ(log, Log{"other ends"});
    log.clear();
    for (int button : {button::Yes, button::No, button::Cancel}) {
        // The box for the first answer is already open from the press above. Only the other two
        // answers need a new one.
        if (button != button::Yes) {
            ASSERT_TRUE(asker.press(ListInsert));
            run();
        }
        ASSERT_EQ(windows.openMessages(), 1u);
        windows.answerMessage(button);
        run();
        EXPECT_FALSE(asker.blocked());
    }
    windows.answerMessage(button::No);  // scripted before the box: answered at once
    ASSERT_TRUE(asker.press(ListInsert));
    run();
    EXPECT_EQ(windows.openMessages(), 0u);
    // Four answers: the three given while a box was open, and the "4" scripted in advance. The
    // scripted box never counted as open but is recorded among the messages shown.
    EXPECT_EQ(log, (Log{"2", "4", "64", "4"}));
    ASSERT_EQ(windows.messagesShown().size(), 4u);
    EXPECT_EQ(windows.messagesShown()[0].caption, "Confirm");
    EXPECT_TRUE(asker.press(ListClose));
    run();
}

// Choice 3 is Delete, numbered past the separator. Choice 2 is the disabled Change and answers 0,
// the same as choosing nothing.
TEST_F(Procedures, APopupAnswersTheChosenItemOrNothingForADisabledOne) {
    runtime.start([this](ThreadContext& ctx) -> Task<void> {
        return [](ThreadContext& c, Log* out) -> Task<void> {
            Window win(c, listWindow());
            // Only keys registered this way reach the procedure as AlertKey events. The 'a'
            // pressed at the end is not registered and leaves no trace in the log.
            win.addAlertKey(key::MouseRight);
            while (Event ev = co_await win.accept()) {
                if (ev.kind == EventKind::CloseWindow) break;
                if (ev.kind != EventKind::AlertKey) continue;
                int choice = co_await c.popup("&Insert|~&Change|-|&Delete");
                out->push_back(std::to_string(choice));
            }
        }(ctx, &log);
    });
    run();
    HeadlessWindow& list = window("LIST$WINDOW");
    for (int item : {3, 2, 0}) {
        ASSERT_TRUE(list.pressKey(ListInsert, key::MouseRight));
        run();
        EXPECT_EQ(windows.keyCode(), key::MouseRight);
        windows.choosePopup(item);
        run();
    }
    EXPECT_TRUE(list.pressKey(ListInsert, 'a'));  // not an alert key: no event
    run();
    EXPECT_EQ(log, (Log{"3", "0", "0"}));
    EXPECT_EQ(windows.popupsShown().size(), 3u);
    EXPECT_TRUE(list.closeBox());
    run();
}

// Marks the end of a procedure in the log even when its frame is destroyed while suspended.
struct EndMark {
    Log* log;
    std::string name;
    // Runs when the frame is destroyed, even if the procedure is not resumed. A log line at the
    // end of the body would be missed in that case.
    ~EndMark() { log->push_back(name); }
};

Task<void> WaitsOnABox(ThreadContext& ctx, Log* log) {
    // Declared before the window, so it is destroyed after it: the line is logged once the window
    // object is gone.
    EndMark mark{log, "box procedure"};
    std::string service, name, password;
    Window win(ctx, formWindow(), {bind(service), bind(name), bind(password)});
    MessageBox box;
    box.text = "Wait";
    co_await ctx.message(box);
}

Task<void> CallsAndWaits(ThreadContext& ctx, Log* log) {
    EndMark mark{log, "caller"};
    Window win(ctx, listWindow());
    co_await WaitsOnABox(ctx, log);
}

TEST(ProcedureTeardown, DestroyingTheRuntimeUnwindsWaitingProceduresInnermostFirst) {
    HeadlessWindowSystem windows;
    Log log;
    {
        Runtime runtime(windows);
        runtime.start([&log](ThreadContext& ctx) { return CallsAndWaits(ctx, &log); });
        runtime.start([&log](ThreadContext& ctx) { return List(ctx, &log, "list"); });
        runtime.scheduler().runReady();
        // The caller's list, the form it called and the separate list. The message box is not
        // counted among the windows.
        ASSERT_EQ(windows.windows().size(), 3u);
        windows.advance(100);  // a tick queued for the list, never delivered
    }
    // The form's procedure is unwound before the one that called it. The plain list adds nothing:
    // it is destroyed in its wait, so neither the queued tick nor its "list ends" is logged.
    EXPECT_EQ(log, (Log{"box procedure", "caller"}));
    EXPECT_TRUE(windows.windows().empty());
    windows.answerMessage(button::Ok);  // the box's procedure is gone: nothing to resume
}

// The form has three entries, so two bindings are refused and so is leaving them out. The context
// is made by hand because no procedure needs to run, and the last check makes sure that a refused
// window leaves nothing open.
TEST(WindowBindings, ABindingListOfAnotherLengthIsRefusedAtOpen) {
    HeadlessWindowSystem windows;
    Runtime runtime(windows);
    ThreadContext ctx(runtime, 1);
    std::string service, name;
    EXPECT_THROW(Window(ctx, formWindow(), {bind(service), bind(name)}), std::invalid_argument);
    EXPECT_THROW(Window(ctx, formWindow()), std::invalid_argument);
    EXPECT_TRUE(windows.windows().empty());
}

}  // namespace
}  // namespace rt
