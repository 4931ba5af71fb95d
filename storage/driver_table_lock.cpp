// The table handle's table locks (table_lock.h). Locking a table this handle has locked, or
// unlocking one it has not, never reaches the lock: the state rules make both do nothing.
#include "storage/driver_run.h"
#include "storage/table_state.h"
#include "vtx/driver.h"

namespace vtx {

ErrorCode TableHandle::lockTable() {
    return run(Operation::Lock,
               [&] { return m_state->tableLock().acquire(m_registry.env(), std::nullopt); });
}

ErrorCode TableHandle::lockTable(std::uint32_t timeoutSeconds) {
    return run(Operation::LockWithTimeout,
               [&] { return m_state->tableLock().acquire(m_registry.env(), timeoutSeconds); });
}

ErrorCode TableHandle::unlockTable() {
    return run(Operation::Unlock, [&] { return m_state->tableLock().release(); });
}

}  // namespace vtx
