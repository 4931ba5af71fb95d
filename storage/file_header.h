// The 512-byte file header and the page numbering it defines.
//
//   offset  width     field
//        0  u32       own offset: always 0
//        4  u16       header size: always 512
//        6  u32       committed end: where the shadow area of a commit begins
//       10  u32       shadow end: where it ends; equal to committed end when no commit is
//                     unfinished
//       14  4 bytes   signature "vOrT"
//       18  u16       reserved, 0
//       20  4 bytes   issue counter, big-endian: the last table or record number handed out
//       24  u32       change count: incremented by every commit
//       28  i32       root page number of the record tree
//       32  60 x u32  band start, by size class (entry 0 unused, always 0)
//      272  60 x u32  band end, by size class (entry 0 unused, always 0)
//
// Page number n lives at byte n * 256 + 512 and occupies sizeClass * 256 bytes. Band c
// holds the pages of class c at bandStart[c], bandStart[c] + c, ... up to bandEnd[c];
// bands lie in increasing order of class, possibly with gaps between them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vtx {

inline constexpr std::size_t kHeaderSize = 512;
inline constexpr int kClassCount = 60;  // classes 1..59; entry 0 unused

struct FileHeader {
    std::uint32_t committedEnd = 0;
    std::uint32_t shadowEnd = 0;
    bool signed_ = false;  // the signature "vOrT" is present
    std::array<std::uint8_t, 4> issueCounter{};
    std::uint32_t changeCount = 0;
    std::int32_t root = 0;
    std::array<std::uint32_t, kClassCount> bandStart{};
    std::array<std::uint32_t, kClassCount> bandEnd{};

    // A header with only the signature: the state of a new, empty file.
    static FileHeader fresh();

    void encode(std::span<std::uint8_t, kHeaderSize> out) const;
    // Decodes every field; the caller decides what a missing signature means.
    static FileHeader decode(std::span<const std::uint8_t, kHeaderSize> in);
    // Describes what makes raw header bytes unusable, or returns "" when they are sound
    // (own offset, header size, signature).
    static std::string defects(std::span<const std::uint8_t, kHeaderSize> in);

    // Describes the first way in which the bands or the shadow bounds break the layout
    // rules, or returns "" when they keep them.
    std::string layoutDefects() const;

    bool unfinishedCommit() const { return committedEnd != shadowEnd; }

    // Byte offset just past the last page: bandEnd of the highest non-empty band.
    std::uint32_t endOfData() const;

    // Size class whose band holds page number n, or 0 when no band does.
    int classOfPage(std::int32_t n) const;

    std::uint32_t pagesIn(int sizeClass) const {
        return (bandEnd[sizeClass] - bandStart[sizeClass]) / sizeClass;
    }
};

inline std::uint64_t pageOffset(std::int32_t n) {
    return static_cast<std::uint64_t>(n) * 256 + kHeaderSize;
}

}  // namespace vtx
