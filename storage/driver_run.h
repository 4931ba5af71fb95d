// TableHandle::run, the steps every table handle operation goes through (see driver.h);
// included by the files that define the handle's operations.
#pragma once

#include "storage/driver.h"

namespace vtx {

template <typename Work>
ErrorCode TableHandle::run(Operation operation, Work&& work, std::optional<std::uint8_t> key) {
    ErrorCode error = firstUse();
    if (error != kOk) return error;
    error = checkKey(operation, key);
    if (error == kOk) error = work();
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

}  // namespace vtx
