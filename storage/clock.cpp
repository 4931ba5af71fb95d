#include "storage/clock.h"

#include <atomic>
#include <thread>

namespace vtx {

namespace {

class SystemClock final : public Clock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void sleepFor(duration pause) override { std::this_thread::sleep_for(pause); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock = &g_systemClock;

}  // namespace

Clock& storeClock() {
    return *g_clock.load(std::memory_order_acquire);
}

void setStoreClock(Clock* clock) {
    g_clock.store(clock ? clock : &g_systemClock, std::memory_order_release);
}

}  // namespace vtx
