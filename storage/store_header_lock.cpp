// The store's header lock: taken at the first page access of an operation (or, with deny
// write sharing, around commit phase 2 and recovery), given up at the operation's end.
//
//   sharing                         read phase     otherwise        between operations
//   compatibility, deny none/read   reader slot    writer's lock    none (kept in a transaction)
//   deny write                      none           none             none
//   deny all                        none           none             none
//
// Under deny write, commit phase 2 and the writes of a recovery hold the writer's lock.
#include <tuple>

#include "storage/internal_check.h"
#include "storage/store.h"

namespace vtx {

// Called before the header is checked: the header check reads the file as the lock allows.
void Store::lockHeaderForOperation() {
    if (m_options.headerLocking != HeaderLocking::EveryOperation) return;
    const auto kind = m_readPhase ? HeaderLock::Kind::ReaderSlot : HeaderLock::Kind::Writer;
    const auto limit = m_lockLimit ? m_lockLimit : m_options.lockLimit;
    if (const ErrorCode error = m_headerLock.take(kind, limit); error != kOk)
        throw LockFailure{error};
}

// A reader slot is given up on the way to the writer's lock; the header is then checked
// again, since another program may have committed in between.
void Store::leaveReadPhase() {
    if (!m_readPhase) return;
    m_readPhase = false;
    if (m_headerLock.held() != HeaderLock::Kind::ReaderSlot) return;
    m_headerChecked = false;
    check(m_headerLock.release(), internal::kUnlockRefused);
}

ErrorCode Store::releaseHeaderLock() {
    return m_headerLock.release() ? kOk : refuseAfterUnlock();
}

ErrorCode Store::refuseAfterUnlock() {
    reportInternalError(internal::kUnlockRefused);
    m_refusal = kInvalidDataFile;
    return kInvalidDataFile;
}

Store::CommitLock::CommitLock(Store& store) : m_store(store) {
    if (store.m_options.headerLocking != HeaderLocking::CommitOnly ||
        store.m_headerLock.held() == HeaderLock::Kind::Writer)
        return;
    if (const ErrorCode error = store.m_headerLock.take(HeaderLock::Kind::Writer); error != kOk)
        throw LockFailure{error};
    m_taken = true;
}

Store::CommitLock::~CommitLock() {
    // A refused unlock leaves the store refusing later operations; a destructor has no caller to
    // tell.
    if (m_taken) std::ignore = m_store.releaseHeaderLock();
}

}  // namespace vtx
