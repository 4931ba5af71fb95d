// Held and watched rows: the requests for the next read, the row lock a read takes for a
// hold, the lock a put or removal takes for its duration, and the row as read of a watch.
//
//   held row     none ─hold()─▶ requested ─read─▶ held ─releaseRow, next read, add, put or
//                                                         removal of it, close─▶ none
//   watched row  none ─watch()─▶ requested ─read─▶ watched ─put, next read─▶ none
//
// A row's lock is one byte of the lock region (lock_region.h), taken through the store, which
// refuses a byte that another table of this program holds as another program would.
#include <utility>

#include "storage/driver.h"
#include "storage/driver_run.h"
#include "storage/lock_region.h"

namespace vtx {

ErrorCode TableHandle::hold() {
    return run(Operation::Hold, [&] {
        m_state->holdRequested = HoldRequest{};
        return kOk;
    });
}

ErrorCode TableHandle::hold(std::uint32_t timeoutSeconds) {
    return run(Operation::HoldWithTimeout, [&] {
        m_state->holdRequested = HoldRequest{timeoutSeconds};
        return kOk;
    });
}

ErrorCode TableHandle::releaseRow() {
    return run(Operation::Release, [&] {
        m_state->holdRequested.reset();
        return releaseHeldRow();
    });
}

ErrorCode TableHandle::watch() {
    return run(Operation::Watch, [&] {
        m_state->watchRequested = true;
        return kOk;
    });
}

ErrorCode TableHandle::startRead(std::optional<HoldRequest>& hold, bool& watch) {
    hold = std::exchange(m_state->holdRequested, std::nullopt);
    watch = std::exchange(m_state->watchRequested, false);
    m_state->watchedRecord.reset();
    return releaseHeldRow();
}

// Inside a transaction the first refusal is final: waiting would need the transaction's
// changes committed. Every later attempt reads the same record again, so that next and
// previous do not move on.
ErrorCode TableHandle::holdRow(Row& row, bool withMemos, const HoldRequest& hold,
                               LockClock::time_point start) {
    Store& store = *m_state->store->store;
    const std::uint32_t record = *m_state->sequence->currentRecord();
    const std::optional<LockClock::duration> limit =
        store.inTransaction() ? LockClock::duration::zero() : limitOfSeconds(hold.timeoutSeconds);
    bool first = true;
    return retryWhileRefused(
        m_registry.env(),
        [&] {
            if (!std::exchange(first, false)) {
                if (const ErrorCode error =
                        m_state->sequence->getByRecordNumber(record, row, withMemos);
                    error != kOk)
                    return error;
            }
            bool granted = false;
            if (const ErrorCode error = store.tryLockByte(numberLockOffset(record), granted);
                error != kOk)
                return error;
            if (granted) {
                m_state->heldRow = record;
                return kOk;
            }
            const ErrorCode ended = store.endOperation();
            return ended != kOk ? ended : kRecordIsAlreadyHeld;
        },
        kRecordIsAlreadyHeld, limit, start);
}

// A row held elsewhere leaves no current row, as the buffer does not show it.
ErrorCode TableHandle::finishRead(ErrorCode error, bool withMemos, bool watch) {
    if (error == kRecordIsAlreadyHeld) m_state->sequence->clearCurrent();
    if (error != kOk) return error;
    m_state->rowRead = true;
    m_state->readWithoutMemos = !withMemos;
    if (!watch) return kOk;
    const std::uint32_t record = *m_state->sequence->currentRecord();
    if (withMemos) {
        m_state->watchedRow = m_buffer;
    } else if (const ErrorCode stored = m_state->table->read(record, m_state->watchedRow);
               stored != kOk) {
        return stored;
    }
    m_state->watchedRecord = record;
    return kOk;
}

ErrorCode TableHandle::releaseHeldRow() {
    const std::optional<std::uint32_t> held = std::exchange(m_state->heldRow, std::nullopt);
    return held ? m_state->store->store->unlockByte(numberLockOffset(*held)) : kOk;
}

ErrorCode TableHandle::lockRowToChange(std::uint32_t record, ErrorCode refused, bool& locked) {
    locked = false;
    if (m_state->heldRow == record) return kOk;
    bool granted = false;
    const ErrorCode error = m_state->store->store->tryLockByte(numberLockOffset(record), granted);
    if (error != kOk) return error;
    if (!granted) return refused;
    locked = true;
    return kOk;
}

ErrorCode TableHandle::unlockChangedRow(std::uint32_t record, bool locked) {
    if (m_state->heldRow == record) return releaseHeldRow();
    return locked ? m_state->store->store->unlockByte(numberLockOffset(record)) : kOk;
}

}  // namespace vtx
