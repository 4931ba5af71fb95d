// The table lock's byte of the lock region (table_lock.h).
#include "storage/table_lock.h"

#include "storage/lock_region.h"
#include "storage/lock_wait.h"

namespace vtx {

ErrorCode TableLock::acquire(Env& env, std::optional<std::uint32_t> timeoutSeconds) {
    const std::uint64_t offset = numberLockOffset(m_table);
    return retryWhileRefused(
        env,
        [&] {
            bool granted = false;
            const ErrorCode error = m_store.tryLockByte(offset, granted);
            return error != kOk || granted ? error : kFileIsAlreadyLocked;
        },
        kFileIsAlreadyLocked, limitOfSeconds(timeoutSeconds));
}

ErrorCode TableLock::release() {
    return m_store.unlockByte(numberLockOffset(m_table));
}

}  // namespace vtx
