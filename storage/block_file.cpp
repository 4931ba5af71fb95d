// Whole-block transfers through FileIo, with internal errors for reads and a recorded
// handle error for writes.
#include "storage/block_file.h"

#include "storage/internal_check.h"

namespace vtx {

namespace {
constexpr std::size_t kBlock = 64;
}  // namespace

std::size_t BlockFile::readUpTo(std::uint64_t offset, std::span<std::uint8_t> buffer) {
    check(buffer.size() % kBlock == 0, internal::kReadLength);
    std::size_t got = 0;
    check(m_file->read(offset, buffer, got) == 0, internal::kReadRefused);
    return got;
}

void BlockFile::read(std::uint64_t offset, std::span<std::uint8_t> buffer) {
    check(readUpTo(offset, buffer) == buffer.size(), internal::kShortRead);
}

void BlockFile::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    check(data.size() % kBlock == 0, internal::kWriteLength);
    if (m_error != kOk) return;
    record(m_file->write(offset, data));
}

void BlockFile::flush() {
    if (m_error != kOk) return;
    record(m_file->flush());
}

void BlockFile::record(int osError) {
    if (osError != 0 && m_error == kOk) m_error = errorFromErrno(osError);
}

ErrorCode BlockFile::truncate(std::uint64_t length) {
    return errorFromErrno(m_file->truncate(length));
}

std::uint64_t BlockFile::size() {
    std::uint64_t length = 0;
    check(m_file->size(length) == 0, internal::kReadRefused);
    return length;
}

void WriteRun::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
    constexpr std::size_t kLongestRun = std::size_t{1} << 20;
    const bool follows = offset == m_start + m_bytes.size();
    if (!m_bytes.empty() && (!follows || m_bytes.size() + data.size() > kLongestRun)) finish();
    if (m_bytes.empty()) m_start = offset;
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
}

void WriteRun::finish() {
    if (m_bytes.empty()) return;
    m_file.write(m_start, m_bytes);
    m_bytes.clear();
}

}  // namespace vtx
