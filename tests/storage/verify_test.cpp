// verifyFile: files written by the store check as valid; one fault at a time in a valid
// multi-level file is found and named, and the store's walks over it end; an unfinished
// commit is read through its shadow copies; damaged bytes never crash the checker.
#include "storage/verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "storage/byte_order.h"
#include "storage/page_image.h"
#include "storage/store.h"
#include "tests/support/fault_file_io.h"

namespace vtx {
namespace {

using test::FaultPlan;
using test::MemoryDisk;

constexpr char kPath[] = "test.vtx";
constexpr int kTreeRecords = 4000;

// Keys share a table prefix and vary in length; data varies in length, and every 40th
// record carries a long run of equal bytes so that some pages are stored compressed.
std::string keyOf(int i) {
    std::string number = std::to_string(1000000 + i).substr(1);
    return std::string("\0\0\0\1row ", 8) + number + std::string("abcdefghijklmnopq", i % 17);
}

std::string dataOf(int i) {
    std::string data;
    for (int j = 0; j < (i * 37) % 180; ++j)
        data += static_cast<char>('a' + (i + j) % 26);
    if (i % 40 == 0) data += std::string(300, 'z');
    return data;
}

std::string problemsOf(const FileReport& report) {
    std::string text;
    for (const std::string& problem : report.problems)
        text += "\n  " + problem;
    return text;
}

// A data file that the store writes on an in-memory disk.
class StoreFile {
public:
    StoreFile() {
        std::unique_ptr<FileIo> file;
        EXPECT_EQ(m_disk.open(OpenRequest{.path = kPath, .create = true}, file), 0);
        EXPECT_EQ(Store::open(std::move(file), StoreOptions{}, m_store), kOk);
    }

    // Inserts records first..last-1 in a scattered order, one commit per batch.
    void insert(int first, int last, int batch) {
        const int count = last - first;
        for (int done = 0; done < count;) {
            ASSERT_EQ(m_store->beginWrite(), kOk);
            for (int end = std::min(count, done + batch); done < end; ++done) {
                const int i = first + static_cast<int>((done * 7919LL) % count);
                ASSERT_EQ(m_store->insert(keyOf(i), dataOf(i)), kOk);
            }
            ASSERT_EQ(m_store->endOperation(), kOk);
        }
    }

    Store& store() { return *m_store; }
    MemoryDisk& disk() { return m_disk; }
    Bytes bytes() const { return m_disk.contents(kPath); }

private:
    MemoryDisk m_disk;
    std::unique_ptr<Store> m_store;
};

FileReport verifyBytes(const Bytes& bytes) {
    MemoryDisk disk;
    disk.setContents(kPath, bytes);
    std::unique_ptr<FileIo> file;
    EXPECT_EQ(disk.open(OpenRequest{.path = kPath, .access = Access::ReadOnly}, file), 0);
    return verifyFile(*file);
}

// Thousands of records: several levels, several size classes.
const Bytes& treeFile() {
    static const Bytes bytes = [] {
        StoreFile file;
        file.insert(0, kTreeRecords, 250);
        return file.bytes();
    }();
    return bytes;
}

// The bytes of a file, with the page-level edits that the corruption cases make.
class FileImage {
public:
    explicit FileImage(Bytes& bytes) : m_bytes(bytes) {}

    FileHeader header() const {
        return FileHeader::decode(std::span<const std::uint8_t>(m_bytes).first<kHeaderSize>());
    }
    void setHeader(const FileHeader& header) {
        header.encode(std::span(m_bytes).first<kHeaderSize>());
    }

    std::span<std::uint8_t> pageBytes(std::int32_t number) {
        const int sizeClass = header().classOfPage(number);
        return std::span(m_bytes).subspan(pageOffset(number), sizeClass * kUnitSize);
    }

    ParsedPage page(std::int32_t number) {
        ParsedPage parsed;
        EXPECT_EQ(parsePageImage(pageBytes(number), parsed, nullptr), 0) << "page " << number;
        return parsed;
    }

    // The first page, in band order, that fits.
    std::int32_t findPage(const std::function<bool(const ParsedPage&)>& fits) {
        const FileHeader h = header();
        for (int c = 1; c < kClassCount; ++c) {
            for (std::uint32_t n = h.bandStart[c]; n < h.bandEnd[c]; n += c) {
                if (fits(page(static_cast<std::int32_t>(n)))) return static_cast<std::int32_t>(n);
            }
        }
        throw std::runtime_error("no page fits");
    }

    std::int32_t leftmostLeaf() {
        std::int32_t number = header().root;
        for (ParsedPage p = page(number); p.header.level > 0; p = page(number))
            number = p.records.front().child;
        return number;
    }

    // Writes records in place of a page. The image must keep the page's size; a leaf may
    // grow the data of its last record to reach it.
    void rewrite(std::int32_t number, std::vector<Record> records, std::uint8_t level) {
        const std::span<std::uint8_t> slot = pageBytes(number);
        Bytes image = buildPageImage(records, level, fillMeasure(records, level));
        while (level == 0 && image.size() < slot.size()) {
            records.back().bytes += 'x';
            image = buildPageImage(records, level, fillMeasure(records, level));
        }
        ASSERT_EQ(image.size(), slot.size()) << "page " << number << " changed its size";
        stampPageImage(image, number, records);
        std::copy(image.begin(), image.end(), slot.begin());
    }

private:
    Bytes& m_bytes;
};

// Uncompressed, with room in its last unit for a rewrite that moves a few bytes.
bool roomy(const ParsedPage& page) {
    const auto stored = page.header.storedSize;
    return stored == page.header.unpackedSize && stored % 256 >= 32 && stored % 256 <= 224;
}

// ---- Valid files ----------------------------------------------------------------------

TEST(VerifyValid, EmptyFileIsANewDataFile) {
    const FileReport report = verifyBytes({});
    EXPECT_TRUE(report.valid()) << problemsOf(report);
    EXPECT_TRUE(report.empty);
    EXPECT_EQ(report.records, 0u);
}

TEST(VerifyValid, FewRecordsInOneLeaf) {
    StoreFile file;
    file.insert(0, 3, 3);
    const FileReport report = verifyBytes(file.bytes());
    EXPECT_TRUE(report.valid()) << problemsOf(report);
    EXPECT_FALSE(report.unfinishedCommit);
    EXPECT_EQ(report.records, 3u);
    EXPECT_EQ(report.recordBytes, keyOf(0).size() + dataOf(0).size() + keyOf(1).size() +
                                      dataOf(1).size() + keyOf(2).size() + dataOf(2).size());
    EXPECT_EQ(report.depth, 1);
    EXPECT_EQ(report.leafPages, 1u);
    EXPECT_EQ(report.indexPages, 0u);
}

TEST(VerifyValid, ThousandsOfRecordsOnSeveralLevelsAndClasses) {
    const FileReport report = verifyBytes(treeFile());
    EXPECT_TRUE(report.valid()) << problemsOf(report);
    EXPECT_EQ(report.records, static_cast<std::uint64_t>(kTreeRecords));
    EXPECT_GE(report.depth, 3);
    int classesUsed = 0;
    std::uint64_t pages = 0;
    for (const std::uint32_t count : report.pagesPerClass) {
        classesUsed += count != 0;
        pages += count;
    }
    EXPECT_GE(classesUsed, 3);
    EXPECT_EQ(pages, report.leafPages + report.indexPages);
}

// ---- One fault in a valid file --------------------------------------------------------

struct Corruption {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* expected;  // part of one of the problems reported
};

const std::vector<Corruption>& corruptions() {
    static const std::vector<Corruption> cases = {
        {"wrong signature", [](Bytes& b) { b[14] = 'w'; }, "signature"},
        {"band end off its slots",
         [](Bytes& b) {
             FileImage file(b);
             FileHeader header = file.header();
             int top = kClassCount - 1;
             while (header.pagesIn(top) == 0)
                 --top;
             header.bandEnd[top] += 1;
             file.setHeader(header);
         },
         "not a whole number of pages"},
        {"file cut short", [](Bytes& b) { b.resize(FileImage(b).header().endOfData() - 100); },
         "ends before the end of data"},
        {"stored size changed",
         [](Bytes& b) {
             FileImage file(b);
             const auto number =
                 file.findPage([](const ParsedPage& p) { return p.header.level == 0; });
             const auto bytes = file.pageBytes(number);
             putU16(&bytes[4], getU16(&bytes[4]) + 256);
         },
         "does not fill"},
        {"filler byte overwritten",
         [](Bytes& b) {
             FileImage file(b);
             const auto number =
                 file.findPage([](const ParsedPage& p) { return p.header.storedSize % 256 != 0; });
             file.pageBytes(number)[file.page(number).header.storedSize] = 0;
         },
         "filler byte at page offset"},
        {"two keys swapped",
         [](Bytes& b) {
             FileImage file(b);
             const auto number = file.findPage([](const ParsedPage& p) {
                 return p.header.level == 0 && p.records.size() >= 3 && roomy(p);
             });
             std::vector<Record> records = file.page(number).records;
             std::swap(records[1], records[2]);
             file.rewrite(number, records, 0);
         },
         "keys out of order between records 2 and 3"},
        {"separator changed",
         [](Bytes& b) {
             FileImage file(b);
             const auto number = file.findPage([](const ParsedPage& p) {
                 return p.header.level > 0 && p.records.size() >= 2 && roomy(p);
             });
             const ParsedPage page = file.page(number);
             std::vector<Record> records = page.records;
             --records[1].bytes.back();
             file.rewrite(number, records, page.header.level);
         },
         "but its separator in page"},
        {"child reference to another page",
         [](Bytes& b) {
             FileImage file(b);
             const auto number = file.findPage(
                 [](const ParsedPage& p) { return p.header.level > 0 && p.records.size() >= 3; });
             const auto bytes = file.pageBytes(number);
             putU32(&bytes[kPageHeaderSize + 4], getU32(&bytes[kPageHeaderSize + 8]));
         },
         "which the tree already reached"},
        {"separator leading back to the child before it",
         [](Bytes& b) {
             FileImage file(b);
             const auto number = file.findPage([](const ParsedPage& p) {
                 return p.header.level > 0 && p.records.size() >= 3 && roomy(p);
             });
             const ParsedPage page = file.page(number);
             std::vector<Record> records = page.records;
             records[2].child = records[1].child;
             file.rewrite(number, records, page.header.level);
         },
         "which the tree already reached"},
        {"empty-key record missing",
         [](Bytes& b) {
             FileImage file(b);
             const auto number = file.leftmostLeaf();
             std::vector<Record> records = file.page(number).records;
             records.erase(records.begin());
             file.rewrite(number, records, 0);
         },
         "does not begin with the empty-key record"},
    };
    return cases;
}

TEST(VerifyCorruption, EachFaultIsNamed) {
    for (const Corruption& corruption : corruptions()) {
        SCOPED_TRACE(corruption.name);
        Bytes bytes = treeFile();
        corruption.apply(bytes);
        const FileReport report = verifyBytes(bytes);
        const bool named = std::any_of(
            report.problems.begin(), report.problems.end(),
            [&](const std::string& p) { return p.find(corruption.expected) != std::string::npos; });
        EXPECT_TRUE(named) << "expected \"" << corruption.expected
                           << "\" among:" << problemsOf(report);
    }
}

// Every walk a store makes over a damaged tree ends: on the faults above it either reaches
// the end or fails with 36, never going round (a separator leading back to a leaf already
// walked hands back a key the walk has passed).
TEST(VerifyCorruption, StoreWalksEndOnEachFault) {
    // Beyond this many steps a walk over the file's records is going round.
    constexpr int kMostSteps = 2 * kTreeRecords;
    enum class Walk { Forwards, FollowingForwards, Backwards };
    for (const Corruption& corruption : corruptions()) {
        for (const Walk walk : {Walk::Forwards, Walk::FollowingForwards, Walk::Backwards}) {
            SCOPED_TRACE(std::string(corruption.name) + ", walk " +
                         std::to_string(static_cast<int>(walk)));
            Bytes bytes = treeFile();
            corruption.apply(bytes);
            MemoryDisk disk;
            disk.setContents(kPath, bytes);
            std::unique_ptr<FileIo> file;
            ASSERT_EQ(disk.open(OpenRequest{.path = kPath}, file), 0);
            std::unique_ptr<Store> store;
            if (Store::open(std::move(file), StoreOptions{}, store) != kOk) continue;
            std::optional<Record> record;
            Cursor follow;
            std::string at = walk == Walk::Backwards ? std::string(8, '\xFF') : std::string();
            ErrorCode error = kOk;
            int steps = 0;
            for (; steps <= kMostSteps; ++steps) {
                error = walk == Walk::Forwards            ? store->next(at, record)
                        : walk == Walk::FollowingForwards ? store->next(at, record, follow)
                                                          : store->previous(at, record);
                if (error != kOk || !record) break;
                at = record->key();
            }
            EXPECT_LE(steps, kMostSteps) << "the walk goes round";
            EXPECT_TRUE(error == kOk || error == kInvalidDataFile) << error;
        }
    }
}

TEST(VerifyCorruption, ProblemsAreCapped) {
    Bytes bytes = treeFile();
    FileImage file(bytes);
    const FileHeader header = file.header();
    for (int c = 1; c < kClassCount; ++c) {
        for (std::uint32_t n = header.bandStart[c]; n < header.bandEnd[c]; n += c) {
            const auto page = file.pageBytes(static_cast<std::int32_t>(n));
            std::fill(page.begin() + getU16(&page[4]), page.end(), 0);
        }
    }
    const FileReport report = verifyBytes(bytes);
    ASSERT_EQ(report.problems.size(), 101u);
    EXPECT_EQ(report.problems.back().rfind("... and ", 0), 0u) << report.problems.back();
}

// ---- Unfinished commit ----------------------------------------------------------------

// A file whose last commit lost power right after the header at offset 0 announced its
// shadow area: the new record lives only in the shadow copies.
Bytes unfinishedCommitFile(std::uint64_t& recordsBefore) {
    StoreFile file;
    file.insert(0, 600, 100);
    const std::uint64_t flushesBefore = file.disk().flushCount();
    file.insert(600, 601, 1);
    // Stopping after the second flush must leave the commit with flushes still to do.
    EXPECT_GT(file.disk().flushCount() - flushesBefore, 2u);
    recordsBefore = 601;

    file.disk().setFaultPlan(FaultPlan{.powerLossAfterFlush = 2});
    EXPECT_EQ(file.store().beginWrite(), kOk);
    EXPECT_EQ(file.store().insert(keyOf(300) + "+", "new"), kOk);
    EXPECT_EQ(file.store().endOperation(), kOk) << "stored past the commit point";
    EXPECT_TRUE(file.disk().poweredOff());
    file.disk().restart();
    return file.bytes();
}

TEST(VerifyUnfinishedCommit, ReadsThroughTheShadowCopies) {
    std::uint64_t recordsBefore = 0;
    const FileReport report = verifyBytes(unfinishedCommitFile(recordsBefore));
    EXPECT_TRUE(report.valid()) << problemsOf(report);
    EXPECT_TRUE(report.unfinishedCommit);
    EXPECT_EQ(report.records, recordsBefore + 1);
}

// A shadow area that is not whole was never announced by a finished first phase: the
// header at offset 0 and the pages it names are the state, as the store reads it.
TEST(VerifyUnfinishedCommit, ShadowAreaThatIsNotWholeLeavesTheOldState) {
    std::uint64_t recordsBefore = 0;
    Bytes bytes = unfinishedCommitFile(recordsBefore);
    const std::uint32_t committedEnd = FileImage(bytes).header().committedEnd;
    ASSERT_NE(getU32(&bytes[committedEnd]), 0u) << "the first shadow block is a page copy";
    putU16(&bytes[committedEnd + 4], 0xFFFF);
    const FileReport report = verifyBytes(bytes);
    EXPECT_TRUE(report.valid()) << problemsOf(report);
    EXPECT_FALSE(report.unfinishedCommit);
    EXPECT_NE(report.abandonedShadow.find("is not a page copy"), std::string::npos)
        << report.abandonedShadow;
    EXPECT_EQ(report.records, recordsBefore);
}

// ---- Damaged bytes --------------------------------------------------------------------

// Random damage to a small multi-level file: every outcome is a report, never a crash.
TEST(VerifyRobustness, SurvivesRandomDamage) {
    StoreFile file;
    file.insert(0, 300, 100);
    const Bytes valid = file.bytes();
    std::mt19937 random(7);
    int foundDamage = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = valid;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            // Half of the damage goes to the header, where every field steers the walk.
            const std::size_t limit = random() % 2 ? kHeaderSize : bytes.size();
            bytes[random() % limit] = static_cast<std::uint8_t>(random());
        }
        if (round % 10 == 0) bytes.resize(random() % bytes.size());
        foundDamage += !verifyBytes(bytes).valid();
    }
    EXPECT_GT(foundDamage, 150);
}

}  // namespace
}  // namespace vtx
