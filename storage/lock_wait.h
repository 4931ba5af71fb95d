// Waiting for a lock of the lock region. The operating system refuses a lock at once, so a
// wait is a series of attempts with a short pause between them, timed on the Env's clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "vtx/env.h"
#include "vtx/error_codes.h"

namespace vtx {

using LockClock = Env::Clock;

inline constexpr std::chrono::milliseconds kLockRetryPause{5};

// A time-out in whole seconds as a limit; none stays none (no limit).
inline std::optional<LockClock::duration> limitOfSeconds(std::optional<std::uint32_t> seconds) {
    if (!seconds) return std::nullopt;
    return std::chrono::seconds(*seconds);
}

// Calls attempt() until it answers something other than `refused`, pausing between
// attempts. With a limit, `refused` is returned once that much time has passed since start
// (a limit of zero makes one attempt).
template <typename Attempt>
ErrorCode retryWhileRefused(Env& env, Attempt&& attempt, ErrorCode refused,
                            std::optional<LockClock::duration> limit, LockClock::time_point start) {
    for (;;) {
        const ErrorCode answer = attempt();
        if (answer != refused) return answer;
        if (limit && env.now() - start >= *limit) return refused;
        env.sleepFor(kLockRetryPause);
    }
}

// The same, timed from now.
template <typename Attempt>
ErrorCode retryWhileRefused(Env& env, Attempt&& attempt, ErrorCode refused,
                            std::optional<LockClock::duration> limit = std::nullopt) {
    return retryWhileRefused(env, std::forward<Attempt>(attempt), refused, limit, env.now());
}

}  // namespace vtx
