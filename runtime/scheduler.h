// Scheduler: runs the program's coroutines one at a time.
//
// Top-level tasks are the started procedures ("threads"): the scheduler owns them. Every
// other coroutine is owned by the coroutine that awaits it. A coroutine becomes ready when a
// leaf wait wakes it; the platform's event loop (or a test) calls runReady() to resume the
// ready ones in the order they woke. Invariants: nothing but the scheduler resumes a waiting
// coroutine, so no coroutine ever runs inside another's event handling (a platform whose
// events arrive in callbacks asks to be told when work becomes ready, and then calls
// runReady() from its own loop, never from the callback); a finished top-level
// task is destroyed right after the step that finished it, and an exception it let escape is
// rethrown from that step. Destroying the scheduler destroys the remaining top-level tasks,
// newest first, each from its innermost awaited coroutine outwards.
#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "runtime/task.h"

namespace rt {

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Takes a new top-level task; it starts at the next runOne()/runReady().
    void start(Task<void> task);

    void schedule(std::coroutine_handle<> ready);
    // Called whenever the ready queue stops being empty.
    void onReady(std::function<void()> notify) { m_notify = std::move(notify); }
    // Drops a coroutine from the ready queue (its wait was withdrawn).
    void forget(std::coroutine_handle<> coroutine) noexcept;

    // Resumes the first ready coroutine; false when none was ready.
    bool runOne();
    // Resumes ready coroutines until none is ready, including those woken meanwhile.
    void runReady();

    std::size_t taskCount() const noexcept { return m_tasks.size(); }
    bool idle() const noexcept { return m_ready.empty(); }

private:
    void collectFinished();

    std::deque<std::coroutine_handle<>> m_ready;
    std::vector<Task<void>> m_tasks;
    std::function<void()> m_notify;
};

}  // namespace rt
