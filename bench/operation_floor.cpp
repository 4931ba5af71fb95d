// The header lock's reader slot and the header read, as Store and HeaderLock make them.
#include "bench/operation_floor.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "storage/ciphered_file.h"
#include "storage/file_header.h"
#include "storage/lock_region.h"
#include "vtx/env.h"

namespace vtx::bench {

OperationFloor::OperationFloor(const std::string& path, std::string_view ownerPassword) {
    OpenRequest request;
    request.path = path;
    std::unique_ptr<FileIo> file;
    if (const int osError = systemEnv().openFile(request, file); osError != 0)
        throw std::runtime_error("cannot open " + path + ": errno " + std::to_string(osError));
    m_file = withOwnerPassword(std::move(file), ownerPassword);
}

void OperationFloor::run(std::size_t count) {
    std::array<std::uint8_t, kHeaderSize> header{};
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t got = 0;
        if (m_file->lock(kLockRegionBase + 1, 1) != 0 || m_file->read(0, header, got) != 0 ||
            got != header.size() || m_file->unlock(kLockRegionBase + 1, 1) != 0)
            throw std::runtime_error("header lock or read failed");
    }
}

}  // namespace vtx::bench
