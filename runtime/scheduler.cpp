// The ready queue and the top-level tasks.
#include "runtime/scheduler.h"

#include <algorithm>
#include <exception>

namespace rt {

Scheduler::~Scheduler() {
    m_ready.clear();
    // Popped one by one because a vector does not promise to destroy its elements newest first.
    while (!m_tasks.empty())
        m_tasks.pop_back();
}

void Scheduler::start(Task<void> task) {
    // The handle is taken before the move empties `task`; the frame itself stays put, so the
    // queued handle remains valid.
    schedule(task.handle());
    m_tasks.push_back(std::move(task));
}

void Scheduler::schedule(std::coroutine_handle<> ready) {
    m_ready.push_back(ready);
    if (m_ready.size() == 1 && m_notify) m_notify();
}

void Scheduler::forget(std::coroutine_handle<> coroutine) noexcept {
    std::erase(m_ready, coroutine);
}

bool Scheduler::runOne() {
    if (m_ready.empty()) return false;
    std::coroutine_handle<> next = m_ready.front();
    m_ready.pop_front();
    next.resume();
    collectFinished();
    return true;
}

void Scheduler::runReady() {
    while (runOne()) {
    }
}

void Scheduler::collectFinished() {
    auto finished = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [](const Task<void>& task) { return task.done(); });
    if (finished == m_tasks.end()) return;
    // Taken out of the list before the rethrow, so a failed task is not found again; its frame is
    // destroyed on leaving, exception or not.
    Task<void> task = std::move(*finished);
    m_tasks.erase(finished);
    task.rethrowIfFailed();
}

}  // namespace rt
