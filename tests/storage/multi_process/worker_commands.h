// The commands of vtx_worker, each run by one process on the shared table of
// shared_rows.h while other processes use it too. Each returns the process's exit status:
// 0 when every check held, 1 after printing the first violation or error to stderr. The
// commands that take locks print each step a test waits for on a line of its own.
#pragma once

#include <cstdint>
#include <string>

namespace vtx::worker {

struct AddOptions {
    std::string file;
    std::int32_t from = 0;
    std::int32_t count = 0;
    std::uint32_t seed = 0;
    int readsPerAdd = 2;
};

// Adds the rows with IDs from .. from + count - 1 in order, each committed, with random
// reads by KEYID in between: of its own rows (which must be there and whole) and of any ID
// up to its last (which must be whole when found).
int runAdd(const AddOptions& options);

struct WalkOptions {
    std::string file;
    int rounds = 1;
    // Stops early after a walk that saw at least this many rows (0: never).
    std::uint32_t untilRows = 0;
};

// Walks the table from start to end, alternately by KEYID and by KEYWRITER, checking that
// every row is whole, the keys strictly ascend, each writer's rows form an unbroken run from
// its first, and the rows seen lie between the row counts read before and after the walk.
int runWalk(const WalkOptions& options);

struct HoldOptions {
    std::string file;
    std::int32_t id = 0;
    std::uint32_t timeoutSeconds = 0;
    int keepMilliseconds = 0;
    std::string change;  // empty: the row is kept as it is
};

// Reads the row with this ID holding it (waiting at most the time-out), prints "held", keeps
// it that long, then, when a change is given, writes it as the row's payload and prints
// "changed", releases the row and prints "released".
int runHold(const HoldOptions& options);

struct LockOptions {
    std::string file;
    std::uint32_t timeoutSeconds = 0;
    int keepMilliseconds = 0;
};

// Locks the table (waiting at most the time-out), prints "locked", keeps the lock that long,
// unlocks and prints "unlocked".
int runLock(const LockOptions& options);

struct ChangeOptions {
    std::string file;
    std::int32_t id = 0;
    std::string payload;
};

// Reads the row with this ID, puts it back with this payload and prints "changed".
int runChange(const ChangeOptions& options);

struct RenameOptions {
    std::string file;
    std::string second;  // another file holding the shared table
    std::int32_t rows = 0;
    std::int32_t step = 1;
    int rounds = 0;
    int pauseMilliseconds = 0;  // between rounds, when other programs get their turn
};

// Each round, one multi-file transaction gives the rows with IDs 0, step, 2 * step, ... below
// rows of both files the payload "generation N" (N the round, from 1); prints "renamed" after
// each commit.
int runRename(const RenameOptions& options);

}  // namespace vtx::worker
