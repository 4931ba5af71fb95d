// TableHandle::run, the steps every table handle operation goes through (see driver.h), and
// readRow, the one path of every read; included by the files that define the handle's
// operations.
#pragma once

#include "storage/table_state.h"
#include "vtx/driver.h"

namespace vtx {

template <typename Work>
ErrorCode TableHandle::run(Operation operation, Work&& work, std::optional<std::uint8_t> key) {
    ErrorCode error = firstUse();
    if (error != kOk) return error;
    bool quiet = false;
    error = checkRules(operation, key, quiet);
    if (error == kOk && !quiet) error = work();
    if (m_state->store && !defersCommit(operation)) {
        const ErrorCode ended = m_state->store->store->endOperation();
        if (error == kOk) error = ended;
    }
    m_state->flags = error == kOk ? applySuccess(operation, m_state->flags)
                                  : applyFailure(operation, m_state->flags);
    if (freesState(operation, error)) {
        m_state.reset();
    } else if (!m_state->flags.has(StateFlag::Open)) {
        release();  // a failed open closes the table again
    }
    return error;
}

// With a hold the row is read into a copy, so that the buffer changes only when the read
// succeeds, lock included.
template <typename ReadInto>
ErrorCode TableHandle::readRow(ReadInto&& read) {
    const LockClock::time_point start = m_registry.env().now();
    const bool withMemos = takeMemoRequest();
    const std::optional<RowHold::Request> hold = m_state->hold.takeRequest();
    const bool watch = m_state->watch.startRead();
    if (const ErrorCode error = releaseHeldRow(); error != kOk) return error;
    if (!hold) return finishRead(read(m_buffer, withMemos), withMemos, watch);
    Row row = m_buffer;
    ErrorCode error = read(row, withMemos);
    if (error == kOk)
        error = m_state->hold.lock(m_registry.env(), *m_state->store->store, *m_state->sequence,
                                   row, withMemos, *hold, start);
    if (error == kOk) m_buffer = std::move(row);
    return finishRead(error, withMemos, watch);
}

}  // namespace vtx
