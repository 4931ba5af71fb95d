// Table locks: one byte of the lock region per table, so that programs sharing a data file
// can take turns at a table. The lock is tried without waiting and tried again after a
// short sleep, on a monotonic clock, until it is granted or the time-out has passed.
#include <chrono>
#include <thread>

#include "storage/driver.h"
#include "storage/driver_run.h"
#include "storage/lock_region.h"

namespace vtx {
namespace {

constexpr std::chrono::milliseconds kLockRetryPause{5};

}  // namespace

ErrorCode TableHandle::lockTable() {
    return run(Operation::Lock, [&] { return lockTableWork(std::nullopt); });
}

ErrorCode TableHandle::lockTable(std::uint32_t timeoutSeconds) {
    return run(Operation::LockWithTimeout, [&] { return lockTableWork(timeoutSeconds); });
}

ErrorCode TableHandle::unlockTable() {
    return run(Operation::Unlock, [&] {
        return m_state->store->store->unlockByte(numberLockOffset(m_state->table->number()));
    });
}

ErrorCode TableHandle::lockTableWork(std::optional<std::uint32_t> timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t offset = numberLockOffset(m_state->table->number());
    for (;;) {
        bool granted = false;
        if (const ErrorCode error = m_state->store->store->tryLockByte(offset, granted);
            error != kOk)
            return error;
        if (granted) return kOk;
        if (timeoutSeconds && Clock::now() - start >= std::chrono::seconds(*timeoutSeconds))
            return kFileIsAlreadyLocked;
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

}  // namespace vtx
