// Wakeup: the link between a coroutine suspended in a leaf wait (the next event of a window,
// the answer of a message box) and the scheduler that will resume it.
//
// Invariants: at most one coroutine is parked at a time; while parked, the coroutine's promise
// points back here (PromiseBase::wait), so destroying the coroutine withdraws the wait, and
// destroying the Wakeup withdraws it from the coroutine. A woken coroutine is queued once.
#pragma once

#include <coroutine>

#include "runtime/task.h"

namespace rt {

class Scheduler;

class Wakeup {
public:
    explicit Wakeup(Scheduler& scheduler) noexcept : m_scheduler(scheduler) {}
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;
    ~Wakeup() { cancel(); }

    template <typename P>
    void park(std::coroutine_handle<P> waiter) noexcept {
        link(waiter, waiter.promise());
    }

    // Queues the parked coroutine for resumption; nothing when none is parked.
    void wake();
    // Called by the resumed coroutine: the wait is over.
    void resumed() noexcept;
    // Withdraws the wait: unlinks the coroutine and takes it off the ready queue.
    void cancel() noexcept;

    bool parked() const noexcept { return static_cast<bool>(m_waiter); }

private:
    void link(std::coroutine_handle<> waiter, detail::PromiseBase& promise) noexcept;

    Scheduler& m_scheduler;
    std::coroutine_handle<> m_waiter;
    detail::PromiseBase* m_promise = nullptr;
    bool m_queued = false;
};

}  // namespace rt
