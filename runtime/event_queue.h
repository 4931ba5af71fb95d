// EventQueue: the events waiting for one window's procedure, and that procedure's wait.
//
// The platform pushes input, timer ticks and posted events; the procedure takes them one at a
// time through Window::accept(). Invariants: a timer event is never queued twice (ticks that
// come while the procedure is busy elsewhere, e.g. in a modal callee, collapse into one);
// once the window is gone the queue is empty, stays empty and wakes its waiter, so accept()
// yields the empty event.
#pragma once

#include <deque>

#include "runtime/event.h"
#include "runtime/wakeup.h"

namespace rt {

class EventQueue {
public:
    explicit EventQueue(Scheduler& scheduler) : m_wakeup(scheduler) {}

    void push(Event event);
    // The window no longer exists: drops queued events and ends the wait.
    void windowGone();

    bool gone() const noexcept { return m_gone; }
    bool empty() const noexcept { return m_events.empty(); }
    // The next event; the empty event when none is queued.
    Event take();

    Wakeup& wakeup() noexcept { return m_wakeup; }

private:
    std::deque<Event> m_events;
    Wakeup m_wakeup;
    bool m_gone = false;
};

}  // namespace rt
