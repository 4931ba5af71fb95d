// BareFlushFile through the store's own POSIX FileIo, so that a flush here is the same
// fdatasync a commit makes.
#include "bench/bare_flush.h"

#include <stdexcept>

#include "vtx/env.h"

namespace vtx::bench {

namespace {
constexpr std::size_t kBlockBytes = 512;
}  // namespace

BareFlushFile::BareFlushFile(const std::string& path) : m_block(kBlockBytes, 0x5A) {
    OpenRequest request;
    request.path = path;
    request.create = true;
    if (const int osError = systemEnv().openFile(request, m_file); osError != 0)
        throw std::runtime_error("cannot open " + path + ": errno " + std::to_string(osError));
}

void BareFlushFile::writeAndFlush(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (m_file->write(0, m_block) != 0 || m_file->flush() != 0)
            throw std::runtime_error("bare write or flush failed");
    }
}

}  // namespace vtx::bench
