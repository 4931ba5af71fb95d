// The shadow area of an unfinished commit, as the header at offset 0 announces it.
//
//   committed end                                                   shadow end
//   | page copy | page copy | ... | header copy (512 bytes, own offset 0) |
//
// Each page copy starts with its page header: own offset (where the page belongs) and
// stored size (its length rounded up to 256 is the copy's length). The header copy is the
// new header and names the same committed end and shadow end as the header at offset 0.
//
// Only the committed end and the shadow end ever differ between two successive headers
// written at offset 0 by one commit, and a torn write of the header can therefore only
// garble those two numbers. An area that is not whole by the rules above was never
// announced by a finished phase 1 (or was closed already by phase 2): the header at
// offset 0, with its shadow area closed, is then the state of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/file_header.h"

namespace vtx {

struct ShadowCopy {
    std::uint32_t ownOffset;
    std::uint32_t shadowOffset;
    std::uint32_t length;
};

struct ShadowArea {
    std::vector<ShadowCopy> copies;  // in the order they were written
    FileHeader header;               // the header copy: the new state
};

// Reads up to buffer.size() bytes at offset and returns how many there were.
using BlockReader = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t>)>;

// Reads the shadow area that the header at offset 0 announces. Returns nothing, with the
// reason in `why`, unless the area is whole.
std::optional<ShadowArea> readShadowArea(const FileHeader& announcing, std::uint64_t fileLength,
                                         const BlockReader& read, std::string* why);

}  // namespace vtx
