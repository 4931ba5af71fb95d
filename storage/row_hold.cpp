// The held row's locks (row_hold.h).
#include "storage/row_hold.h"

#include "storage/lock_region.h"

namespace vtx {

// Every attempt after the first reads the same record again, so that next and previous do
// not move on.
ErrorCode RowHold::lock(Env& env, Store& store, Sequence& sequence, Row& row, bool withMemos,
                        const Request& request, LockClock::time_point start) {
    const std::uint32_t record = *sequence.currentRecord();
    const std::optional<LockClock::duration> limit = store.inTransaction()
                                                         ? LockClock::duration::zero()
                                                         : limitOfSeconds(request.timeoutSeconds);
    bool first = true;
    return retryWhileRefused(
        env,
        [&] {
            if (!std::exchange(first, false)) {
                if (const ErrorCode error = sequence.getByRecordNumber(record, row, withMemos);
                    error != kOk)
                    return error;
            }
            bool granted = false;
            if (const ErrorCode error = store.tryLockByte(numberLockOffset(record), granted);
                error != kOk)
                return error;
            if (granted) {
                m_held = record;
                return kOk;
            }
            const ErrorCode ended = store.endOperation();
            return ended != kOk ? ended : kRecordIsAlreadyHeld;
        },
        kRecordIsAlreadyHeld, limit, start);
}

ErrorCode RowHold::release(Store& store) {
    const std::optional<std::uint32_t> held = std::exchange(m_held, std::nullopt);
    return held ? store.unlockByte(numberLockOffset(*held)) : kOk;
}

ErrorCode RowHold::lockToChange(Store& store, std::uint32_t record, ErrorCode refused,
                                bool& locked) {
    locked = false;
    if (m_held == record) return kOk;
    bool granted = false;
    const ErrorCode error = store.tryLockByte(numberLockOffset(record), granted);
    if (error != kOk) return error;
    if (!granted) return refused;
    locked = true;
    return kOk;
}

ErrorCode RowHold::unlockChanged(Store& store, std::uint32_t record, bool locked) {
    if (m_held == record) return release(store);
    return locked ? store.unlockByte(numberLockOffset(record)) : kOk;
}

}  // namespace vtx
