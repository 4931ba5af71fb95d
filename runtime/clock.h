// Clock: the local date and time as procedures read them (the stamps of new records). The
// runtime reads the system's clock; a test sets a fixed one.
#pragma once

#include <chrono>

namespace rt {

using LocalTime = std::chrono::local_seconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The system's clock in the local time zone.
class SystemClock final : public Clock {
public:
    LocalTime now() const override;
};

// A clock that shows the time it was set to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalTime time) : m_time(time) {}
    LocalTime now() const override { return m_time; }
    void set(LocalTime time) { m_time = time; }

private:
    LocalTime m_time;
};

// The date and the minutes since midnight of a local time, as date and time pictures take them.
std::chrono::year_month_day dateOf(LocalTime time);
std::chrono::minutes minutesOf(LocalTime time);

}  // namespace rt
