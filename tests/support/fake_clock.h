// FakeClock: an Env whose clock takes no wall time; files go to another Env (the system's
// unless told). Each pause moves its time on by the pause at once and is counted, so that a
// test can wait until another thread has paused (it is waiting for a lock) instead of sleeping
// and hoping it has. The registries given it wait on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vtx/env.h"

namespace vtx::test {

class FakeClock final : public ForwardingEnv {
public:
    explicit FakeClock(Env& files = systemEnv()) : ForwardingEnv(files) {}
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    Clock::time_point now() override {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    void sleepFor(Clock::duration pause) override {
        {
            std::lock_guard lock(m_mutex);
            m_now += pause;
            ++m_pauses;
        }
        m_paused.notify_all();
        std::this_thread::yield();  // a waiting thread leaves the processor to the others
    }

    std::uint64_t pauses() {
        std::lock_guard lock(m_mutex);
        return m_pauses;
    }
    // Waits until the clock has paused `count` times in all; false when that took longer than
    // `patience` of wall time (the waiting thread never came).
    bool waitForPauses(std::uint64_t count,
                       std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_paused.wait_for(lock, patience, [&] { return m_pauses >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_paused;
    Clock::time_point m_now{};
    std::uint64_t m_pauses = 0;
};

}  // namespace vtx::test
