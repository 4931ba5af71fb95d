// A table's lock against other programs that lock the same table: one byte of the lock
// region per table number (lock_region.h), so that programs sharing a data file can take
// turns at a table. It does not stop reading or changing rows.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/store.h"
#include "vtx/env.h"
#include "vtx/error_codes.h"

namespace vtx {

class TableLock {
public:
    TableLock(Store& store, std::uint32_t tableNumber) : m_store(store), m_table(tableNumber) {}

    // Tries the lock until it is granted, or gives 32 once the time-out in seconds (none: no
    // limit) has passed. The store refuses a byte another table of this program holds.
    ErrorCode acquire(Env& env, std::optional<std::uint32_t> timeoutSeconds);
    // Unlocks the table's byte, whoever locked it: the caller makes sure it is its own.
    ErrorCode release();

private:
    Store& m_store;
    std::uint32_t m_table;
};

}  // namespace vtx
