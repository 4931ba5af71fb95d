// Deferred additions and key rebuilds: completing keys from their build marks, conflicts in
// keys without duplicates, static indexes, batches with progress commits, and dynamic
// indexes held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "storage/key_codec.h"
#include "storage/table.h"
#include "tests/storage/turkish_locale.h"
#include "tests/support/declaration_builders.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::field;
using test::key;
using test::memo;

using test::kGroupType;
using test::kLongType;
using test::kStringType;

std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// Creates a table from a declaration and keeps the rows it is given, so that a test can
// compare a key's entries with the full set the rows call for.
class RebuildFixture : public ::testing::Test {
protected:
    void createTable(const Declaration& declaration) {
        ASSERT_EQ(buildDescriptors(declaration, m_descriptors), kOk);
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
        ASSERT_EQ(Table::create(*m_store, "T", m_descriptors), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        openTable();
    }

    void openTable() { ASSERT_EQ(Table::open(*m_store, "T", m_descriptors, m_table), kOk); }

    // Adds rows in one operation, with add or, deferred, with append.
    std::vector<std::uint32_t> addRows(const std::vector<std::string>& images, bool deferred) {
        std::vector<std::uint32_t> records;
        for (const std::string& image : images) {
            std::uint32_t record = 0;
            const ErrorCode error =
                deferred ? m_table->append({image, {}}, record) : m_table->add({image, {}}, record);
            EXPECT_EQ(error, kOk);
            records.push_back(record);
            m_rows[record] = image;
        }
        EXPECT_EQ(m_store->endOperation(), kOk);
        return records;
    }

    void removeRow(std::uint32_t record) {
        ASSERT_EQ(m_table->remove(record), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        m_rows.erase(record);
    }

    // Every entry the key has when it is complete: one per row, none for a blank row of an
    // optional key, the earliest row winning a value in a key without duplicates.
    test::RecordMap expectedEntries(std::uint8_t key) const {
        test::RecordMap entries;
        for (const auto& [record, image] : m_rows) {
            const std::optional<KeyEntry> entry =
                buildKeyEntry(m_table->number(), m_descriptors, m_descriptors.keys[key], image,
                              record, kDefaultKeyCollation);
            if (entry) entries.emplace(entry->key, entry->data);
        }
        return entries;
    }

    test::RecordList entries(std::uint8_t key) {
        const std::string prefix = keyEntryPrefix(m_table->number(), key);
        test::RecordList entries;
        std::optional<Record> record;
        for (std::string at = prefix;
             m_store->next(at, record) == kOk && record && record->key().starts_with(prefix);) {
            at = record->key();
            entries.emplace_back(at, record->data());
        }
        EXPECT_EQ(m_store->endOperation(), kOk);
        return entries;
    }

    Statistics statistics(std::uint8_t key) {
        Statistics statistics;
        EXPECT_EQ(m_table->keyStatistics(key, statistics), kOk);
        return statistics;
    }

    std::uint32_t commits() const { return m_store->header().changeCount; }

    const std::string kPath = "REBUILD.VTX";
    test::MemoryDisk m_disk;
    TableDescriptors m_descriptors;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Table> m_table;
    std::map<std::uint32_t, std::string> m_rows;  // record number -> image
};

// --- Small table: every kind of key --------------------------------------------------

// Fields: Name 10, Service 20, Login 20 (strings), Count (long). Keys: 0 Name+Service
// without duplicates, case-insensitive; 1 Login, duplicates, optional; 2 Count descending,
// duplicates; 3 Service, a static index; 4 a dynamic index.
Declaration accountDeclaration() {
    Declaration d;
    d.fields = {field("RECORD", 0, 0, kGroupType, 54), field("NAME", 1, 0, kStringType, 10),
                field("SERVICE", 1, 10, kStringType, 20), field("LOGIN", 1, 30, kStringType, 20),
                field("COUNT", 1, 50, kLongType, 4)};
    d.keys = {key("KEYNAME", kKeyNoCase, {{0, false}, {1, false}}),
              key("KEYLOGIN", kKeyDuplicates | kKeyOptional, {{2, false}}),
              key("KEYCOUNT", kKeyDuplicates, {{3, true}}),
              key("KEYSTATIC", kKeyDuplicates | kKeyStatic, {{1, false}}),
              key("KEYDYNAMIC", kKeyDuplicates | kKeyStatic | kKeyDynamic)};
    return d;
}

constexpr std::uint8_t kNameKey = 0;
constexpr std::uint8_t kStaticKey = 3;
constexpr std::uint8_t kDynamicKey = 4;
constexpr std::uint8_t kMaintainedKeys[] = {0, 1, 2};

std::string account(const std::string& name, const std::string& service,
                    const std::string& login = "", std::int32_t count = 0) {
    std::string image = padded(name, 10) + padded(service, 20) + padded(login, 20);
    for (int i = 0; i < 4; ++i)
        image += static_cast<char>((count >> (8 * i)) & 0xFF);
    return image;
}

class KeyRebuildTest : public RebuildFixture {
protected:
    void SetUp() override { createTable(accountDeclaration()); }
};

TEST_F(KeyRebuildTest, AppendedRowsGetExactlyTheirMissingEntries) {
    addRows({account("ann", "Mail", "a", 1), account("bob", "Bank", "", 2)}, false);
    const auto appended = addRows({account("cy", "Mail", "c", 3), account("dee", "Shop", "", -4),
                                   account("ann", "Bank", "a", 1), account("eve", "Mail", "e", 7)},
                                  true);
    for (const std::uint8_t key : kMaintainedKeys) {
        EXPECT_EQ(statistics(key).buildMark, appended[0]) << "key " << int(key);
        EXPECT_LT(entries(key).size(), expectedEntries(key).size()) << "key " << int(key);
    }
    const Statistics staticBefore = statistics(kStaticKey);

    ASSERT_EQ(m_table->rebuildKeys(), kOk);
    for (const std::uint8_t key : kMaintainedKeys) {
        SCOPED_TRACE(testing::Message() << "key " << int(key));
        EXPECT_TRUE(test::sameRecords(entries(key), expectedEntries(key)));
        EXPECT_EQ(statistics(key), (Statistics{std::uint32_t(expectedEntries(key).size()), 0}));
    }
    EXPECT_EQ(statistics(kStaticKey), staticBefore) << "static indexes are not rebuilt";
    EXPECT_TRUE(entries(kStaticKey).empty());

    const std::uint32_t committed = commits();
    ASSERT_EQ(m_table->rebuildKeys(), kOk);
    EXPECT_EQ(commits(), committed) << "complete keys are left as they are";
    EXPECT_EQ(m_store->changedPageCount(), 0u);

    EXPECT_FALSE(m_table->setFullBuild(true));
    ASSERT_EQ(m_table->rebuildKeys(), kOk);
    EXPECT_TRUE(m_table->setFullBuild(false));
    for (const std::uint8_t key : kMaintainedKeys) {
        EXPECT_TRUE(test::sameRecords(entries(key), expectedEntries(key))) << "key " << int(key);
        EXPECT_EQ(statistics(key).count, expectedEntries(key).size()) << "key " << int(key);
    }
    EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
}

TEST_F(KeyRebuildTest, AConflictKeepsTheMarkAtTheLaterRow) {
    const auto records =
        addRows({account("ann", "Mail"), account("ANN", "MAIL"), account("bob", "Bank")}, true);

    // The first build meets the two rows in one batch, the second meets the stored entry.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(testing::Message() << "build " << build);
        EXPECT_EQ(m_table->rebuildKeys(), kCreatesDuplicateKey);
        EXPECT_EQ(statistics(kNameKey), (Statistics{2, records[1]}));
        EXPECT_EQ(entries(kNameKey).size(), 2u) << "the rows around the conflict have entries";
        EXPECT_EQ(statistics(1).buildMark, 0u) << "the other keys are rebuilt all the same";
    }

    removeRow(records[1]);
    ASSERT_EQ(m_table->rebuildKey(kNameKey), kOk);
    EXPECT_TRUE(test::sameRecords(entries(kNameKey), expectedEntries(kNameKey)));
    EXPECT_EQ(statistics(kNameKey), (Statistics{2, 0}));
}

TEST_F(KeyRebuildTest, AStaticIndexIsMadeOnlyByRebuildingIt) {
    const auto first = addRows({account("ann", "Mail"), account("bob", "Bank")}, false);
    EXPECT_TRUE(entries(kStaticKey).empty());
    EXPECT_EQ(statistics(kStaticKey), (Statistics{0, first[0]}));

    ASSERT_EQ(m_table->rebuildKey(kStaticKey), kOk);
    EXPECT_TRUE(test::sameRecords(entries(kStaticKey), expectedEntries(kStaticKey)));
    EXPECT_EQ(statistics(kStaticKey), (Statistics{2, 0}));

    // A changed value lowers the mark to its row; the rebuild replaces the entries from there.
    addRows({account("cy", "Shop")}, false);
    ASSERT_EQ(m_table->write(first[1], {account("bob", "Zoo"), {}}), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    m_rows[first[1]] = account("bob", "Zoo");
    EXPECT_EQ(statistics(kStaticKey), (Statistics{2, first[1]}));
    EXPECT_EQ(entries(kStaticKey).size(), 2u) << "the stale entry stays until the rebuild";
    ASSERT_EQ(m_table->rebuildKey(kStaticKey), kOk);
    EXPECT_TRUE(test::sameRecords(entries(kStaticKey), expectedEntries(kStaticKey)));
    EXPECT_EQ(statistics(kStaticKey), (Statistics{3, 0}));

    m_table->setFullBuild(true);
    ASSERT_EQ(m_table->rebuildKey(kStaticKey), kOk);
    EXPECT_TRUE(test::sameRecords(entries(kStaticKey), expectedEntries(kStaticKey)));
    EXPECT_EQ(statistics(kStaticKey), (Statistics{3, 0}));
}

TEST_F(KeyRebuildTest, DynamicIndexesOrderByTheirComponentsInMemory) {
    const auto records = addRows({account("ann", "Mail"), account("bob", "Bank"),
                                  account("ann", "Bank"), account("cy", "Mail")},
                                 false);
    const std::uint32_t ann = records[0], bob = records[1], annBank = records[2], cy = records[3];
    const RowFilter mailOnly = [](const Row& row) { return row.image.substr(10, 4) == "Mail"; };
    struct Case {
        const char* components;
        RowFilter filter;
        ErrorCode error;
        std::vector<std::uint32_t> order;
    };
    const Case cases[] = {
        {"-Name, Service", nullptr, kOk, {cy, bob, annBank, ann}},
        {"  +service,- name", nullptr, kOk, {bob, annBank, cy, ann}},
        {"Name", mailOnly, kOk, {ann, cy}},
        {"Name, Nosuch", nullptr, kInvalidIndexString, {}},
        {"", nullptr, kInvalidIndexString, {}},
    };
    EXPECT_FALSE(m_table->dynamicIndexBuilt(kDynamicKey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const std::uint32_t committed = commits();
        ASSERT_EQ(m_table->buildDynamicIndex(kDynamicKey, c.components, c.filter), c.error);
        EXPECT_EQ(m_table->dynamicIndexBuilt(kDynamicKey), c.error == kOk);
        EXPECT_EQ(commits(), committed);
        EXPECT_EQ(m_store->changedPageCount(), 0u) << "the entries never reach the file";
        if (c.error != kOk) continue;
        std::vector<std::uint32_t> order;
        for (const auto& [key, record] : m_table->dynamicIndex(kDynamicKey)->entries)
            order.push_back(record);
        EXPECT_EQ(order, c.order);
    }
    EXPECT_TRUE(entries(kDynamicKey).empty());
    EXPECT_EQ(m_table->buildDynamicIndex(kNameKey, "Name", nullptr), kInvalidIndexString);
}

// Component names match field names folded in ASCII, as every name in the store is,
// whatever the locale the program runs in.
TEST_F(KeyRebuildTest, ComponentNamesMatchInAnyLocale) {
    const auto records =
        addRows({account("ann", "Mail", "zed"), account("bob", "Bank", "amy")}, false);
    const test::TurkishLocale turkish;
    if (!turkish.active()) GTEST_SKIP() << "no Turkish locale can be had here";
    ASSERT_EQ(m_table->buildDynamicIndex(kDynamicKey, "+login, service", nullptr), kOk);
    std::vector<std::uint32_t> order;
    for (const auto& [key, record] : m_table->dynamicIndex(kDynamicKey)->entries)
        order.push_back(record);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{records[1], records[0]}));
}

// --- Large key values: several batches -----------------------------------------------

// Fields: Tag 10 (string), Bulk 1,962 (group). Keys: 0 Bulk without duplicates, 1,962
// bytes, so that a batch holds 1,000,000 / (1,962 + 38) = 500 rows; 1 Tag, duplicates.
constexpr std::uint32_t kBulkSize = 1962;
constexpr std::size_t kBatchRows = 500;

Declaration bulkDeclaration() {
    Declaration d;
    d.fields = {field("RECORD", 0, 0, kGroupType, 10 + kBulkSize),
                field("TAG", 1, 0, kStringType, 10), field("BULK", 1, 10, kGroupType, kBulkSize)};
    d.keys = {key("KEYBULK", 0, {{1, false}}), key("KEYTAG", kKeyDuplicates, {{0, false}})};
    return d;
}

// Distinct bulk values whose order differs from the order of the rows.
std::string bulkRow(std::size_t i) {
    char value[8];
    std::snprintf(value, sizeof value, "%06zu", i * 7919 % 10007);
    return padded("t" + std::to_string(i % 7), 10) + padded(value, kBulkSize);
}

class KeyRebuildBatchTest : public RebuildFixture {
protected:
    void SetUp() override { createTable(bulkDeclaration()); }

    // 2.2 batches of rows, appended; `copied` rows take the value of row 100.
    std::vector<std::uint32_t> appendRows(std::optional<std::size_t> copied = std::nullopt) {
        std::vector<std::string> images;
        for (std::size_t i = 0; i < kBatchRows * 2 + kBatchRows / 5; ++i)
            images.push_back(bulkRow(copied == i ? 100 : i));
        return addRows(images, true);
    }
};

TEST_F(KeyRebuildBatchTest, BatchesCommitEveryFortyPagesAndGiveTheWholeSet) {
    const auto records = appendRows();
    const std::uint32_t committed = commits();
    ASSERT_EQ(m_table->rebuildKey(0), kOk);

    EXPECT_TRUE(test::sameRecords(entries(0), expectedEntries(0)));
    EXPECT_EQ(statistics(0), (Statistics{std::uint32_t(records.size()), 0}));
    // At most seven entries fit a page: 1,100 entries change more than 150 pages.
    const std::uint32_t made = commits() - committed;
    EXPECT_GE(made, 4u) << "progress commits and the last one";
    EXPECT_LE(made, records.size() / 40) << "a commit waits for 40 changed pages";
    EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
}

TEST_F(KeyRebuildBatchTest, AConflictWithAnEarlierBatchStopsTheMarkThere) {
    const auto records = appendRows(700);
    m_rows.erase(records[700]);  // its value is row 100's: the row gets no entry
    EXPECT_EQ(m_table->rebuildKeys(), kCreatesDuplicateKey);
    EXPECT_TRUE(test::sameRecords(entries(0), expectedEntries(0)));
    EXPECT_EQ(statistics(0), (Statistics{std::uint32_t(records.size() - 1), records[700]}));
    EXPECT_EQ(statistics(1).buildMark, 0u);
}

TEST_F(KeyRebuildBatchTest, AnInterruptedRebuildKeepsItsCommittedProgress) {
    const auto records = appendRows();
    // A commit flushes four times: the power fails at the rebuild's twelfth commit, when
    // the last batch is partly merged.
    m_disk.setFaultPlan({.powerLossAfterFlush = 48});
    EXPECT_NE(m_table->rebuildKey(0), kOk);
    m_table.reset();
    m_store.reset();
    m_disk.restart();
    ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
    openTable();

    // Rows below the saved mark have their entries, and the count is what is stored.
    const Statistics saved = statistics(0);
    EXPECT_GT(saved.buildMark, records.front()) << "no progress was committed";
    EXPECT_LE(saved.buildMark, records.back());
    const test::RecordList stored = entries(0);
    EXPECT_EQ(saved.count, stored.size());
    const test::RecordMap expected = expectedEntries(0);
    std::size_t below = 0;
    for (const auto& [key, data] : stored) {
        ASSERT_TRUE(expected.contains(key));
        const std::uint32_t record = *keyEntryRecordNumber(m_descriptors.keys[0], {key, data});
        below += record < saved.buildMark ? 1 : 0;
    }
    EXPECT_EQ(below, std::size_t(std::count_if(records.begin(), records.end(),
                                               [&](auto r) { return r < saved.buildMark; })));

    ASSERT_EQ(m_table->rebuildKey(0), kOk);
    EXPECT_TRUE(test::sameRecords(entries(0), expected));
    EXPECT_EQ(statistics(0), (Statistics{std::uint32_t(records.size()), 0}));
}

}  // namespace
}  // namespace vtx
