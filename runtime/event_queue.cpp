// Queueing events for a window's procedure.
#include "runtime/event_queue.h"

#include <algorithm>

namespace rt {

void EventQueue::push(Event event) {
    if (m_gone) return;
    // A dropped tick needs no wake: the one still queued woke the procedure when it was pushed.
    if (event.kind == EventKind::Timer &&
        std::any_of(m_events.begin(), m_events.end(),
                    [](const Event& queued) { return queued.kind == EventKind::Timer; }))
        return;
    m_events.push_back(event);
    m_wakeup.wake();
}

void EventQueue::windowGone() {
    m_gone = true;
    m_events.clear();
    // A procedure waiting on an empty queue would otherwise not learn that its window is gone.
    m_wakeup.wake();
}

Event EventQueue::take() {
    if (m_events.empty()) return {};
    Event next = m_events.front();
    m_events.pop_front();
    return next;
}

}  // namespace rt
