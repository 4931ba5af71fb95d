// Starting threads and posting to them.
#include "runtime/runtime.h"

#include <memory>
#include <vector>

#include "runtime/window.h"

namespace rt {

namespace {

// The top-level task of a thread: owns the context for as long as the procedure runs.
Task<void> runThread(std::unique_ptr<ThreadContext> context, Procedure procedure) {
    co_await procedure(*context);
}

}  // namespace

int Runtime::start(Procedure procedure) {
    const int thread = ++m_lastThread;
    m_scheduler.start(
        runThread(std::make_unique<ThreadContext>(*this, thread), std::move(procedure)));
    return thread;
}

void Runtime::post(int thread, Event event) {
    auto found = m_threads.find(thread);
    if (found == m_threads.end()) return;
    if (Window* window = found->second->topWindow()) window->post(event.kind, event.field);
}

void Runtime::closeDown() {
    if (m_closingDown) return;
    m_closingDown = true;
    for (auto thread = m_threads.rbegin(); thread != m_threads.rend(); ++thread)
        if (thread->first != m_threads.begin()->first) closeDown(*thread->second);
    closeFirstWhenAlone();
}

// Once the last thread has ended the close-down is over: a procedure started later runs as
// in a fresh program.
void Runtime::leave(ThreadContext& context) {
    m_threads.erase(context.thread());
    if (m_threads.empty())
        m_closingDown = m_firstClosingDown = false;
    else if (m_closingDown)
        closeFirstWhenAlone();
}

void Runtime::closeDown(ThreadContext& context) {
    const std::vector<Window*>& windows = context.openWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        (*window)->post(EventKind::CloseDown);
}

// The first thread's windows (the frame's, whose closing destroys the windows inside it) are
// told once every other thread has ended.
void Runtime::closeFirstWhenAlone() {
    if (m_firstClosingDown || m_threads.size() != 1) return;
    m_firstClosingDown = true;
    closeDown(*m_threads.begin()->second);
}

}  // namespace rt
