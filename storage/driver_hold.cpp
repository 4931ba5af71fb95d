// The table handle's held and watched rows: the requests for the next read, which the state's
// hold and watch take up (row_hold.h, row_watch.h), and what a read leaves for the next put.
#include "storage/driver_run.h"
#include "storage/table_state.h"
#include "vtx/driver.h"

namespace vtx {

ErrorCode TableHandle::hold() {
    return run(Operation::Hold, [&] {
        m_state->hold.request({});
        return kOk;
    });
}

ErrorCode TableHandle::hold(std::uint32_t timeoutSeconds) {
    return run(Operation::HoldWithTimeout, [&] {
        m_state->hold.request({timeoutSeconds});
        return kOk;
    });
}

ErrorCode TableHandle::releaseRow() {
    return run(Operation::Release, [&] {
        m_state->hold.cancelRequest();
        return releaseHeldRow();
    });
}

ErrorCode TableHandle::watch() {
    return run(Operation::Watch, [&] {
        m_state->watch.request();
        return kOk;
    });
}

// A row held elsewhere leaves no current row, as the buffer does not show it.
ErrorCode TableHandle::finishRead(ErrorCode error, bool withMemos, bool watch) {
    if (error == kRecordIsAlreadyHeld) m_state->sequence->clearCurrent();
    if (error != kOk) return error;
    m_state->rowRead = true;
    m_state->readWithoutMemos = !withMemos;
    if (!watch) return kOk;
    return m_state->watch.keep(*m_state->table, *m_state->sequence->currentRecord(), m_buffer,
                               withMemos);
}

ErrorCode TableHandle::releaseHeldRow() {
    return m_state->hold.release(*m_state->store->store);
}

}  // namespace vtx
