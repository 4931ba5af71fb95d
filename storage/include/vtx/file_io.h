// One open file: the store's window onto a data file (env.h opens it).
//
// Everything the engine does to a data file goes through FileIo, so that tests can
// substitute a file that fails the Nth write or loses power (tests/support), and so that
// the engine never calls pread or fcntl itself.
//
// Results are operating-system error numbers (errno values): 0 for success. A read or
// write is always retried until it is whole; a read that meets the end of the file
// returns fewer bytes and no error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vtx {

enum class Access { ReadOnly, WriteOnly, ReadWrite };

// Sharing that an open grants to other opens of the same file.
enum class Sharing { Compatibility, DenyAll, DenyWrite, DenyRead, DenyNone };

class FileIo {
public:
    virtual ~FileIo() = default;

    // Reads up to buffer.size() bytes at offset into buffer. Sets bytesRead to the number
    // read, which is smaller only at the end of the file.
    virtual int read(std::uint64_t offset, std::span<std::uint8_t> buffer,
                     std::size_t& bytesRead) = 0;

    // Writes all of data at offset. On failure part of it may have been written.
    virtual int write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;

    virtual int truncate(std::uint64_t length) = 0;

    // Makes every byte written so far durable (fdatasync).
    virtual int flush() = 0;

    virtual int size(std::uint64_t& length) = 0;

    // Byte-range locks. lock() never waits: EAGAIN means another holder has the range.
    virtual int lock(std::uint64_t offset, std::uint64_t length) = 0;
    virtual int unlock(std::uint64_t offset, std::uint64_t length) = 0;
};

struct OpenRequest {
    std::string path;
    Access access = Access::ReadWrite;
    Sharing sharing = Sharing::DenyNone;
    bool create = false;       // create the file when it does not exist, flushing its directory
    bool durableFlush = true;  // false turns flush() into a no-op (benchmarks only)
};

// The POSIX implementation, which the system's Env calls.
//
// Opens a file on the local file system. Returns 0 and sets file, or an errno value.
int openPosixFile(const OpenRequest& request, std::unique_ptr<FileIo>& file);

// Deletes a file from the local file system. Returns 0 or an errno value.
int removePosixFile(const std::string& path);

// Renames a file of the local file system; EEXIST when `to` exists. Returns 0 or an errno
// value.
int renamePosixFile(const std::string& from, const std::string& to);

}  // namespace vtx
