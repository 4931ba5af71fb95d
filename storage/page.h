// A page of the record tree as it is held in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/page_image.h"
#include "storage/page_records.h"

namespace vtx {

class Cursor;

// The split rule: a page is split when its fill exceeds 15,094, or exceeds 4,096 while it
// holds more than 20 records. The file checker holds pages on disk to the same rule.
inline constexpr std::uint32_t kSplitFill = 15094;
inline constexpr std::uint32_t kSplitBusyFill = 4096;
inline constexpr std::size_t kSplitBusyCount = 20;

inline bool dueForSplit(std::uint32_t fill, std::size_t recordCount) {
    return fill > kSplitFill || (fill > kSplitBusyFill && recordCount > kSplitBusyCount);
}

struct Page {
    std::int32_t number = 0;  // negative: temporary, never placed in the file yet
    std::uint8_t level = 0;   // 0 leaf, n index page n levels above the leaves
    PageRecords records;
    std::uint32_t fill = 0;  // expanded size: kept equal to fillMeasure(records, level)
    bool changed = false;
    bool kept = false;  // dropped from the cache but kept for fetching again
    Bytes image;        // built at commit, kept until the page reaches the disk

    // Use statistics for the cache's trimming rule.
    std::uint64_t firstUse = 0;
    std::uint64_t lastUse = 0;
    std::uint64_t useCount = 0;

    std::vector<Cursor*> cursors;  // cursors attached to records of this page

    // Links of the page cache's lists.
    Page* listPrev = nullptr;
    Page* listNext = nullptr;

    bool isLeaf() const { return level == 0; }
};

}  // namespace vtx
