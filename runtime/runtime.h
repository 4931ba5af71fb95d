// Runtime: the root of a running program: its program-wide values, the window system, the
// scheduler and the table of running threads.
//
// Invariants: thread numbers start at 1 and are never reused; a thread is in the table while
// its context lives. Destroying the runtime destroys every remaining thread (innermost
// procedure first) while the window system and the thread table still exist. Once the
// program closes down, every window opened gets CloseDown after its OpenWindow.
#pragma once

#include <map>
#include <memory>

#include "runtime/clock.h"
#include "runtime/event.h"
#include "runtime/program.h"
#include "runtime/scheduler.h"
#include "runtime/thread_context.h"

namespace rt {

class WindowSystem;

class Runtime {
public:
    explicit Runtime(WindowSystem& windows) : m_windows(windows) {}
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Program& program() noexcept { return m_program; }
    // The local date and time for procedures; the system's unless a test sets another.
    const Clock& clock() const noexcept { return *m_clock; }
    void setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    // Program-wide values of types the runtime does not know; they outlive every thread.
    Slots& values() noexcept { return m_slots; }
    WindowSystem& windows() noexcept { return m_windows; }
    Scheduler& scheduler() noexcept { return m_scheduler; }

    // Starts `procedure` as an independent top-level task with a context of its own; it runs
    // at the next scheduler step. Answers its thread number.
    int start(Procedure procedure);
    bool running(int thread) const { return m_threads.contains(thread); }
    std::size_t threadCount() const noexcept { return m_threads.size(); }

    // Posts an event to the topmost window of a thread; nothing when the thread has ended or
    // has no window open.
    void post(int thread, Event event);

    // Asks every procedure to end, as the end of the session does: posts CloseDown to every
    // open window, the newest thread's first and each thread's topmost first. A procedure
    // takes it only once the procedures it called have returned, so they end innermost first.
    // The first thread (the frame's, which holds the other windows) is told only once every
    // other thread has ended, so each of them still has its window when it saves its place.
    // Later calls do nothing until the last thread has ended.
    void closeDown();
    bool closingDown() const noexcept { return m_closingDown; }

    void enrol(ThreadContext& context) { m_threads[context.thread()] = &context; }
    void leave(ThreadContext& context);

private:
    static void closeDown(ThreadContext& context);
    void closeFirstWhenAlone();

    Program m_program;
    std::unique_ptr<Clock> m_clock = std::make_unique<SystemClock>();
    Slots m_slots;
    WindowSystem& m_windows;
    std::map<int, ThreadContext*> m_threads;
    int m_lastThread = 0;
    bool m_closingDown = false;
    bool m_firstClosingDown = false;
    Scheduler m_scheduler;  // declared last: its tasks are destroyed before everything else
};

}  // namespace rt
