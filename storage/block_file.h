// Block reads and writes of one data file, with the error rules of the store.
//
// Every transfer is a whole number of 64-byte blocks. A read that the operating system
// refuses or that comes back short is an internal error. A write that fails records an
// error on the handle instead: the first error is kept, later writes are skipped, and the
// commit that caused it reports it. A failed flush is recorded the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vtx/error_codes.h"
#include "vtx/file_io.h"

namespace vtx {

class BlockFile {
public:
    explicit BlockFile(std::unique_ptr<FileIo> file) : m_file(std::move(file)) {}

    // Reads exactly buffer.size() bytes.
    void read(std::uint64_t offset, std::span<std::uint8_t> buffer);
    // Reads up to buffer.size() bytes and returns how many there were.
    std::size_t readUpTo(std::uint64_t offset, std::span<std::uint8_t> buffer);

    void write(std::uint64_t offset, std::span<const std::uint8_t> data);
    void flush();

    ErrorCode error() const { return m_error; }
    void clearError() { m_error = kOk; }

    ErrorCode truncate(std::uint64_t length);
    std::uint64_t size();

    // Byte-range locks of the lock region, without waiting; errno values as FileIo gives
    // them (EAGAIN: another holder). They leave the recorded error alone.
    int lock(std::uint64_t offset, std::uint64_t length) { return m_file->lock(offset, length); }
    int unlock(std::uint64_t offset, std::uint64_t length) {
        return m_file->unlock(offset, length);
    }

private:
    void record(int osError);

    std::unique_ptr<FileIo> m_file;
    ErrorCode m_error = kOk;
};

// Gathers writes to consecutive offsets and hands them to the file as one write of at most
// 1 MiB, so that a commit makes few system calls. finish() writes what is gathered.
class WriteRun {
public:
    explicit WriteRun(BlockFile& file) : m_file(file) {}
    void write(std::uint64_t offset, std::span<const std::uint8_t> data);
    void finish();

private:
    BlockFile& m_file;
    std::uint64_t m_start = 0;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace vtx
