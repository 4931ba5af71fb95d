// The store against std::map: thousands of random inserts, removals, table removals, finds
// and walks over keys and data of varied lengths and compressibility, with commits at
// random points; and a tree of several levels emptied record by record. Every reopen
// checks the whole file with verifyFile and every record against the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "storage/store.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::printable;
using test::RecordMap;

const std::string kPath = "DIFF.VTX";

constexpr int kSteps = 12000;

// Keys mostly begin with one of these table numbers, so that removeTable has ranges to
// take away. The last ones end in FFh: one past them carries into a higher byte, or does
// not exist.
const std::array<std::string, 5> kTables = {
    std::string("\x00\x00\x00\x01", 4), std::string("\x00\x00\x00\x02", 4),
    std::string("\x00\x00\x00\xFF", 4), std::string("\x7F\xFF\xFF\xFF", 4),
    std::string("\xFF\xFF\xFF\xFF", 4)};

struct Params {
    std::uint32_t seed;
    bool shared;
};

void PrintTo(const Params& params, std::ostream* out) {
    *out << "seed " << params.seed << (params.shared ? ", shared" : ", not shared");
}

std::string paramName(const testing::TestParamInfo<Params>& info) {
    return "Seed" + std::to_string(info.param.seed) + (info.param.shared ? "Shared" : "NotShared");
}

std::size_t pick(std::mt19937& rng, std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(rng);
}

// Bytes that do not compress.
std::string randomBytes(std::mt19937& rng, std::size_t length) {
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(pick(rng, 0, 255));
    return bytes;
}

// Runs of one byte each: a page holding them compresses well.
std::string randomRuns(std::mt19937& rng, std::size_t length) {
    std::string runs;
    while (runs.size() < length)
        runs.append(std::min(pick(rng, 4, 300), length - runs.size()),
                    static_cast<char>(pick(rng, 0, 255)));
    return runs;
}

// Compares a record a store returned with the model's answer (end: none).
testing::AssertionResult sameAnswer(const std::optional<Record>& got,
                                    RecordMap::const_iterator want, RecordMap::const_iterator end) {
    if (!got && want == end) return testing::AssertionSuccess();
    if (!got) return testing::AssertionFailure() << "none, expected " << printable(want->first);
    if (want == end)
        return testing::AssertionFailure() << printable(got->key()) << ", expected none";
    if (got->key() != want->first || got->data() != want->second) {
        return testing::AssertionFailure()
               << printable(got->key()) << " with " << got->data().size()
               << " bytes of data, expected " << printable(want->first) << " with "
               << want->second.size() << " bytes";
    }
    return testing::AssertionSuccess();
}

class StoreDifferential : public testing::TestWithParam<Params> {
protected:
    StoreDifferential() : m_rng(GetParam().seed) {}

    StoreOptions options() const {
        StoreOptions options;
        options.shared = GetParam().shared;
        return options;
    }

    std::size_t pick(std::size_t low, std::size_t high) { return vtx::pick(m_rng, low, high); }

    std::string randomBytes(std::size_t length) { return vtx::randomBytes(m_rng, length); }

    // Letters from a small alphabet: keys that share prefixes and land next to each other.
    std::string randomText(std::size_t length) {
        std::string text(length, '\0');
        for (char& c : text)
            c = static_cast<char>('a' + pick(0, 7));
        return text;
    }

    std::string randomRuns(std::size_t length) { return vtx::randomRuns(m_rng, length); }

    const std::string& randomTable() { return kTables[pick(0, kTables.size() - 1)]; }

    std::string randomKey() {
        switch (pick(0, 9)) {
            case 0:  // short keys, some sorting before every table
                return randomBytes(pick(1, 3));
            case 1:
                return randomBytes(pick(4, 300));
            case 2:  // long shared prefixes
                return randomTable() + std::string(pick(150, 280), 'p') + randomText(pick(1, 8));
            default:
                return randomTable() + randomText(pick(0, 12));
        }
    }

    std::string randomData(std::size_t keyLength) {
        const std::size_t roll = pick(0, 299);
        if (roll < 2) {
            // Records near the longest a page takes, which then holds them alone.
            const std::size_t length = kMaxStorableRecordLength - pick(0, 40) - keyLength;
            return roll == 0 ? randomBytes(length) : randomRuns(length);
        }
        const std::size_t length = roll < 30 ? pick(200, 3000) : roll < 60 ? 0 : pick(1, 120);
        switch (pick(0, 2)) {
            case 0:
                return randomBytes(length);
            case 1:
                return randomRuns(length);
            default:
                return randomText(length);
        }
    }

    // A key of the model near a random one; the probe itself when the model is empty.
    std::string existingKey() {
        const std::string probe = randomKey();
        if (m_model.empty()) return probe;
        auto at = m_model.lower_bound(probe);
        return at == m_model.end() ? m_model.begin()->first : at->first;
    }

    std::string probeKey() {
        switch (pick(0, 3)) {
            case 0:
                return existingKey();
            case 1:
                return "";
            default:
                return randomKey();
        }
    }

    // --- Changes ---

    void ensureWriting() {
        if (m_writing) return;
        ASSERT_EQ(m_store->beginWrite(), kOk);
        m_writing = true;
    }

    // Reads outside a write are operations of their own.
    void endReadOperation() {
        if (!m_writing) {
            ASSERT_EQ(m_store->endOperation(), kOk);
        }
    }

    void insert(const std::string& key, const std::string& data) {
        ASSERT_NO_FATAL_FAILURE(ensureWriting());
        ASSERT_EQ(m_store->insert(key, data), kOk)
            << printable(key) << " with " << data.size() << " bytes of data";
        m_model[key] = data;
    }

    void remove(const std::string& key) {
        ASSERT_NO_FATAL_FAILURE(ensureWriting());
        ASSERT_EQ(m_store->remove(key), kOk) << printable(key);
        m_model.erase(key);
    }

    void insertNew() {
        const std::string key = randomKey();
        if (!m_model.contains(key)) insert(key, randomData(key.size()));
    }

    // A record's data changes length and compressibility: its page may change size class.
    void replaceData() {
        if (m_model.empty()) return;
        const std::string key = existingKey();
        ASSERT_NO_FATAL_FAILURE(remove(key));
        insert(key, randomData(key.size()));
    }

    void removeExisting() {
        if (!m_model.empty()) remove(existingKey());
    }

    void removeTable(const std::string& table) {
        ASSERT_NO_FATAL_FAILURE(ensureWriting());
        ASSERT_EQ(m_store->removeTable(table), kOk) << printable(table);
        const auto begin = m_model.lower_bound(table);
        auto end = begin;
        while (end != m_model.end() && end->first.starts_with(table))
            ++end;
        m_model.erase(begin, end);
    }

    // --- Reads ---

    void checkFind() {
        const std::string key = probeKey();
        std::optional<Record> got;
        ASSERT_EQ(m_store->find(key, got), kOk);
        EXPECT_TRUE(sameAnswer(got, m_model.find(key), m_model.end())) << "find " << printable(key);
        endReadOperation();
    }

    void checkNeighbours() {
        const std::string key = probeKey();
        std::optional<Record> got;
        ASSERT_EQ(m_store->next(key, got), kOk);
        EXPECT_TRUE(sameAnswer(got, m_model.upper_bound(key), m_model.end()))
            << "next " << printable(key);

        ASSERT_EQ(m_store->previous(key, got), kOk);
        auto before = m_model.lower_bound(key);
        before = before == m_model.begin() ? m_model.end() : std::prev(before);
        EXPECT_TRUE(sameAnswer(got, before, m_model.end())) << "previous " << printable(key);

        ASSERT_EQ(m_store->last(got), kOk);
        EXPECT_TRUE(sameAnswer(got, m_model.empty() ? m_model.end() : std::prev(m_model.end()),
                               m_model.end()))
            << "last";
        endReadOperation();
    }

    // Up to 40 records forwards or backwards from a probe, each step from the last key.
    void checkWalk() {
        const bool forwards = pick(0, 1) == 0;
        std::string at = probeKey();
        std::optional<Record> got;
        for (int i = 0; i < 40; ++i) {
            if (forwards) {
                ASSERT_EQ(m_store->next(at, got), kOk);
                ASSERT_TRUE(sameAnswer(got, m_model.upper_bound(at), m_model.end()))
                    << "walking forwards after " << printable(at);
            } else {
                ASSERT_EQ(m_store->previous(at, got), kOk);
                auto before = m_model.lower_bound(at);
                before = before == m_model.begin() ? m_model.end() : std::prev(before);
                ASSERT_TRUE(sameAnswer(got, before, m_model.end()))
                    << "walking backwards before " << printable(at);
            }
            if (!got) break;
            at = got->key();
        }
        endReadOperation();
    }

    // --- Commits and reopening ---

    void commit() {
        if (!m_writing) return;
        m_writing = false;
        ASSERT_EQ(m_store->endOperation(), kOk);
        m_committed = m_model;
    }

    // A store closed in the middle of a write drops its changes, as a crash would.
    void reopen() {
        if (m_writing && pick(0, 1) == 0) {
            ASSERT_NO_FATAL_FAILURE(commit());
        }
        if (m_writing) {
            m_writing = false;
            m_model = m_committed;
        }
        m_store.reset();

        const FileReport report = test::verifyDiskFile(m_disk, kPath);
        ASSERT_TRUE(report.valid()) << test::fileVerifies(m_disk, kPath).message();
        EXPECT_FALSE(report.unfinishedCommit);
        EXPECT_EQ(report.records, m_model.size());

        ASSERT_EQ(test::openStore(m_disk, kPath, m_store, options()), kOk);
        ASSERT_TRUE(test::holdsRecords(*m_store, m_model));
        ASSERT_EQ(m_store->endOperation(), kOk);
    }

    void step() {
        const std::size_t roll = pick(0, 999);
        if (roll < 330) return insertNew();
        if (roll < 400) return replaceData();
        if (roll < 560) return removeExisting();
        if (roll < 561) return removeTable(randomTable());
        if (roll < 660) return checkFind();
        if (roll < 820) return checkNeighbours();
        if (roll < 850) return checkWalk();
        if (roll < 996) return commit();
        return reopen();
    }

    std::mt19937 m_rng;
    test::MemoryDisk m_disk;
    std::unique_ptr<Store> m_store;
    RecordMap m_model;      // what the store shows, changes of the open write included
    RecordMap m_committed;  // as of the last commit
    bool m_writing = false;
};

TEST_P(StoreDifferential, AgreesWithAMap) {
    SCOPED_TRACE(testing::PrintToString(GetParam()));
    ASSERT_EQ(test::openStore(m_disk, kPath, m_store, options()), kOk);
    for (int i = 0; i < kSteps; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        step();
        if (HasFailure()) return;
    }
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(reopen());
    // Every table removed leaves only the keys outside all of them.
    for (const std::string& table : kTables)
        ASSERT_NO_FATAL_FAILURE(removeTable(table));
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(reopen());
}

// The tree grows over several levels, then every record goes one by one in random order,
// so that index pages empty all the way up; commits and reopenings at random points check
// the file on the way down.
TEST_P(StoreDifferential, AgreesWithAMapWhileEmptied) {
    SCOPED_TRACE(testing::PrintToString(GetParam()));
    ASSERT_EQ(test::openStore(m_disk, kPath, m_store, options()), kOk);
    for (int i = 0; i < kSteps / 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(insertNew());
        if (pick(0, 99) == 0) {
            ASSERT_NO_FATAL_FAILURE(commit());
        }
    }
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(reopen());
    std::vector<std::string> keys;
    for (const auto& record : m_model)
        keys.push_back(record.first);
    std::shuffle(keys.begin(), keys.end(), m_rng);
    for (const std::string& key : keys) {
        ASSERT_NO_FATAL_FAILURE(remove(key));
        const std::size_t roll = pick(0, 99);
        if (roll < 5) {
            ASSERT_NO_FATAL_FAILURE(commit());
        } else if (roll == 5) {
            ASSERT_NO_FATAL_FAILURE(commit());
            ASSERT_NO_FATAL_FAILURE(reopen());
        }
    }
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_TRUE(m_model.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreDifferential,
                         testing::Values(Params{1, true}, Params{2, true}, Params{3, true},
                                         Params{1, false}, Params{4, false}),
                         paramName);

}  // namespace
}  // namespace vtx
