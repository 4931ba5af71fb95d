// The bytes of one page: page header, child references, packed records, run-length
// compression and filler.
//
//   offset  width  field
//        0  u32    own offset: page number * 256 + 512
//        4  u16    stored size: meaningful bytes of the image
//        6  u16    unpacked size: header + child references + packed records
//        8  u16    expanded size: the page's fill measure
//       10  u16    record count
//       12  u8     level: 0 leaf, n index
//       13  u32[]  child page numbers (index pages only), one per record
//        .  ...    packed records, compressed exactly when stored < unpacked
//        .  B0h    filler up to the size class * 256
//
// Packed record: flag byte (bit 7: u16 record length follows; bit 6: u16 key length
// follows; bits 0-5: bytes shared with the previous record), the lengths, then the
// record's bytes from the shared prefix on.
//
// Compressed record area: blocks of <count L> <L literal bytes> <count R>, the last
// literal byte repeated R more times; counts are base-128, low group first. Decoding stops
// as soon as the expected length is produced.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/page_records.h"
#include "storage/record.h"

namespace vtx {

inline constexpr std::size_t kPageHeaderSize = 13;
inline constexpr std::size_t kUnitSize = 256;  // pages are sized in units
inline constexpr int kMaxSizeClass = 59;
inline constexpr std::size_t kMaxPageSize = kMaxSizeClass * kUnitSize;  // 15,104
inline constexpr std::uint8_t kFiller = 0xB0;

using Bytes = std::vector<std::uint8_t>;

// Fill measure of a page holding these records: 13, plus 4 per record on an index page,
// plus record length + 5 per record.
std::uint32_t fillMeasure(const std::vector<Record>& records, std::uint8_t level);
std::uint32_t pageFillMeasure(const PageRecords& records, std::uint8_t level);
// The same for a page's records (a template, so that a braced list still means the above).
template <std::same_as<PageRecords> Records>
std::uint32_t fillMeasure(const Records& records, std::uint8_t level) {
    return pageFillMeasure(records, level);
}

// Packs records in key order with shared prefixes.
Bytes packRecords(const std::vector<Record>& records);

// Unpacks count records from packed bytes. Returns false unless the records end exactly
// at the end of packed.
bool unpackRecords(std::span<const std::uint8_t> packed, std::size_t count,
                   std::vector<Record>& records);

// Run-length compression of a record area. compressRecordArea returns false (and leaves
// out alone) when the area holds no run of four or more equal bytes.
bool compressRecordArea(std::span<const std::uint8_t> area, Bytes& out);
// Expands exactly expectedLength bytes; false when the input ends first or is malformed.
bool expandRecordArea(std::span<const std::uint8_t> compressed, std::size_t expectedLength,
                      Bytes& out);

// Builds the image of a page: header (without own offset), space for child references,
// packed records, compressed when that saves a unit, filled with B0h to a whole number of
// units. Raises internal errors 1659 and 1678.
Bytes buildPageImage(const std::vector<Record>& records, std::uint8_t level, std::uint32_t fill);
Bytes buildPageImage(const PageRecords& records, std::uint8_t level, std::uint32_t fill);

// Fills in the own offset and, on index pages, the child page numbers, just before the
// image is written.
void stampPageImage(Bytes& image, std::int32_t pageNumber, const std::vector<Record>& records);
void stampPageImage(Bytes& image, std::int32_t pageNumber, const PageRecords& records);

// Size class of a built image.
inline int sizeClassOf(const Bytes& image) {
    return static_cast<int>(image.size() / kUnitSize);
}

struct PageHeader {
    std::uint32_t ownOffset = 0;
    std::uint16_t storedSize = 0;
    std::uint16_t unpackedSize = 0;
    std::uint16_t expandedSize = 0;
    std::uint16_t recordCount = 0;
    std::uint8_t level = 0;
};

PageHeader readPageHeader(std::span<const std::uint8_t> image);

struct ParsedPage {
    PageHeader header;
    std::vector<Record> records;  // with child numbers on index pages
};

// Reads a whole page image of `image.size()` bytes. Returns 0, or the internal error
// number of the defect (1477: stored size does not fill the bytes read; 1602: records do
// not end at the unpacked size, or the image is malformed) with a message in `why`.
// Never reads outside `image`, whatever its contents.
int parsePageImage(std::span<const std::uint8_t> image, ParsedPage& page, std::string* why);
// The same into the records of a cached page.
int parsePageImage(std::span<const std::uint8_t> image, PageHeader& header, PageRecords& records,
                   std::string* why);

}  // namespace vtx
