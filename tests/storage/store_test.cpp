// The store as the table layer uses it: opening, the record tree's shape on disk, reads at
// the edges, the read phase, cursors, the issue counter, sharing a file between two
// handles, compaction and truncation, and the recovery decision.
#include "storage/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/page_image.h"
#include "storage/record_keys.h"
#include "tests/support/fault_file_io.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

const std::string kPath = "STORE.VTX";

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousHandler =
            setInternalErrorHandler([this](int n) { m_internalErrors.push_back(n); });
    }
    void TearDown() override { setInternalErrorHandler(m_previousHandler); }

    std::unique_ptr<Store> open(StoreOptions options = {}) {
        std::unique_ptr<FileIo> file;
        EXPECT_EQ(m_disk.open({.path = kPath, .create = true}, file), 0);
        std::unique_ptr<Store> store;
        EXPECT_EQ(Store::open(std::move(file), std::move(options), store), kOk);
        return store;
    }

    ErrorCode openError() {
        std::unique_ptr<FileIo> file;
        EXPECT_EQ(m_disk.open({.path = kPath, .create = true}, file), 0);
        std::unique_ptr<Store> store;
        return Store::open(std::move(file), {}, store);
    }

    // One write operation: inserts every key (data derived from the key), then commits.
    static void insertAll(Store& store, const std::vector<std::string>& keys,
                          std::size_t dataLength = 40) {
        ASSERT_EQ(store.beginWrite(), kOk);
        for (const std::string& key : keys) {
            ASSERT_EQ(store.insert(key, std::string(dataLength, key.back())), kOk) << key;
        }
        ASSERT_EQ(store.endOperation(), kOk);
    }

    static void removeAll(Store& store, const std::vector<std::string>& keys) {
        ASSERT_EQ(store.beginWrite(), kOk);
        for (const std::string& key : keys)
            ASSERT_EQ(store.remove(key), kOk) << key;
        ASSERT_EQ(store.endOperation(), kOk);
    }

    static std::vector<std::string> keysIn(Store& store) {
        std::vector<std::string> keys;
        std::optional<Record> record;
        std::string at;
        while (store.next(at, record) == kOk && record)
            keys.push_back(at = std::string(record->key()));
        EXPECT_EQ(store.endOperation(), kOk);
        return keys;
    }

    // The page with this number as it stands in the file.
    ParsedPage pageOnDisk(const FileHeader& header, std::int32_t number) {
        const std::vector<std::uint8_t> bytes = m_disk.contents(kPath);
        const std::size_t size = header.classOfPage(number) * kUnitSize;
        ParsedPage page;
        std::string why;
        EXPECT_EQ(parsePageImage(std::span(bytes).subspan(pageOffset(number), size), page, &why), 0)
            << why;
        return page;
    }

    test::MemoryDisk m_disk;
    std::vector<int> m_internalErrors;
    InternalErrorHandler m_previousHandler;
};

std::vector<std::string> numberedKeys(int count, const std::string& prefix = "row") {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const std::string digits = std::to_string(i);
        keys.push_back(prefix + std::string(5 - digits.size(), '0') + digits);
    }
    return keys;
}

TEST_F(StoreTest, OpenChecksTheHeader) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ErrorCode expected;
    };
    std::vector<std::uint8_t> unsigned512(512, 0);
    const Case cases[] = {
        {"zero-length file", {}, kOk},
        {"100-byte file", std::vector<std::uint8_t>(100, 0), kInvalidDataFile},
        {"header without signature", unsigned512, kInvalidDataFile},
    };
    for (const Case& c : cases) {
        m_disk.setContents(kPath, c.bytes);
        EXPECT_EQ(openError(), c.expected) << c.name;
    }
    EXPECT_TRUE(m_internalErrors.empty()) << "a bad header is an answer to the open";
}

TEST_F(StoreTest, FirstCommitWritesTheHeaderAndOneLeaf) {
    auto store = open();
    insertAll(*store, {"b", "a", "c"});

    const FileHeader& header = store->header();
    EXPECT_GE(header.root, 0) << "the root has a real number once committed";
    EXPECT_FALSE(header.unfinishedCommit());
    EXPECT_EQ(header.pagesIn(1), 1u);
    EXPECT_EQ(header.endOfData(), 512u + 256u);

    const ParsedPage root = pageOnDisk(header, header.root);
    ASSERT_EQ(root.records.size(), 4u);
    EXPECT_TRUE(root.records[0].bytes.empty()) << "the empty-key record comes first";
    EXPECT_EQ(root.records[1].key(), "a");
    EXPECT_EQ(root.records[3].key(), "c");
    EXPECT_EQ(keysIn(*store), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(StoreTest, RootSplitMakesAnIndexPageAndKeepsTheRootNumber) {
    auto store = open();
    insertAll(*store, {"first"});
    const std::int32_t rootNumber = store->header().root;
    // 40-byte rows: about 4096 bytes of fill are reached after some 80 rows.
    insertAll(*store, numberedKeys(90));

    const FileHeader& header = store->header();
    EXPECT_EQ(header.root, rootNumber);
    const ParsedPage root = pageOnDisk(header, header.root);
    EXPECT_EQ(root.header.level, 1);
    ASSERT_EQ(root.records.size(), 2u);
    EXPECT_EQ(root.records[0].key(), "") << "the leftmost separator is the empty key";
    const ParsedPage right = pageOnDisk(header, root.records[1].child);
    EXPECT_EQ(root.records[1].key(), right.records.front().key());
}

TEST_F(StoreTest, RemovalRepairsSeparatorsAndFreesEmptiedLeaves) {
    auto store = open();
    const std::vector<std::string> keys = numberedKeys(200);
    insertAll(*store, keys);
    ParsedPage root = pageOnDisk(store->header(), store->header().root);
    ASSERT_EQ(root.header.level, 1);
    ASSERT_GE(root.records.size(), 3u);

    // The first record of the second leaf goes: its separator becomes the next key.
    const std::string first(root.records[1].key());
    removeAll(*store, {first});
    root = pageOnDisk(store->header(), store->header().root);
    const auto next = std::upper_bound(keys.begin(), keys.end(), first);
    EXPECT_EQ(root.records[1].key(), *next);

    // Every record of the last leaf goes: the leaf and its separator leave the tree.
    const std::size_t leavesBefore = root.records.size();
    const std::string lastFirst(root.records.back().key());
    removeAll(*store, {std::lower_bound(keys.begin(), keys.end(), lastFirst), keys.end()});
    root = pageOnDisk(store->header(), store->header().root);
    EXPECT_EQ(root.records.size(), leavesBefore - 1);
    std::uint32_t pages = 0;
    for (int c = 1; c < kClassCount; ++c)
        pages += store->header().pagesIn(c);
    EXPECT_EQ(pages, 1 + root.records.size()) << "the emptied leaf gave up its slot";
}

TEST_F(StoreTest, ReadsAtTheEdgesNeverReturnTheEmptyKeyRecord) {
    auto store = open();
    insertAll(*store, {"m", "n"});
    std::optional<Record> record;
    struct Case {
        const char* name;
        ErrorCode (Store::*read)(std::string_view, std::optional<Record>&);
        std::string key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"previous below every key", &Store::previous, "a", std::nullopt},
        {"previous of the empty key", &Store::previous, "", std::nullopt},
        {"find the empty key", &Store::find, "", std::nullopt},
        {"next from the empty key", &Store::next, "", "m"},
        {"next past the end", &Store::next, "n", std::nullopt},
        {"previous between keys", &Store::previous, "mm", "m"},
        {"find a missing key", &Store::find, "ma", std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_EQ((store.get()->*c.read)(c.key, record), kOk) << c.name;
        EXPECT_EQ(record ? std::optional<std::string>(record->key()) : std::nullopt, c.expected)
            << c.name;
    }
}

TEST_F(StoreTest, ChangesInTheReadPhaseAreInternalErrors) {
    struct Case {
        const char* name;
        std::function<ErrorCode(Store&)> change;
        int number;
    };
    const Case cases[] = {
        {"insert", [](Store& s) { return s.insert("k", "d"); }, internal::kInsertInReadPhase},
        {"remove", [](Store& s) { return s.remove("k"); }, internal::kRemoveInReadPhase},
        {"issue",
         [](Store& s) {
             std::string n;
             return s.issueNumber(n);
         },
         internal::kIssueInReadPhase},
    };
    for (const Case& c : cases) {
        m_internalErrors.clear();
        auto store = open();
        EXPECT_EQ(c.change(*store), kInvalidDataFile) << c.name;
        EXPECT_EQ(m_internalErrors, std::vector<int>{c.number}) << c.name;
        std::optional<Record> record;
        EXPECT_EQ(store->find("k", record), kInvalidDataFile) << c.name << ": store stays refused";
    }
}

TEST_F(StoreTest, RecordsAtTheSizeLimit) {
    auto store = open();
    auto incompressible = [](std::size_t length) {
        std::string data(length, 0);
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<char>((i * 7919 + i / 251) % 251);
        return data;
    };
    // The largest records fill a page of their own; a longer one would make a page due for
    // a split that a single record cannot have.
    ASSERT_EQ(store->beginWrite(), kOk);
    EXPECT_EQ(store->insert("big", incompressible(kMaxStorableRecordLength - 3)), kOk);
    EXPECT_EQ(store->insert("run", std::string(kMaxStorableRecordLength - 3, 'r')), kOk);
    EXPECT_EQ(store->insert("small", "s"), kOk);
    EXPECT_EQ(store->endOperation(), kOk);
    EXPECT_EQ(m_internalErrors, std::vector<int>{});
    EXPECT_EQ(store->header().pagesIn(kMaxSizeClass), 1u) << "only the incompressible one";

    ASSERT_EQ(store->beginWrite(), kOk);
    EXPECT_EQ(store->insert("raw", std::string(kMaxStorableRecordLength - 2, 'r')),
              kInvalidDataFile);
    EXPECT_EQ(m_internalErrors, std::vector<int>{internal::kRecordTooLong});
}

TEST_F(StoreTest, IssueNumbersCountUpBigEndianAndStopBeforeFE) {
    auto store = open();
    ASSERT_EQ(store->beginWrite(), kOk);
    std::string number;
    ASSERT_EQ(store->issueNumber(number), kOk);
    EXPECT_EQ(number, std::string("\0\0\0\1", 4));
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(store->issueNumber(number), kOk);
    EXPECT_EQ(number, std::string("\0\0\1\0", 4)) << "carries into the next byte";
    ASSERT_EQ(store->endOperation(), kOk);

    store = open();
    ASSERT_EQ(store->beginWrite(), kOk);
    ASSERT_EQ(store->issueNumber(number), kOk);
    EXPECT_EQ(number, std::string("\0\0\1\1", 4)) << "the counter survives a reopen";
    ASSERT_EQ(store->endOperation(), kOk);

    // A counter at FDFFFFFFh has no number left to give.
    std::vector<std::uint8_t> bytes = m_disk.contents(kPath);
    bytes[20] = 0xFD;
    bytes[21] = bytes[22] = bytes[23] = 0xFF;
    m_disk.setContents(kPath, bytes);
    store = open();
    ASSERT_EQ(store->beginWrite(), kOk);
    EXPECT_EQ(store->issueNumber(number), kInvalidDataFile);
    EXPECT_EQ(m_internalErrors, std::vector<int>{internal::kIssueCounterExhausted});
}

TEST_F(StoreTest, CursorsAppendRewriteAndRemoveBackwards) {
    auto store = open();
    const std::vector<std::string> keys = numberedKeys(500);
    Cursor cursor;
    ASSERT_EQ(store->beginWrite(), kOk);
    ASSERT_EQ(store->appendAtCursor(cursor, keys[0], "first"), kOk);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        ASSERT_EQ(store->appendAtCursor(cursor, keys[i], std::string(30, 'x')), kOk);
    }
    std::optional<Record> record;
    ASSERT_EQ(store->recordAt(cursor, record), kOk);
    EXPECT_EQ(record->key(), keys.back()) << "the cursor rests on the last append";
    ASSERT_EQ(store->endOperation(), kOk);
    EXPECT_EQ(keysIn(*store), keys);

    // Rewriting in place keeps the lengths.
    bool found = false;
    ASSERT_EQ(store->beginWrite(), kOk);
    ASSERT_EQ(store->position(cursor, keys[0], found), kOk);
    ASSERT_TRUE(found);
    ASSERT_EQ(store->rewriteInPlace(cursor, "FIRST"), kOk);
    ASSERT_EQ(store->endOperation(), kOk);
    ASSERT_EQ(store->find(keys[0], record), kOk);
    EXPECT_EQ(record->data(), "FIRST");

    // Removing at the cursor steps back; the empty-key record is no position.
    ASSERT_EQ(store->beginWrite(), kOk);
    ASSERT_EQ(store->position(cursor, keys.back(), found), kOk);
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(store->removeAtCursor(cursor), kOk);
    bool hasPosition = true;
    ASSERT_EQ(store->resolve(cursor, hasPosition), kOk);
    EXPECT_FALSE(hasPosition);
    ASSERT_EQ(store->endOperation(), kOk);
    EXPECT_TRUE(keysIn(*store).empty());
}

TEST_F(StoreTest, DetachedCursorFindsItsRecordAgainOrHasNoPosition) {
    auto store = open();
    insertAll(*store, numberedKeys(10));
    Cursor cursor;
    bool found = false;
    ASSERT_EQ(store->position(cursor, "row00005", found), kOk);
    ASSERT_EQ(cursor.state(), Cursor::State::Attached);

    // The page loses a record: the cursor detaches and comes back by its key.
    removeAll(*store, {"row00002"});
    EXPECT_EQ(cursor.state(), Cursor::State::Detached);
    bool hasPosition = false;
    ASSERT_EQ(store->resolve(cursor, hasPosition), kOk);
    EXPECT_TRUE(hasPosition);
    EXPECT_EQ(cursor.state(), Cursor::State::Attached);

    removeAll(*store, {"row00005"});
    ASSERT_EQ(store->resolve(cursor, hasPosition), kOk);
    EXPECT_FALSE(hasPosition);
    EXPECT_EQ(cursor.state(), Cursor::State::None);
}

TEST_F(StoreTest, ASecondHandleSeesCommitsAtItsNextOperation) {
    auto writer = open();
    auto reader = open();
    insertAll(*writer, {"a"});
    EXPECT_EQ(keysIn(*reader), std::vector<std::string>{"a"});
    insertAll(*writer, {"b"});
    EXPECT_EQ(keysIn(*reader), (std::vector<std::string>{"a", "b"}));

    // A change count that wraps around is still a change.
    std::vector<std::uint8_t> bytes = m_disk.contents(kPath);
    for (int i = 24; i < 28; ++i)
        bytes[i] = 0xFF;
    m_disk.setContents(kPath, bytes);
    EXPECT_EQ(keysIn(*reader), (std::vector<std::string>{"a", "b"}));
    insertAll(*writer, {"c"});
    EXPECT_EQ(writer->header().changeCount, 1u) << "the count skips 0, the mark of a new file";
    EXPECT_EQ(keysIn(*reader), (std::vector<std::string>{"a", "b", "c"}));
}

// Enough records for a tree of a few hundred pages, far more than the cache keeps.
std::vector<std::string> manyKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("k" + std::to_string(100000 + i * 7));
    return keys;
}

TEST_F(StoreTest, StepsWithAFollowCursorMatchStepsWithoutOne) {
    auto store = open();
    insertAll(*store, manyKeys(3000), 120);
    // Between steps the records around the cursor change: an insertion just after it, a
    // removal of the record it rests on, a split of its leaf by a run of insertions.
    Cursor follow;
    std::string at = "k";
    int changes = 0;
    for (int step = 0; step < 2000; ++step) {
        const bool forward = step % 700 < 600;
        std::optional<Record> followed;
        std::optional<Record> plain;
        ASSERT_EQ(
            forward ? store->next(at, followed, follow) : store->previous(at, followed, follow),
            kOk);
        ASSERT_EQ(forward ? store->next(at, plain) : store->previous(at, plain), kOk);
        ASSERT_EQ(followed.has_value(), plain.has_value()) << at;
        if (!plain) break;
        ASSERT_EQ(followed->bytes, plain->bytes) << "step " << step << " from " << at;
        at = std::string(plain->key());
        if (step % 37 == 0) {
            ASSERT_EQ(store->beginWrite(), kOk);
            const int change = changes++ % 3;
            if (change == 0) {
                ASSERT_EQ(store->insert(at + "0", "inserted"), kOk);
            } else if (change == 1) {
                ASSERT_EQ(store->remove(at), kOk);
            } else {
                for (int i = 0; i < 40; ++i) {
                    const std::string key = at + "1" + std::to_string(100 + i);
                    ASSERT_EQ(store->insert(key, std::string(200, 's')), kOk);
                }
            }
            ASSERT_EQ(store->endOperation(), kOk);
        }
    }
    EXPECT_GT(changes, 40);
}

TEST_F(StoreTest, PagesTheCacheLetGoAreNotReadStaleAfterAnotherHandleCommits) {
    auto writer = open();
    auto reader = open();
    const std::vector<std::string> keys = manyKeys(3000);
    insertAll(*writer, keys, 120);
    // A full walk makes the reader's cache let go of most pages.
    ASSERT_EQ(keysIn(*reader), keys);
    ASSERT_LT(reader->cachedUnchangedPages(), 100u);

    ASSERT_EQ(writer->beginWrite(), kOk);
    for (std::size_t i = 0; i < keys.size(); i += 100) {
        ASSERT_EQ(writer->remove(keys[i]), kOk);
        ASSERT_EQ(writer->insert(keys[i], "changed"), kOk);
    }
    ASSERT_EQ(writer->endOperation(), kOk);
    for (std::size_t i = 0; i < keys.size(); i += 100) {
        std::optional<Record> record;
        ASSERT_EQ(reader->find(keys[i], record), kOk);
        ASSERT_TRUE(record.has_value()) << keys[i];
        EXPECT_EQ(record->data(), "changed") << keys[i];
    }
    EXPECT_EQ(reader->endOperation(), kOk);
}

TEST_F(StoreTest, CompactionShrinksTheEndOfDataAndClosingCutsTheFile) {
    auto store = open();
    const std::vector<std::string> keys = numberedKeys(3000);
    insertAll(*store, keys, 100);
    const std::uint32_t fullEnd = store->header().endOfData();

    removeAll(*store, {keys.begin() + 100, keys.end()});
    const std::uint32_t end = store->header().endOfData();
    EXPECT_LT(end, fullEnd / 10);
    EXPECT_GT(m_disk.contents(kPath).size(), fullEnd) << "a commit never shortens the file";

    ASSERT_EQ(store->truncateToEndOfData(), kOk);
    EXPECT_EQ(m_disk.contents(kPath).size(), end);
    EXPECT_EQ(keysIn(*open()), std::vector<std::string>(keys.begin(), keys.begin() + 100));
}

// Stops a commit right after the header at offset 0 announced the shadow area: a commit
// that stored its changes, with the error of the flush that followed.
class InterruptedCommit : public StoreTest {
protected:
    // withMarker: the commit is a file's share of a transaction, which replaces its marker.
    void interruptSecondCommit(bool withMarker = false) {
        auto store = open();
        insertAll(*store, {"old"});
        const std::uint64_t flushes = m_disk.flushCount();
        insertAll(*store, {"probe"});
        const std::uint64_t perCommit = m_disk.flushCount() - flushes;
        ASSERT_EQ(perCommit, 4u);
        removeAll(*store, {"probe"});

        m_disk.setFaultPlan({.powerLossAfterFlush = 2});
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("new", "x"), kOk);
        if (withMarker) {
            ASSERT_EQ(store->insert(transactionMarkerKey(), encodeTransactionMarker({1, "T"})),
                      kOk);
        }
        EXPECT_EQ(store->endOperation(), kOk);
        EXPECT_NE(store->unsettledCommit(), kOk);
        m_disk.restart();
    }
};

TEST_F(InterruptedCommit, IsCompletedFromTheShadowArea) {
    interruptSecondCommit();
    auto store = open();
    EXPECT_EQ(keysIn(*store), (std::vector<std::string>{"new", "old"}));
    ASSERT_EQ(store->beginWrite(), kOk);
    ASSERT_EQ(store->endOperation(), kOk);
    EXPECT_FALSE(store->header().unfinishedCommit()) << "a write operation settles the file";
}

TEST_F(InterruptedCommit, IsUndoneWhenItsTransactionDidNotComplete) {
    interruptSecondCommit(true);
    StoreOptions options;
    options.transactionUnfinished = [](Store&) { return RecoveryDecision::Undo; };
    auto store = open(std::move(options));
    EXPECT_FALSE(test::verifyDiskFile(m_disk, kPath).unfinishedCommit);
    EXPECT_EQ(keysIn(*store), std::vector<std::string>{"old"});
    EXPECT_EQ(keysIn(*open()), std::vector<std::string>{"old"});
}

}  // namespace
}  // namespace vtx
