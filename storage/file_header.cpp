// Encoding of the file header and the page-number arithmetic of the bands.
#include "storage/file_header.h"

#include <cstring>

#include "storage/byte_order.h"

namespace vtx {

namespace {
// Converts the file header between its 512 stored bytes and a FileHeader, and checks and answers
// questions about the page bands. defects judges raw bytes, decode takes them over without
// judging, and layoutDefects tests the decoded numbers; endOfData and classOfPage rely on bands
// that keep those rules.
constexpr char kSignature[4] = {'v', 'O', 'r', 'T'};
constexpr std::size_t kBandStartOffset = 32;
constexpr std::size_t kBandEndOffset = 272;
}  // namespace

FileHeader FileHeader::fresh() {
    FileHeader h;
    h.signed_ = true;
    return h;
}

void FileHeader::encode(std::span<std::uint8_t, kHeaderSize> out) const {
    // Zeroes the reserved bytes, and the signature's place when signed_ is false.
    std::memset(out.data(), 0, out.size());
    std::uint8_t* p = out.data();
    putU32(p + 0, 0);
    putU16(p + 4, kHeaderSize);
    putU32(p + 6, committedEnd);
    putU32(p + 10, shadowEnd);
    if (signed_) std::memcpy(p + 14, kSignature, 4);
    // Copied byte for byte, because the counter is held in memory in its stored order.
    std::memcpy(p + 20, issueCounter.data(), 4);
    putU32(p + 24, changeCount);
    putU32(p + 28, static_cast<std::uint32_t>(root));
    for (int c = 0; c < kClassCount; ++c) {
        putU32(p + kBandStartOffset + 4 * c, bandStart[c]);
        putU32(p + kBandEndOffset + 4 * c, bandEnd[c]);
    }
}

FileHeader FileHeader::decode(std::span<const std::uint8_t, kHeaderSize> in) {
    const std::uint8_t* p = in.data();
    FileHeader h;
    h.committedEnd = getU32(p + 6);
    h.shadowEnd = getU32(p + 10);
    h.signed_ = std::memcmp(p + 14, kSignature, 4) == 0;
    std::memcpy(h.issueCounter.data(), p + 20, 4);
    h.changeCount = getU32(p + 24);
    h.root = static_cast<std::int32_t>(getU32(p + 28));
    for (int c = 0; c < kClassCount; ++c) {
        h.bandStart[c] = getU32(p + kBandStartOffset + 4 * c);
        h.bandEnd[c] = getU32(p + kBandEndOffset + 4 * c);
    }
    return h;
}

std::string FileHeader::defects(std::span<const std::uint8_t, kHeaderSize> in) {
    const std::uint8_t* p = in.data();
    if (std::memcmp(p + 14, kSignature, 4) != 0) return "signature is not \"vOrT\"";
    if (getU32(p) != 0) return "own offset is " + std::to_string(getU32(p)) + ", not 0";
    if (getU16(p + 4) != kHeaderSize)
        return "header size is " + std::to_string(getU16(p + 4)) + ", not 512";
    return "";
}

std::string FileHeader::layoutDefects() const {
    // Page offsets are 32-bit: no band may reach past them.
    constexpr std::uint32_t kLastPageNumber = (0xFFFFFFFFu - kHeaderSize) / 256;
    if (bandStart[0] != 0 || bandEnd[0] != 0) return "band entry 0 is not 0";
    for (int c = 1; c < kClassCount; ++c) {
        const auto band = [c] { return "band " + std::to_string(c); };
        if (bandStart[c] > bandEnd[c]) return band() + " ends before it starts";
        // The subtraction cannot wrap, since the order of start and end was tested just above.
        if ((bandEnd[c] - bandStart[c]) % c != 0)
            return band() + " is not a whole number of pages long";
        // An end of 16777213 gives byte 4294967040, which still fits; one more gives 4294967296,
        // which would wrap to 0 in endOfData.
        if (bandEnd[c] > kLastPageNumber) return band() + " reaches past 32-bit offsets";
        // Empty bands are tested too: after a band ending at 10, an empty one must have its start
        // and end at 10 or more, not at 0. Comparing neighbours is enough to order them all.
        if (c > 1 && bandStart[c] < bandEnd[c - 1])
            return band() + " starts inside band " + std::to_string(c - 1);
    }
    if (committedEnd > shadowEnd) return "committed end lies past shadow end";
    if (unfinishedCommit() && (committedEnd % 256 != 0 || shadowEnd % 256 != 0))
        return "shadow area is not aligned to 256 bytes";
    return "";
}

std::uint32_t FileHeader::endOfData() const {
    for (int c = kClassCount - 1; c >= 1; --c) {
        // The highest band in use ends last because bands ascend. An end of 10 gives 10 * 256 +
        // 512 = 3072.
        if (bandEnd[c] != bandStart[c]) return bandEnd[c] * 256 + kHeaderSize;
    }
    return kHeaderSize;
}

// Tells the band, not whether a page starts at n: if band 4 runs from 8 to 16, 13 gives 4 though
// its pages start at 8 and 12.
int FileHeader::classOfPage(std::int32_t n) const {
    if (n < 0) return 0;
    const auto u = static_cast<std::uint32_t>(n);
    for (int c = 1; c < kClassCount; ++c) {
        if (u >= bandStart[c] && u < bandEnd[c]) return c;
    }
    return 0;
}

}  // namespace vtx
