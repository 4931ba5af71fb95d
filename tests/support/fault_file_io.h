// MemoryDisk: files held in memory for tests, with write failures and power loss on demand.
//
// The disk holds files by path. Each file has two images:
//
//   current image   what reads see; changed by writes and truncation
//   durable image   what survives a power loss; flush() copies the current image into it
//
// Creating a file is durable at once (as an empty file). Faults are planned on the disk and
// counted over every FileIo of the disk, all files together; a plan numbers writes and
// flushes from 1, starting with the first one after setFaultPlan():
//
//   failWrite             that write writes nothing and returns EIO
//   shortWrite            that write writes only its first shortWriteBytes bytes, then ENOSPC
//   failFlush             that flush makes nothing durable and returns EIO; reads still see
//                         what was written, as after a failed fdatasync
//   powerLossAfterWrite   that write (or flush) completes; then every file's current image
//   powerLossAfterFlush   falls back to its durable image, every lock and open vanishes, and
//                         every later operation, opening included, fails with EIO
//
// By default a power loss drops every change not flushed. A harsh power loss (harshPowerLoss)
// does what a real disk may do instead: each unflushed write, in the order it was made, is
// dropped, kept whole, or torn, when it spans a 512-byte sector boundary of the file: its
// sectors up to a boundary reach the disk and the rest do not. An unflushed truncation is
// kept or dropped. The choices come from a generator seeded with harshSeed, file by file in
// path order, so a seed repeats its power loss exactly; lastPowerLoss() tells what it kept.
//
// restart() brings the disk back: the plan is cleared and files can be opened again. Handles
// opened before a power loss stay dead, like the process that held them.
//
// Byte-range locks behave like open-file-description locks: they belong to one FileIo, never
// conflict with that FileIo's own locks, and go away when it is destroyed. Sharing modes are
// enforced between the opens of one file as the POSIX file does (a conflicting open: EACCES).
//
// A MemoryDisk is a handle: copies refer to the same disk, and files keep the disk alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vtx/file_io.h"

namespace vtx::test {

struct FaultPlan {
    std::uint64_t failWrite = 0;  // 0: no such fault
    std::uint64_t shortWrite = 0;
    std::size_t shortWriteBytes = 0;
    std::uint64_t failFlush = 0;
    std::uint64_t powerLossAfterWrite = 0;
    std::uint64_t powerLossAfterFlush = 0;
    bool harshPowerLoss = false;
    std::uint64_t harshSeed = 0;
};

// One change to a file that was not flushed when the power went, and how much of it stayed.
struct UnflushedChange {
    std::string path;
    bool truncation = false;  // the file cut to `offset` bytes, rather than a write at `offset`
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // bytes written; 0 for a truncation
    // A write's bytes from its start that reached the disk: 0, `length`, or a sector boundary
    // in between. A truncation: 1 when it took effect, 0 when not.
    std::uint64_t kept = 0;
};

// One line per change, for a failing test's message.
std::string describe(const std::vector<UnflushedChange>& changes);

class MemoryDisk {
public:
    MemoryDisk();

    // Opens a file of this disk, with the same results as openPosixFile.
    int open(const OpenRequest& request, std::unique_ptr<FileIo>& file);
    // Deletes a file that no one holds open, with the same results as removePosixFile.
    int remove(const std::string& path);
    // Renames a file that no one holds open, with the same results as renamePosixFile.
    int rename(const std::string& from, const std::string& to);

    void setFaultPlan(const FaultPlan& plan);
    void restart();
    bool poweredOff() const;
    // The unflushed changes of the latest power loss and what became of them.
    std::vector<UnflushedChange> lastPowerLoss() const;

    // Writes and flushes done on this disk since it was made, failed and cut ones included.
    std::uint64_t writeCount() const;
    std::uint64_t flushCount() const;

    // Direct access for tests, outside faults and counters. A missing file reads as empty.
    bool exists(const std::string& path) const;
    // The names of the files directly in a directory.
    std::vector<std::string> fileNames(const std::string& directory) const;
    std::vector<std::uint8_t> contents(const std::string& path) const;
    std::vector<std::uint8_t> durableContents(const std::string& path) const;
    void setContents(const std::string& path, std::vector<std::uint8_t> bytes);  // both images

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace vtx::test
