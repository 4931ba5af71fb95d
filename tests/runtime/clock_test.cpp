// The clock procedures read: a fixed clock for tests, the parts that date and time pictures
// take, and the system clock in local time.
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace rt {
namespace {

using namespace std::chrono;

TEST(Clock, AFixedClockShowsItsTimeAndSplitsIntoDateAndMinutes) {
    FixedClock clock(local_days{2026y / December / 15} + 11h + 51min + 30s);
    EXPECT_EQ(dateOf(clock.now()), 2026y / December / 15);
    EXPECT_EQ(minutesOf(clock.now()), 11h + 51min);
    clock.set(local_days{2024y / February / 29} + 23h + 59min + 59s);
    EXPECT_EQ(dateOf(clock.now()), 2024y / February / 29);
    EXPECT_EQ(minutesOf(clock.now()), 23h + 59min);
}

TEST(Clock, TheSystemClockReadsLocalTime) {
    const std::time_t before = std::time(nullptr);
    const LocalTime now = SystemClock().now();
    std::tm local{};
    localtime_r(&before, &local);
    const year_month_day expected{year{local.tm_year + 1900}, month{unsigned(local.tm_mon) + 1},
                                  day{unsigned(local.tm_mday)}};
    // The two readings may straddle midnight only within a second of it.
    EXPECT_TRUE(dateOf(now) == expected || minutesOf(now) == 0min);
}

}  // namespace
}  // namespace rt
