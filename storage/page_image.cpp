// The bytes of one page: builds the image of a page from its records and reads one back.
//
// Invariants:
//  1. A built image is a whole number of 256-byte units, at most 15,104 bytes, and its
//     stored size rounded up to a unit is exactly its length.
//  2. The record area is compressed exactly when stored size < unpacked size, and only
//     when compression saves at least one unit.
//  3. The unpacked size never exceeds the fill measure written as expanded size.
//  4. Reading trusts no length or count in the image: it never touches a byte outside the
//     image, allocates at most the unpacked size for an expanded area, and reports every
//     defect as 1477 or 1602 with a message.
//
//   bytes                    content
//   [0, 13)                  header: own offset, stored, unpacked, expanded, count, level
//   [13, 13 + 4n)            child page numbers, index pages only
//   [header part, stored)    record area: packed records, maybe run-length compressed
//   [stored, class * 256)    filler B0h
#include "storage/page_image.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "storage/byte_order.h"
#include "storage/file_header.h"
#include "storage/internal_check.h"

namespace vtx {

namespace {

constexpr std::uint8_t kHasRecordLength = 0x80;
constexpr std::uint8_t kHasKeyLength = 0x40;
constexpr std::uint8_t kSharedMask = 0x3F;
constexpr std::size_t kMaxShared = 63;
constexpr std::size_t kMinRun = 4;       // shorter runs of equal bytes stay literal
constexpr int kMaxCountGroups = 5;       // 35 bits, far beyond any page
constexpr std::size_t kMaxU16 = 0xFFFF;  // every size field of the header is a u16
constexpr std::size_t kChildRefSize = 4;

std::size_t roundUpToUnit(std::size_t n) {
    return (n + kUnitSize - 1) / kUnitSize * kUnitSize;
}

std::size_t headerPartSize(std::size_t recordCount, std::uint8_t level) {
    return kPageHeaderSize + (level > 0 ? kChildRefSize * recordCount : 0);
}

void appendU16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Base 128, low group first, bit 7 on every byte but the last.
void appendCount(Bytes& out, std::size_t count) {
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>((count & 0x7F) | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
}

void appendBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A cursor over untrusted bytes: every read checks what is left and fails rather than
// reading past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_position; }

    bool byte(std::uint8_t& value) {
        if (m_position == m_bytes.size()) return false;
        value = m_bytes[m_position++];
        return true;
    }

    bool u16(std::uint16_t& value) {
        if (m_bytes.size() - m_position < 2) return false;
        value = getU16(&m_bytes[m_position]);
        m_position += 2;
        return true;
    }

    bool count(std::uint64_t& value) {
        value = 0;
        for (int group = 0; group < kMaxCountGroups; ++group) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }

    bool take(std::uint64_t length, std::span<const std::uint8_t>& bytes) {
        if (m_bytes.size() - m_position < length) return false;
        bytes = m_bytes.subspan(m_position, static_cast<std::size_t>(length));
        m_position += bytes.size();
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

std::size_t sharedPrefix(std::string_view a, std::string_view b) {
    const std::size_t limit = std::min({kMaxShared, a.size(), b.size()});
    std::size_t n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// Unpacks count records from the front of packed. Returns the number of bytes they took,
// or nothing with the defect described in problem; byte offsets in the description are
// counted from base, the position of packed in the page.
std::optional<std::size_t> unpackFront(std::span<const std::uint8_t> packed, std::size_t count,
                                       std::size_t base, PageRecords& records, std::string* problem,
                                       std::size_t expectedBytes = 0) {
    records = PageRecords();
    // Each record takes at least its flag; shared prefixes may make the bytes grow, up to
    // what the page's fill measure says the records hold.
    records.reserve(std::min(count, packed.size()), std::max(packed.size(), expectedBytes));
    Reader in(packed);
    std::size_t start = 0;
    const auto fail = [&](const std::string& what) -> std::optional<std::size_t> {
        if (problem) {
            *problem = "record " + std::to_string(records.size() + 1) + " of " +
                       std::to_string(count) + " at byte " + std::to_string(base + start) + " " +
                       what;
        }
        return std::nullopt;
    };
    const auto pastEnd = [&] {
        return fail("runs past the end of the records at byte " +
                    std::to_string(base + packed.size()));
    };

    std::size_t length = 0;
    std::size_t keyLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
        start = in.position();
        const bool first = records.empty();
        std::uint8_t flag = 0;
        if (!in.byte(flag)) return pastEnd();
        const std::uint8_t bothLengths = kHasRecordLength | kHasKeyLength;
        if (first && (flag & bothLengths) != bothLengths) {
            return fail("does not give its lengths");
        }
        std::uint16_t value = 0;
        if (flag & kHasRecordLength) {
            if (!in.u16(value)) return pastEnd();
            length = value;
        }
        if (flag & kHasKeyLength) {
            if (!in.u16(value)) return pastEnd();
            keyLength = value;
        }
        const std::size_t shared = flag & kSharedMask;
        const std::size_t previousLength = first ? 0 : records.back().bytes.size();
        if (shared > previousLength) {
            return fail("shares " + std::to_string(shared) + " bytes with a record of " +
                        std::to_string(previousLength));
        }
        if (shared > length) {
            return fail("shares " + std::to_string(shared) + " bytes but is " +
                        std::to_string(length) + " long");
        }
        if (keyLength > length) {
            return fail("has key length " + std::to_string(keyLength) + " beyond its length " +
                        std::to_string(length));
        }
        std::span<const std::uint8_t> rest;
        if (!in.take(length - shared, rest)) return pastEnd();
        records.appendSharing(
            shared, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()),
            static_cast<std::uint16_t>(keyLength));
    }
    return in.position();
}

std::vector<Record> copiesOf(const PageRecords& records) {
    std::vector<Record> copies;
    copies.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& copy = copies.emplace_back(Record::copyOf(records[i]));
        copy.child = records[i].child;
    }
    return copies;
}

// The same work for a page's records and for a plain list of them.
template <typename Records>
std::uint32_t fillOf(const Records& records, std::uint8_t level) {
    std::size_t fill = headerPartSize(records.size(), level);
    for (std::size_t i = 0; i < records.size(); ++i)
        fill += records[i].bytes.size() + 5;
    return static_cast<std::uint32_t>(fill);
}

template <typename Records>
Bytes pack(const Records& records) {
    Bytes out;
    out.reserve(fillOf(records, 0));  // never more than the records plus 5 each
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        const std::string_view bytes = record.bytes;
        // Lengths are u16 fields; the tree keeps records far shorter.
        assert(bytes.size() <= kMaxU16 && record.keyLength <= bytes.size());
        std::uint8_t flag = kHasRecordLength | kHasKeyLength;
        std::size_t shared = 0;
        if (i > 0) {
            const auto& previous = records[i - 1];
            flag = 0;
            if (bytes.size() != previous.bytes.size()) flag |= kHasRecordLength;
            if (record.keyLength != previous.keyLength) flag |= kHasKeyLength;
            shared = sharedPrefix(bytes, previous.bytes);
        }
        out.push_back(static_cast<std::uint8_t>(flag | shared));
        if (flag & kHasRecordLength) appendU16(out, bytes.size());
        if (flag & kHasKeyLength) appendU16(out, record.keyLength);
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(shared), bytes.end());
    }
    return out;
}

}  // namespace

std::uint32_t fillMeasure(const std::vector<Record>& records, std::uint8_t level) {
    return fillOf(records, level);
}

std::uint32_t pageFillMeasure(const PageRecords& records, std::uint8_t level) {
    return fillOf(records, level);
}

Bytes packRecords(const std::vector<Record>& records) {
    return pack(records);
}

bool unpackRecords(std::span<const std::uint8_t> packed, std::size_t count,
                   std::vector<Record>& records) {
    PageRecords unpacked;
    const auto end = unpackFront(packed, count, 0, unpacked, nullptr);
    if (!end || *end != packed.size()) return false;
    records = copiesOf(unpacked);
    return true;
}

bool compressRecordArea(std::span<const std::uint8_t> area, Bytes& out) {
    Bytes compressed;
    compressed.reserve(area.size() + area.size() / 64 + 8);
    std::size_t literalStart = 0;  // just after the previous run
    // i is always the first byte of a run of equal bytes. When the bytes at i + 2 and
    // i + 3 differ, no run of kMinRun starts at i, i + 1 or i + 2, and a run starts at
    // i + 3: the scan jumps there.
    static_assert(kMinRun == 4);
    for (std::size_t i = 0; i < area.size();) {
        if (i + 3 < area.size() && area[i + 2] != area[i + 3]) {
            i += 3;
            continue;
        }
        std::size_t run = 1;
        while (i + run < area.size() && area[i + run] == area[i])
            ++run;
        if (run >= kMinRun) {
            appendCount(compressed, i + 1 - literalStart);
            appendBytes(compressed, area.subspan(literalStart, i + 1 - literalStart));
            appendCount(compressed, run - 1);
            literalStart = i + run;
        }
        i += run;
    }
    if (literalStart == 0) return false;  // still 0 only when the area holds no run
    appendCount(compressed, area.size() - literalStart);
    appendBytes(compressed, area.subspan(literalStart));
    out = std::move(compressed);
    return true;
}

bool expandRecordArea(std::span<const std::uint8_t> compressed, std::size_t expectedLength,
                      Bytes& out) {
    out.clear();
    out.reserve(expectedLength);  // no count below may make the area grow beyond this
    const auto malformed = [&out] {
        out.clear();
        return false;
    };
    Reader in(compressed);
    while (out.size() < expectedLength) {
        std::uint64_t literals = 0;
        std::span<const std::uint8_t> bytes;
        if (!in.count(literals) || literals > expectedLength - out.size() ||
            !in.take(literals, bytes)) {
            return malformed();
        }
        appendBytes(out, bytes);
        if (out.size() == expectedLength) break;

        std::uint64_t repeats = 0;
        if (!in.count(repeats) || repeats > expectedLength - out.size()) return malformed();
        if (repeats == 0) continue;
        if (out.empty()) return malformed();  // nothing to repeat yet
        const std::uint8_t last = out.back();
        out.insert(out.end(), static_cast<std::size_t>(repeats), last);
    }
    return true;
}

namespace {

template <typename Records>
Bytes buildImage(const Records& records, std::uint8_t level, std::uint32_t fill) {
    const std::size_t headerPart = headerPartSize(records.size(), level);
    const Bytes packed = pack(records);
    const std::size_t unpackedSize = headerPart + packed.size();
    check(unpackedSize <= fill, internal::kImageExceedsFill);

    // Compression is worth it only when it saves a whole unit on disk.
    Bytes compressed;
    const bool useCompressed =
        compressRecordArea(packed, compressed) &&
        roundUpToUnit(headerPart + compressed.size()) < roundUpToUnit(unpackedSize);
    const Bytes& area = useCompressed ? compressed : packed;
    const std::size_t storedSize = headerPart + area.size();
    const std::size_t imageSize = roundUpToUnit(storedSize);
    // A compressed image may fit in a page while its unpacked size does not fit the field.
    check(imageSize <= kMaxPageSize && unpackedSize <= kMaxU16, internal::kImageTooLarge);
    // The tree's fill measure of any page it can hold fits the expanded size field.
    assert(fill <= kMaxU16);

    Bytes image(imageSize, kFiller);
    putU32(&image[0], 0);  // own offset: stamped when the page's final number is known
    // The sizes were checked above, and the count fits as well: every record packs to at
    // least one byte of the unpacked size.
    assert(records.size() <= packed.size());
    putU16(&image[4], static_cast<std::uint32_t>(storedSize));
    putU16(&image[6], static_cast<std::uint32_t>(unpackedSize));
    putU16(&image[8], fill);
    putU16(&image[10], static_cast<std::uint32_t>(records.size()));
    image[12] = level;
    std::fill(image.begin() + kPageHeaderSize, image.begin() + headerPart, 0);
    std::copy(area.begin(), area.end(), image.begin() + headerPart);
    return image;
}

template <typename Records>
void stampImage(Bytes& image, std::int32_t pageNumber, const Records& records) {
    // Temporary (negative) page numbers never reach the disk.
    assert(pageNumber >= 0);
    const PageHeader header = readPageHeader(image);
    assert(header.recordCount == records.size());
    putU32(&image[0], static_cast<std::uint32_t>(pageOffset(pageNumber)));
    if (header.level == 0) return;
    for (std::size_t i = 0; i < records.size(); ++i) {
        putU32(&image[kPageHeaderSize + kChildRefSize * i],
               static_cast<std::uint32_t>(records[i].child));
    }
}

}  // namespace

Bytes buildPageImage(const std::vector<Record>& records, std::uint8_t level, std::uint32_t fill) {
    return buildImage(records, level, fill);
}

Bytes buildPageImage(const PageRecords& records, std::uint8_t level, std::uint32_t fill) {
    return buildImage(records, level, fill);
}

void stampPageImage(Bytes& image, std::int32_t pageNumber, const std::vector<Record>& records) {
    stampImage(image, pageNumber, records);
}

void stampPageImage(Bytes& image, std::int32_t pageNumber, const PageRecords& records) {
    stampImage(image, pageNumber, records);
}

PageHeader readPageHeader(std::span<const std::uint8_t> image) {
    PageHeader header;
    if (image.size() < kPageHeaderSize) return header;
    header.ownOffset = getU32(&image[0]);
    header.storedSize = getU16(&image[4]);
    header.unpackedSize = getU16(&image[6]);
    header.expandedSize = getU16(&image[8]);
    header.recordCount = getU16(&image[10]);
    header.level = image[12];
    return header;
}

int parsePageImage(std::span<const std::uint8_t> image, ParsedPage& page, std::string* why) {
    page = ParsedPage{};
    PageRecords records;
    const int defect = parsePageImage(image, page.header, records, why);
    if (defect == 0) page.records = copiesOf(records);
    return defect;
}

int parsePageImage(std::span<const std::uint8_t> image, PageHeader& pageHeader,
                   PageRecords& records, std::string* why) {
    pageHeader = PageHeader{};
    const auto defect = [why](int number, const std::string& what) {
        if (why) *why = what;
        return number;
    };
    using std::to_string;
    if (image.size() < kPageHeaderSize) {
        return defect(internal::kStoredSizeMismatch,
                      to_string(image.size()) + " bytes read cannot hold a page header");
    }
    pageHeader = readPageHeader(image);
    const PageHeader& header = pageHeader;
    const std::size_t stored = header.storedSize;
    const std::size_t unpacked = header.unpackedSize;
    if (roundUpToUnit(stored) != image.size()) {
        return defect(internal::kStoredSizeMismatch, "stored size " + to_string(stored) +
                                                         " does not fill " +
                                                         to_string(image.size()) + " bytes read");
    }

    const std::size_t headerPart = headerPartSize(header.recordCount, header.level);
    if (unpacked < headerPart) {
        return defect(internal::kRecordsMismatch, "unpacked size " + to_string(unpacked) +
                                                      " is smaller than the header part of " +
                                                      to_string(headerPart) + " bytes");
    }
    if (stored < headerPart) {
        return defect(internal::kRecordsMismatch, "stored size " + to_string(stored) +
                                                      " is smaller than the header part of " +
                                                      to_string(headerPart) + " bytes");
    }
    if (stored > unpacked) {
        return defect(
            internal::kRecordsMismatch,
            "stored size " + to_string(stored) + " exceeds unpacked size " + to_string(unpacked));
    }

    std::span<const std::uint8_t> area = image.subspan(headerPart, stored - headerPart);
    thread_local Bytes expanded;  // kept between calls: pages are read one at a time
    if (stored < unpacked) {
        if (!expandRecordArea(area, unpacked - headerPart, expanded)) {
            return defect(internal::kRecordsMismatch, "compressed record area does not expand to " +
                                                          to_string(unpacked - headerPart) +
                                                          " bytes");
        }
        area = expanded;
    }

    std::string problem;
    // The fill measure counts each record's bytes plus 5, and the header part: an upper
    // bound on the unpacked records' bytes that a u16 keeps small.
    const std::size_t recordBytes =
        header.expandedSize > headerPart ? header.expandedSize - headerPart : 0;
    const auto end =
        unpackFront(area, header.recordCount, headerPart, records, &problem, recordBytes);
    if (!end) return defect(internal::kRecordsMismatch, problem);
    if (headerPart + *end != unpacked) {
        return defect(internal::kRecordsMismatch, "records end at byte " +
                                                      to_string(headerPart + *end) +
                                                      ", unpacked size is " + to_string(unpacked));
    }
    if (header.level > 0) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            records.setChild(
                i, static_cast<std::int32_t>(getU32(&image[kPageHeaderSize + kChildRefSize * i])));
        }
    }
    return 0;
}

}  // namespace vtx
