// Reading a data file in one committed state while other programs change it.
//
// The reading runs between beginRead() and endOperation(): the reader slot of the header
// lock keeps every writer out, so all it reads belongs to one commit. What it finds is
// gathered in memory and printed only after the lock is given up, so that a slow reader of
// the output never holds up the programs' writers.
//
// A descriptor the system lets the tool only read cannot be locked: its reader goes
// without, and a commit may land in the middle of the reading. The change count of the
// file's header is therefore read again under a second reader lock; when it moved, or the
// file could not be read at all, the store is opened afresh and everything is read again,
// up to kReadAttempts times.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "storage/store.h"
#include "tools/commands.h"

namespace vtx::tool {

inline constexpr int kReadAttempts = 5;

// Does all of a command's reading on the store, writing what it finds to out and err;
// returns the command's exit status.
using Reading = std::function<int(Store& store, std::ostream& out, std::ostream& err)>;

// Opens the file for reading and runs `read` on one committed state of it, then prints
// what it wrote; its exit status. None when the store cannot be opened (the reason is
// printed).
std::optional<int> readConsistently(Console& console, const std::string& path, const Reading& read);

}  // namespace vtx::tool
