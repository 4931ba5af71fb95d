// Parking, waking and withdrawing leaf waits.
#include "runtime/wakeup.h"

#include <cassert>

#include "runtime/scheduler.h"

namespace rt {

// Ties a suspended coroutine to the scheduler through two pointers, the waiter here and the wait
// in its promise, which are set and cleared together.
void Wakeup::link(std::coroutine_handle<> waiter, detail::PromiseBase& promise) noexcept {
    assert(!m_waiter && "one coroutine waits on a Wakeup at a time");
    m_waiter = waiter;
    m_promise = &promise;
    m_promise->wait = this;
    m_queued = false;
}

void Wakeup::wake() {
    // A second wake before the resumption would queue the same handle twice.
    if (!m_waiter || m_queued) return;
    m_queued = true;
    m_scheduler.schedule(m_waiter);
}

void Wakeup::resumed() noexcept {
    if (m_promise) m_promise->wait = nullptr;
    m_waiter = {};
    m_promise = nullptr;
    m_queued = false;
}

void Wakeup::cancel() noexcept {
    // Must come before resumed(), which clears the handle that forget() needs.
    if (m_queued) m_scheduler.forget(m_waiter);
    resumed();
}

namespace detail {

void cancelWait(Wakeup* wait) noexcept {
    wait->cancel();
}

}  // namespace detail

}  // namespace rt
