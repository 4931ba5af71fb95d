// Tasks and the scheduler without windows: results and exceptions through chains of awaits,
// suspension and resumption in order, and teardown of suspended chains innermost first.
#include "runtime/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/reply.h"
#include "runtime/scheduler.h"

namespace rt {
namespace {

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> SumOfImmediates(int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        int value = co_await Immediate(i % 3);
        sum += value;
    }
    co_return sum;
}

Task<int> Nested(int depth) {
    if (depth == 0) co_return 0;
    int below = co_await Nested(depth - 1);
    co_return below + 1;
}

Task<void> Store(Task<int> task, int* out) {
    *out = co_await std::move(task);
}

TEST(Task, LongChainsOfAwaitsThatNeverSuspendComplete) {
    struct Case {
        const char* name;
        Task<int> (*make)();
        int expected;
    };
    const Case cases[] = {
        {"200000 awaits in a loop", [] { return SumOfImmediates(200000); }, 199999},
        {"2000 awaits nested", [] { return Nested(2000); }, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        int result = -1;
        scheduler.start(Store(c.make(), &result));
        scheduler.runReady();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(scheduler.taskCount(), 0u);
    }
}

Task<std::unique_ptr<std::string>> MoveOnly() {
    co_return std::make_unique<std::string>("kept");
}

Task<void> TakeMoveOnly(std::string* out) {
    std::unique_ptr<std::string> value = co_await MoveOnly();
    *out = *value;
}

TEST(Task, MoveOnlyResultsReachTheCaller) {
    Scheduler scheduler;
    std::string out;
    scheduler.start(TakeMoveOnly(&out));
    scheduler.runReady();
    EXPECT_EQ(out, "kept");
}

// A leaf wait: the reply decides whether the callee suspends before it throws.
Task<int> Thrower(Reply<int>* gate) {
    if (gate) co_await *gate;
    throw std::runtime_error("callee failed");
}

Task<int> Middle(Reply<int>* gate) {
    int value = co_await Thrower(gate);
    co_return value + 1;
}

Task<void> Catcher(Reply<int>* gate, std::string* caught) {
    try {
        co_await Middle(gate);
        *caught = "nothing";
    } catch (const std::runtime_error& error) {
        *caught = error.what();
    }
}

TEST(Task, ExceptionsReachTheAwaitingCallerThroughTwoLevels) {
    for (bool suspendFirst : {false, true}) {
        SCOPED_TRACE(suspendFirst ? "after suspending" : "without suspending");
        Scheduler scheduler;
        Reply<int> gate(scheduler);
        std::string caught;
        scheduler.start(Catcher(suspendFirst ? &gate : nullptr, &caught));
        scheduler.runReady();
        if (suspendFirst) {
            EXPECT_EQ(caught, "");
            gate.set(1);
            scheduler.runReady();
        }
        EXPECT_EQ(caught, "callee failed");
        EXPECT_EQ(scheduler.taskCount(), 0u);
    }
}

TEST(Scheduler, AnExceptionLeavingATopLevelTaskIsRethrownFromItsStep) {
    Scheduler scheduler;
    scheduler.start([]() -> Task<void> { co_await Thrower(nullptr); }());
    EXPECT_THROW(scheduler.runReady(), std::runtime_error);
    EXPECT_EQ(scheduler.taskCount(), 0u);
}

// Records its name when destroyed, so tests see the order frames unwind in.
struct Trace {
    std::vector<std::string>* log;
    std::string name;
    ~Trace() { log->push_back(name); }
};

Task<int> Waiter(std::vector<std::string>* log, std::string name, Reply<int> reply) {
    Trace trace{log, name};
    int value = co_await reply;
    log->push_back(name + " got " + std::to_string(value));
    co_return value;
}

Task<void> Outer(std::vector<std::string>* log, std::string name, Reply<int> reply) {
    Trace trace{log, name};
    co_await Waiter(log, name + ".inner", reply);
}

TEST(Scheduler, ResumesWokenTasksInTheOrderTheyWoke) {
    std::vector<std::string> log;
    Scheduler scheduler;
    Reply<int> first(scheduler), second(scheduler);
    scheduler.start(Outer(&log, "a", first));
    scheduler.start(Outer(&log, "b", second));
    scheduler.runReady();
    EXPECT_TRUE(log.empty());
    second.set(2);
    first.set(1);
    scheduler.runReady();
    EXPECT_EQ(log, (std::vector<std::string>{"b.inner got 2", "b.inner", "b", "a.inner got 1",
                                             "a.inner", "a"}));
    EXPECT_EQ(scheduler.taskCount(), 0u);
}

TEST(Scheduler, TellsThePlatformWhenWorkBecomesReadyButRunsNothingItself) {
    std::vector<std::string> log;
    Scheduler scheduler;
    int notified = 0;
    scheduler.onReady([&notified] { ++notified; });
    Reply<int> first(scheduler), second(scheduler);
    scheduler.start(Outer(&log, "a", first));
    scheduler.start(Outer(&log, "b", second));
    EXPECT_EQ(notified, 1);  // once per change from idle to ready
    scheduler.runReady();
    first.set(1);
    second.set(2);
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(log.empty());
    scheduler.runReady();
    EXPECT_EQ(log.size(), 6u);
}

TEST(Scheduler, DestroyingItUnwindsSuspendedTasksInnermostFirst) {
    std::vector<std::string> log;
    Reply<int>* late = nullptr;
    {
        Scheduler scheduler;
        Reply<int> pending(scheduler), woken(scheduler);
        scheduler.start(Outer(&log, "a", pending));
        scheduler.start(Outer(&log, "b", woken));
        scheduler.runReady();
        woken.set(7);  // queued but never run: its wake must be withdrawn, not resumed
        late = new Reply<int>(pending);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"b.inner", "b", "a.inner", "a"}));
    late->set(3);  // the waiter is gone: nothing to resume
    delete late;
}

}  // namespace
}  // namespace rt
