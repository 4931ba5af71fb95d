// Table locks: one byte of the lock region per table, so that programs sharing a data file
// can take turns at a table. The lock is tried until it is granted or the time-out has
// passed (lock_wait.h).
#include "storage/driver.h"
#include "storage/driver_run.h"
#include "storage/lock_region.h"
#include "storage/lock_wait.h"

namespace vtx {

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

// Locking a table this handle has locked, or unlocking one it has not, never gets here
// (the state rules make both do nothing): the store refuses a byte another table of this
// program holds, and unlocks whatever byte it is asked to.
ErrorCode TableHandle::lockTableWork(std::optional<std::uint32_t> timeoutSeconds) {
    const std::uint64_t offset = numberLockOffset(m_state->table->number());
    return retryWhileRefused(
        m_registry.env(),
        [&] {
            bool granted = false;
            const ErrorCode error = m_state->store->store->tryLockByte(offset, granted);
            return error != kOk || granted ? error : kFileIsAlreadyLocked;
        },
        kFileIsAlreadyLocked, limitOfSeconds(timeoutSeconds));
}

}  // namespace vtx
