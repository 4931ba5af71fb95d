// A table's held row: the hold asked for the next read, the row lock that read takes, and
// the row lock a put or removal takes for its duration.
//
//   none ─request─▶ requested ─read─▶ held ─release: releaseRow, the next read, an add, a put
//                                                    or removal of the row, close─▶ none
//
// A row's lock is one byte of the lock region (lock_region.h), taken through the store, which
// refuses a byte that another table of this program holds as another program would.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "storage/lock_wait.h"
#include "storage/positioning.h"
#include "storage/store.h"
#include "vtx/error_codes.h"
#include "vtx/row.h"

namespace vtx {

class RowHold {
public:
    // A hold asked for the next read: its time-out in seconds, none for no limit.
    struct Request {
        std::optional<std::uint32_t> timeoutSeconds;
    };

    void request(Request request) { m_requested = request; }
    void cancelRequest() { m_requested.reset(); }
    // Takes up the request for the read that starts.
    std::optional<Request> takeRequest() { return std::exchange(m_requested, std::nullopt); }

    // Locks the sequence's current row, just read into row. While another program holds it,
    // ends the store's operation so that the holder can go on and reads the row again, until
    // the lock is granted or the request's time-out has passed since start (43). Inside a
    // transaction the first refusal is final: waiting would need the transaction's changes
    // committed.
    ErrorCode lock(Env& env, Store& store, Sequence& sequence, Row& row, bool withMemos,
                   const Request& request, LockClock::time_point start);
    ErrorCode release(Store& store);

    // The row lock of a put or removal: kept when the row is held, else taken (refused: the
    // error given); unlockChanged releases it, and the hold of that row with it.
    ErrorCode lockToChange(Store& store, std::uint32_t record, ErrorCode refused, bool& locked);
    ErrorCode unlockChanged(Store& store, std::uint32_t record, bool locked);

private:
    std::optional<Request> m_requested;
    std::optional<std::uint32_t> m_held;
};

}  // namespace vtx
