// The commands of vtx_worker, each run by one process on the shared table of
// shared_rows.h while other processes use it too. Each returns the process's exit status:
// 0 when every check held, 1 after printing the first violation or error to stderr.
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

}  // namespace vtx::worker
