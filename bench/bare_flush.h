// A file that is overwritten at offset 0 and flushed, again and again: the least one flush
// costs on the file system the benchmark's databases live on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vtx/file_io.h"

namespace vtx::bench {

class BareFlushFile {
public:
    // Creates the file at path; throws std::runtime_error when it cannot.
    explicit BareFlushFile(const std::string& path);

    // Writes 512 bytes at offset 0 and flushes, count times.
    void writeAndFlush(std::size_t count);

private:
    std::unique_ptr<FileIo> m_file;
    std::vector<std::uint8_t> m_block;
};

}  // namespace vtx::bench
