// Clock: the monotonic time and the pauses of the store's waits (for a lock of the lock region,
// for a control file another program holds). Every wait reads the time and pauses through
// storeClock(), so that tests can put a clock of their own in its place: waits then take no wall
// time, and a test can tell that a thread is waiting instead of sleeping and hoping it is.
//
// The clock in place must outlive every wait that uses it; replacing it while a wait runs is
// not allowed.
#pragma once

#include <chrono>

namespace vtx {

class Clock {
public:
    using duration = std::chrono::steady_clock::duration;
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual time_point now() = 0;
    virtual void sleepFor(duration pause) = 0;
};

// The clock the store waits on: the system's monotonic clock unless one was set.
Clock& storeClock();
// Puts `clock` in place of the system's; null puts the system's back.
void setStoreClock(Clock* clock);

}  // namespace vtx
