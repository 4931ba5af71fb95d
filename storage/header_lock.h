// The header lock of one data file handle: the reader slot or the writer's lock of the lock
// region (lock_region.h), which serialise the operations of programs sharing the file
// (many readers or one writer).
//
//   kind          bytes locked              waits for
//   reader slot   base + slot (1 byte)      a writer
//   writer        base .. base + 1,022      every reader and any other writer
//
// The slot comes from the clock when the handle is made; when another handle has taken it,
// the reader moves on to the next byte (after 1,022 back to 0).
//
// Invariant: held() is the kind this handle holds on the file, None when it holds neither.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/block_file.h"
#include "storage/lock_wait.h"
#include "vtx/error_codes.h"

namespace vtx {

// Which operations lock the header, by the sharing a file was opened with.
enum class HeaderLocking {
    None,            // deny all: no one else has the file
    EveryOperation,  // compatibility, deny none, deny read: others may write
    CommitOnly,      // deny write: others only read; commit phase 2 and recovery lock
};

class HeaderLock {
public:
    enum class Kind { None, ReaderSlot, Writer };

    // Waits on env's clock.
    HeaderLock(BlockFile& file, Env& env);

    // Takes the lock of this kind, waiting until it is granted or, with a limit, until that
    // much time has passed (then 32). A writer's lock already held serves either kind; a
    // reader slot must be given up before the writer's lock is asked for. A file the system
    // lets this handle only read cannot be locked: its reader goes without.
    ErrorCode take(Kind kind, std::optional<LockClock::duration> limit = std::nullopt);
    // Gives up the lock held; false when the operating system refuses the unlock.
    bool release();
    Kind held() const { return m_held; }

private:
    ErrorCode tryTake(Kind kind);

    BlockFile& m_file;
    Env& m_env;
    std::uint32_t m_slot;
    Kind m_held = Kind::None;
};

}  // namespace vtx
