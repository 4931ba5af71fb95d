// A read-only walk over a whole data file that checks every rule of the layout and of the
// record tree, and gathers the figures that `vtxtool stat` prints.
//
// The walk sees the file as a reader would: when the header announces an unfinished
// commit whose shadow area is whole, pages are read from their copies in the shadow area
// and the header copy found there is the header that counts. It never writes, never trusts a count
// or an offset before checking it against the file, and always ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/file_header.h"
#include "vtx/file_io.h"

namespace vtx {

struct FileReport {
    // One line per defect found, precise enough to locate it ("page 12 (class 3, offset
    // 3584): key order broken between records 4 and 5"). Empty when the file is valid.
    std::vector<std::string> problems;

    std::uint64_t fileLength = 0;
    bool empty = false;             // a zero-length file: a valid new data file
    FileHeader header;              // the header that counts (the copy, while unfinished)
    bool unfinishedCommit = false;  // the header at offset 0 announces a whole shadow area
    std::string abandonedShadow;    // why an announced shadow area is not whole, if so
    std::array<std::uint32_t, kClassCount> pagesPerClass{};
    std::uint32_t leafPages = 0;
    std::uint32_t indexPages = 0;
    int depth = 0;                  // levels: 1 for a root leaf
    std::uint64_t records = 0;      // leaf records, the empty-key record not counted
    std::uint64_t recordBytes = 0;  // sum of key + data lengths of those records
    std::uint64_t pageBytes = 0;    // sum of page sizes on disk

    bool valid() const { return problems.empty(); }
};

FileReport verifyFile(FileIo& file);

}  // namespace vtx
