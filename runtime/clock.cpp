#include "runtime/clock.h"

#include <ctime>

namespace rt {

LocalTime SystemClock::now() const {
    const std::time_t utc = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&utc, &local);
    // The local fields as seconds of a day count without a zone: timegm reads them as UTC.
    return LocalTime{std::chrono::seconds{timegm(&local)}};
}

std::chrono::year_month_day dateOf(LocalTime time) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)};
}

std::chrono::minutes minutesOf(LocalTime time) {
    return std::chrono::floor<std::chrono::minutes>(time -
                                                    std::chrono::floor<std::chrono::days>(time));
}

}  // namespace rt
