// The file checker: reads the header, the shadow area of an unfinished commit and every
// page of the record tree, and reports each broken rule with its place in the file.
//
// The walk, in order:
//   1. the header at offset 0: length, signature, band bounds;
//   2. while the header announces a shadow area that is whole, the header copy there is
//      the header that counts, and pages whose own offset was copied are read from their
//      copy; an area that is not whole leaves the header at offset 0 counting, with its
//      shadow area closed, as the store reads it;
//   3. the record tree from the root, depth first in key order;
//   4. the bands: every slot holds a page the tree reached.
//
// Bounds that keep it safe on any bytes:
//   - nothing is read before its length is checked; a page is read with its class size;
//   - a page is walked at most once (a set of the pages reached), and only when its level
//     is below its parent's, so the recursion is at most 256 deep and always ends;
//   - a page the store would refuse to load (short, malformed, misnumbered, empty, or with
//     a wrong fill measure) is reported and its subtree skipped, so every page kept on the
//     walk's stack holds at most 65,535 bytes of records.
#include "storage/verify.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "storage/page.h"
#include "storage/page_image.h"
#include "storage/record.h"
#include "storage/shadow_area.h"

namespace vtx {

namespace {

using std::to_string;

constexpr std::size_t kMaxProblems = 100;
constexpr std::size_t kShownKeyBytes = 24;

std::string hexByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

std::string describeKey(std::string_view key) {
    if (key.empty()) return "the empty key";
    std::string text = "key 0x";
    for (const char c : key.substr(0, kShownKeyBytes))
        text += hexByte(static_cast<std::uint8_t>(c));
    if (key.size() > kShownKeyBytes) text += "... (" + to_string(key.size()) + " bytes)";
    return text;
}

// Reads exactly buffer.size() bytes, or describes why it could not.
std::string readExactly(FileIo& file, std::uint64_t offset, std::span<std::uint8_t> buffer) {
    std::size_t got = 0;
    if (const int error = file.read(offset, buffer, got); error != 0) {
        return "cannot read " + to_string(buffer.size()) + " bytes at offset " + to_string(offset) +
               ": " + std::generic_category().message(error);
    }
    if (got != buffer.size()) {
        return "only " + to_string(got) + " of " + to_string(buffer.size()) + " bytes at offset " +
               to_string(offset) + " lie within the file";
    }
    return "";
}

// A separator that bounds a subtree from above, and where it lies.
struct Bound {
    std::string_view key;
    std::string from;  // "page 4 record 3"
};

// What a page's parent expects of it.
struct Link {
    std::string from;  // "the header's root" or "page 4 record 2"
    std::optional<int> parentLevel;
    std::optional<std::string_view> separator;  // the child's first key must equal it
    std::optional<Bound> upperBound;            // every key of the subtree lies below it
};

class Verifier {
public:
    Verifier(FileIo& file, FileReport& report) : m_file(file), m_report(report) {}

    void run() {
        if (takeHeader()) {
            walkTree();
            checkBands();
            checkShadowCopies();
        }
        if (m_dropped != 0) {
            m_report.problems.push_back("... and " + to_string(m_dropped) + " more");
        }
    }

private:
    void problem(std::string text) {
        if (m_report.problems.size() < kMaxProblems) {
            m_report.problems.push_back(std::move(text));
        } else {
            ++m_dropped;
        }
    }

    // ---- Header and shadow area --------------------------------------------------

    // Finds the header that counts. False when there is no tree to walk.
    bool takeHeader() {
        if (const int error = m_file.size(m_report.fileLength); error != 0) {
            problem("cannot learn the file length: " + std::generic_category().message(error));
            return false;
        }
        const std::uint64_t length = m_report.fileLength;
        if (length == 0) {
            m_report.empty = true;
            m_report.header = FileHeader::fresh();
            return false;
        }
        std::array<std::uint8_t, kHeaderSize> raw{};
        if (length < kHeaderSize) {
            problem("header: the file holds only " + to_string(length) + " of its 512 bytes");
            return false;
        }
        if (const std::string error = readExactly(m_file, 0, raw); !error.empty()) {
            problem("header: " + error);
            return false;
        }
        if (const std::string defect = FileHeader::defects(raw); !defect.empty()) {
            problem("header: " + defect);
            return false;
        }
        const FileHeader atZero = FileHeader::decode(raw);
        m_report.header = atZero;
        if (atZero.unfinishedCommit()) {
            if (!takeShadowArea(atZero)) return false;
        } else {
            if (const std::string defect = atZero.layoutDefects(); !defect.empty()) {
                problem("header: " + defect);
                return false;
            }
            checkShadowClear("header", atZero);
        }
        m_header = m_report.header;
        if (length < m_header.endOfData()) {
            problem("header: the file of " + to_string(length) +
                    " bytes ends before the end of data " + to_string(m_header.endOfData()));
        }
        return true;
    }

    // The shadow area must lie past every page of the state a header describes.
    void checkShadowClear(const std::string& which, const FileHeader& header) {
        const bool hasPages = header.endOfData() != kHeaderSize;
        if (hasPages && header.committedEnd < header.endOfData()) {
            problem(which + ": committed end " + to_string(header.committedEnd) +
                    " lies below the end of data " + to_string(header.endOfData()));
        }
    }

    // Takes the header that counts while the header at offset 0 announces a shadow area:
    // the header copy of a whole area, or else the header at offset 0 itself, as the store
    // does on opening.
    bool takeShadowArea(const FileHeader& atZero) {
        const auto readAt = [this](std::uint64_t offset, std::span<std::uint8_t> buffer) {
            std::size_t got = 0;
            return m_file.read(offset, buffer, got) == 0 ? got : 0;
        };
        std::string why;
        std::optional<ShadowArea> area = readShadowArea(atZero, m_report.fileLength, readAt, &why);
        FileHeader counts = atZero;
        if (area) {
            m_report.unfinishedCommit = true;
            counts = area->header;
            m_shadowBlocks = std::move(area->copies);
        } else {
            m_report.abandonedShadow = why;
            counts.committedEnd = counts.shadowEnd = counts.endOfData();
        }
        const std::string which = area ? "header copy" : "header";
        if (const std::string defect = counts.layoutDefects(); !defect.empty()) {
            problem(which + ": " + defect);
            return false;
        }
        if (area) checkShadowClear(which, counts);
        for (const ShadowCopy& block : m_shadowBlocks) {
            const auto [earlier, isNew] =
                m_shadowOf.try_emplace(block.ownOffset, block.shadowOffset);
            if (!isNew) {
                problem("shadow block at " + to_string(block.shadowOffset) + " (copy of offset " +
                        to_string(block.ownOffset) + "): offset " + to_string(block.ownOffset) +
                        " was copied before, at " + to_string(earlier->second));
                earlier->second = block.shadowOffset;  // recovery copies in order: the last stays
            }
        }
        m_report.header = counts;
        return true;
    }

    // Every copy must replace a whole page of the state the header copy describes.
    void checkShadowCopies() {
        for (const ShadowCopy& block : m_shadowBlocks) {
            const std::string copyOf = "shadow block at " + to_string(block.shadowOffset) +
                                       " (copy of offset " + to_string(block.ownOffset) + ")";
            const auto number = static_cast<std::int32_t>((block.ownOffset - kHeaderSize) / 256);
            const int sizeClass = m_header.classOfPage(number);
            if (sizeClass == 0) {
                problem(copyOf + ": page " + to_string(number) + " lies in no band");
            } else if (!atSlot(number, sizeClass)) {
                problem(copyOf + ": page " + to_string(number) + " is not at a slot of band " +
                        to_string(sizeClass));
            } else if (block.length != sizeClass * kUnitSize) {
                problem(copyOf + ": " + to_string(block.length) + " bytes long, but band " +
                        to_string(sizeClass) + " holds pages of " +
                        to_string(sizeClass * kUnitSize));
            }
        }
    }

    // ---- Record tree ---------------------------------------------------------------

    void walkTree() {
        if (m_header.changeCount == 0) {
            // A new file: the tree exists only once the first commit wrote it.
            for (int c = 1; c < kClassCount; ++c) {
                if (m_header.pagesIn(c) != 0) {
                    problem("header: change count 0 (a new file), but band " + to_string(c) +
                            " holds " + to_string(m_header.pagesIn(c)) + " pages");
                }
            }
            return;
        }
        walkPage(m_header.root, Link{"the header's root", {}, {}, {}});
    }

    bool atSlot(std::int32_t number, int sizeClass) const {
        return (static_cast<std::uint32_t>(number) - m_header.bandStart[sizeClass]) % sizeClass ==
               0;
    }

    std::string pageLabel(std::int32_t number, int sizeClass, const std::uint32_t* shadowAt) const {
        std::string label = "page " + to_string(number) + " (class " + to_string(sizeClass) +
                            ", offset " + to_string(pageOffset(number));
        if (shadowAt) label += ", shadow copy at " + to_string(*shadowAt);
        return label + ")";
    }

    // Checks the reference to a page and claims it. Returns its class, or 0 when the page
    // is not to be walked.
    int claimPage(std::int32_t number, const Link& link) {
        const int sizeClass = m_header.classOfPage(number);
        const std::string refers = link.from + " refers to page " + to_string(number);
        if (sizeClass == 0) {
            problem(refers + ", which lies in no band");
        } else if (!atSlot(number, sizeClass)) {
            problem(refers + ", which is not at a slot of band " + to_string(sizeClass) +
                    " (slots from page " + to_string(m_header.bandStart[sizeClass]) + " every " +
                    to_string(sizeClass) + ")");
        } else if (!m_reached.insert(number).second) {
            problem(refers + ", which the tree already reached");
        } else {
            ++m_report.pagesPerClass[sizeClass];
            m_report.pageBytes += sizeClass * kUnitSize;
            return sizeClass;
        }
        return 0;
    }

    void walkPage(std::int32_t number, const Link& link) {
        const int sizeClass = claimPage(number, link);
        if (sizeClass == 0) {
            m_skipped = true;
            return;
        }
        const auto shadow = m_shadowOf.find(static_cast<std::uint32_t>(pageOffset(number)));
        const std::uint32_t* shadowAt = shadow == m_shadowOf.end() ? nullptr : &shadow->second;
        const std::string where = pageLabel(number, sizeClass, shadowAt);
        ParsedPage page;
        if (!loadPage(number, sizeClass, shadowAt, where, page) ||
            !checkLevel(where, page.header.level, link)) {
            m_skipped = true;
            return;
        }
        if (!link.parentLevel) m_report.depth = page.header.level + 1;
        checkRecords(where, page, link);
        if (page.header.level == 0) {
            ++m_report.leafPages;
            checkLeaf(number, where, page);
            return;
        }
        ++m_report.indexPages;
        const auto& records = page.records;
        const auto recordOf = [&](std::size_t i) {
            return "page " + to_string(number) + " record " + to_string(i + 1);
        };
        for (std::size_t i = 0; i < records.size(); ++i) {
            const bool last = i + 1 == records.size();
            walkPage(records[i].child,
                     Link{.from = recordOf(i),
                          .parentLevel = page.header.level,
                          .separator = records[i].key(),
                          .upperBound = last ? link.upperBound
                                             : Bound{records[i + 1].key(), recordOf(i + 1)}});
        }
    }

    // Reads and parses a page; false when the store would refuse to load it.
    bool loadPage(std::int32_t number, int sizeClass, const std::uint32_t* shadowAt,
                  const std::string& where, ParsedPage& page) {
        Bytes image(sizeClass * kUnitSize);
        const std::uint64_t readAt = shadowAt ? *shadowAt : pageOffset(number);
        if (const std::string error = readExactly(m_file, readAt, image); !error.empty()) {
            problem(where + ": " + error);
            return false;
        }
        std::string why;
        if (parsePageImage(image, page, &why) != 0) {
            problem(where + ": " + why);
            return false;
        }
        const PageHeader& header = page.header;
        if (header.ownOffset != pageOffset(number)) {
            problem(where + ": own offset is " + to_string(header.ownOffset));
            return false;
        }
        if (page.records.empty()) {
            problem(where + ": holds no record");
            return false;
        }
        const std::uint32_t fill = fillMeasure(page.records, header.level);
        if (header.expandedSize != fill) {
            problem(where + ": expanded size " + to_string(header.expandedSize) +
                    " differs from the fill measure " + to_string(fill) + " of its records");
            return false;
        }
        checkFiller(where, image, header.storedSize);
        if (dueForSplit(fill, page.records.size())) {
            problem(where + ": fill measure " + to_string(fill) + " with " +
                    to_string(page.records.size()) + " records calls for a split");
        }
        return true;
    }

    void checkFiller(const std::string& where, const Bytes& image, std::size_t stored) {
        const auto wrong = std::find_if(image.begin() + static_cast<std::ptrdiff_t>(stored),
                                        image.end(), [](std::uint8_t b) { return b != kFiller; });
        if (wrong == image.end()) return;
        problem(where + ": filler byte at page offset " + to_string(wrong - image.begin()) +
                " is " + hexByte(*wrong) + "h, not B0h");
    }

    // Levels fall by exactly one from parent to child. A page not below its parent is not
    // walked: that is what bounds the recursion.
    bool checkLevel(const std::string& where, int level, const Link& link) {
        if (!link.parentLevel || level == *link.parentLevel - 1) return true;
        problem(where + ": level " + to_string(level) + " under a parent of level " +
                to_string(*link.parentLevel) + " (" + link.from + ")");
        return level < *link.parentLevel;
    }

    // Rules that hold for the records of every page: lengths, order, and the bounds that
    // the parent's separators set.
    void checkRecords(const std::string& where, const ParsedPage& page, const Link& link) {
        const auto& records = page.records;
        const bool index = page.header.level > 0;
        if (link.separator && records.front().key() != *link.separator) {
            problem(where + ": first record has " + describeKey(records.front().key()) +
                    ", but its separator in " + link.from + " has " + describeKey(*link.separator));
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Record& record = records[i];
            const std::string recordAt = where + ": record " + to_string(i + 1);
            if (record.bytes.size() > kMaxRecordLength) {
                problem(recordAt + " is " + to_string(record.bytes.size()) +
                        " bytes long, more than " + to_string(kMaxRecordLength));
            }
            if (index && !record.data().empty()) {
                problem(recordAt + " is a separator with " + to_string(record.data().size()) +
                        " data bytes");
            }
            if (i > 0 && compareKeys(records[i - 1].key(), record.key()) >= 0) {
                problem(where + ": keys out of order between records " + to_string(i) + " and " +
                        to_string(i + 1) + ": " + describeKey(records[i - 1].key()) + ", then " +
                        describeKey(record.key()));
            }
        }
        if (!link.upperBound) return;
        const Bound& upper = *link.upperBound;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (compareKeys(records[i].key(), upper.key) < 0) continue;
            problem(where + ": record " + to_string(i + 1) + " has " +
                    describeKey(records[i].key()) + ", not below the separator " +
                    describeKey(upper.key) + " that bounds it (" + upper.from + ")");
            return;
        }
    }

    // Rules across the leaves in key order, and the record figures.
    void checkLeaf(std::int32_t number, const std::string& where, const ParsedPage& page) {
        for (std::size_t i = 0; i < page.records.size(); ++i) {
            const Record& record = page.records[i];
            const std::string recordAt = where + ": record " + to_string(i + 1);
            const bool emptyKeyRecord = record.bytes.empty();
            const bool firstInKeyOrder = !m_leafRecordSeen;
            m_leafRecordSeen = true;
            if (firstInKeyOrder) {
                // Unless a subtree before it was skipped, this is the leftmost leaf.
                if (!m_skipped && !emptyKeyRecord) {
                    problem(where +
                            ": the leftmost leaf does not begin with the empty-key "
                            "record; its first record has " +
                            describeKey(record.key()) + " and " + to_string(record.data().size()) +
                            " data bytes");
                }
                if (emptyKeyRecord) continue;  // not counted among the records
            } else if (record.key().empty()) {
                problem(recordAt +
                        " has the empty key, which only the first record of the "
                        "leftmost leaf may have");
            } else if (i == 0 && m_lastLeafKey && compareKeys(*m_lastLeafKey, record.key()) >= 0) {
                problem(recordAt + " has " + describeKey(record.key()) +
                        ", not above the last key of the previous leaf, page " +
                        to_string(m_lastLeafPage) + ", " + describeKey(*m_lastLeafKey));
            }
            ++m_report.records;
            m_report.recordBytes += record.bytes.size();
        }
        m_lastLeafKey = std::string(page.records.back().key());
        m_lastLeafPage = number;
    }

    // ---- Bands ---------------------------------------------------------------------

    // Every slot of every band holds a page of the tree: no orphans, no gaps.
    void checkBands() {
        for (int c = 1; c < kClassCount; ++c) {
            const std::uint32_t slots = m_header.pagesIn(c);
            const std::uint32_t reached = m_report.pagesPerClass[c];
            if (reached == slots) continue;
            // Among the first reached + 1 slots one at least was not reached.
            std::uint32_t slot = m_header.bandStart[c];
            while (m_reached.count(static_cast<std::int32_t>(slot)))
                slot += c;
            problem("band " + to_string(c) + " (pages " + to_string(m_header.bandStart[c]) +
                    " to " + to_string(m_header.bandEnd[c]) + ") has " + to_string(slots) +
                    " slots, but the tree reaches " + to_string(reached) + " of them; page " +
                    to_string(slot) + " is the first it does not reach");
        }
    }

    FileIo& m_file;
    FileReport& m_report;
    FileHeader m_header;  // the header that counts
    std::size_t m_dropped = 0;

    std::unordered_map<std::uint32_t, std::uint32_t> m_shadowOf;  // own offset -> copy
    std::vector<ShadowCopy> m_shadowBlocks;

    std::unordered_set<std::int32_t> m_reached;
    bool m_skipped = false;  // a subtree was left out of the walk
    bool m_leafRecordSeen = false;
    std::optional<std::string> m_lastLeafKey;
    std::int32_t m_lastLeafPage = 0;
};

}  // namespace

FileReport verifyFile(FileIo& file) {
    FileReport report;
    Verifier(file, report).run();
    return report;
}

}  // namespace vtx
