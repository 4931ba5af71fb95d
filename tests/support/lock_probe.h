// Looks at the lock region of a real data file from a descriptor of its own, as another
// program would: whether a range of it is held by anyone else right now.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "storage/lock_region.h"
#include "vtx/file_io.h"

namespace vtx::test {

inline bool lockedByOthers(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    std::unique_ptr<FileIo> probe;
    if (openPosixFile({.path = path}, probe) != 0) return false;
    return probe->lock(offset, length) != 0;  // the probe's own lock goes with it
}

inline bool headerLockedByOthers(const std::string& path) {
    return lockedByOthers(path, kLockRegionBase, kHeaderLockLength);
}

}  // namespace vtx::test
