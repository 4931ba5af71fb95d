// The table handle's transaction operations: begin, commit and roll back, each through
// run(). The work is the registry's Transaction's; the handle keeps the T flag, which the
// state rules read (begin twice and close give 56) and the transaction clears on every
// table when it ends.
//
// A transaction keeps each file's writer lock from begin to its end: the store gives it up
// only when it leaves the transaction (store.h).
#include "storage/driver_run.h"
#include "storage/table_state.h"
#include "vtx/driver.h"

namespace vtx {

ErrorCode TableHandle::beginTransaction() {
    return run(Operation::BeginTransaction,
               [&] { return m_registry.stores().transaction().join(*m_state, m_state->store); });
}

ErrorCode TableHandle::beginTransaction(std::uint32_t lockTimeoutSeconds) {
    return run(Operation::BeginTransaction, [&] {
        return m_registry.stores().transaction().join(*m_state, m_state->store,
                                                      limitOfSeconds(lockTimeoutSeconds));
    });
}

// Without T there is no transaction to end: the state rules make both do nothing.
ErrorCode TableHandle::commitTransaction() {
    return run(Operation::Commit, [&] {
        return m_registry.stores().transaction().commit(m_registry.transactionControlFile());
    });
}

ErrorCode TableHandle::rollbackTransaction() {
    return run(Operation::Rollback, [&] {
        m_registry.stores().transaction().rollback();
        return kOk;
    });
}

}  // namespace vtx
