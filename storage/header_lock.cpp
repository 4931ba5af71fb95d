// Taking and giving up the header lock of a data file handle.
#include "storage/header_lock.h"

#include <cassert>
#include <cerrno>
#include <chrono>
#include <utility>

#include "storage/lock_region.h"
#include "storage/lock_wait.h"

namespace vtx {

namespace {

// Guards the header with byte-range locks: a reader locks one byte, its slot, and a writer the
// whole range, so readers at different slots coexist while a writer conflicts with each of them.
// take repeats tryTake while another handle is in the way, and release undoes what m_held records.
// The first slot comes from the clock, which spreads handles created at different moments.
std::uint32_t slotFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) % kHeaderLockLength);
}

}  // namespace

HeaderLock::HeaderLock(BlockFile& file, Env& env)
    : m_file(file), m_env(env), m_slot(slotFromClock()) {}

ErrorCode HeaderLock::take(Kind kind, std::optional<LockClock::duration> limit) {
    // A held writer lock already covers a reader's slot. The reverse does not hold: a reader must
    // release before it takes the writer lock.
    if (kind == Kind::None || m_held == kind || m_held == Kind::Writer) return kOk;
    assert(m_held == Kind::None);
    return retryWhileRefused(
        m_env, [&] { return tryTake(kind); }, kFileIsAlreadyLocked, limit);
}

// One attempt; kFileIsAlreadyLocked when another handle holds a conflicting lock.
ErrorCode HeaderLock::tryTake(Kind kind) {
    const bool reader = kind == Kind::ReaderSlot;
    const int error = reader ? m_file.lock(kLockRegionBase + m_slot, 1)
                             : m_file.lock(kLockRegionBase, kHeaderLockLength);
    if (error == 0) {
        m_held = kind;
        return kOk;
    }
    if (error == EAGAIN) {
        // The next attempt tries the next byte, wrapping at the end. The slot moves only while
        // nothing is held, so release unlocks the byte that was locked.
        if (reader) m_slot = static_cast<std::uint32_t>((m_slot + 1) % kHeaderLockLength);
        return kFileIsAlreadyLocked;
    }
    // The reader goes on without a lock here; m_held stays None, so release has nothing to unlock.
    if (error == EBADF && reader) return kOk;
    return errorFromErrno(error);
}

bool HeaderLock::release() {
    const Kind held = std::exchange(m_held, Kind::None);
    switch (held) {
        case Kind::None:
            return true;
        case Kind::ReaderSlot:
            return m_file.unlock(kLockRegionBase + m_slot, 1) == 0;
        case Kind::Writer:
            return m_file.unlock(kLockRegionBase, kHeaderLockLength) == 0;
    }
    return true;
}

}  // namespace vtx
