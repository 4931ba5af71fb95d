// Tables in a data file: creating, replacing and opening them; rows with their memos, key
// entries and statistics as other code finds them in the store.
#include "storage/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "storage/memo_chunks.h"
#include "storage/record_keys.h"
#include "storage/table_catalog.h"
#include "tests/support/declaration_builders.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::field;
using test::key;
using test::memo;

// Fields: User 10, Service 20, Login 20 (strings), Count (long). Memos: Notes (text,
// 1,000), Photo (blob). Keys: 0 User+Service unique and case-insensitive; 1 Login with
// duplicates and optional; 2 Count descending with duplicates.
Declaration accountDeclaration() {
    Declaration d;
    d.fields = {field("RECORD", 0, 0, 22, 54), field("USER", 1, 0, 18, 10),
                field("SERVICE", 1, 10, 18, 20), field("LOGIN", 1, 30, 18, 20),
                field("COUNT", 1, 50, 6, 4)};
    d.memos = {memo("NOTES", 1000, 0), memo("PHOTO", 4000, kMemoBlob)};
    d.keys = {key("KEYSERVICE", kKeyNoCase, {{0, false}, {1, false}}),
              key("KEYLOGIN", kKeyDuplicates | kKeyOptional, {{2, false}}),
              key("KEYCOUNT", kKeyDuplicates, {{3, true}})};
    return d;
}

std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

Row accountRow(const std::string& user, const std::string& service, const std::string& login,
               std::int32_t count, std::string notes = "", std::string photo = "") {
    Row row;
    row.image = padded(user, 10) + padded(service, 20) + padded(login, 20);
    for (int i = 0; i < 4; ++i)
        row.image += static_cast<char>((count >> (8 * i)) & 0xFF);
    row.memos = {padded(std::move(notes), 1000), std::move(photo)};
    return row;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(buildDescriptors(accountDeclaration(), m_descriptors), kOk);
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
        ASSERT_EQ(Table::create(*m_store, "ACCOUNTS", m_descriptors), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        ASSERT_EQ(Table::open(*m_store, "accounts", m_descriptors, m_table), kOk);
    }

    std::uint32_t add(const Row& row) {
        std::uint32_t record = 0;
        EXPECT_EQ(m_table->add(row, record), kOk);
        EXPECT_EQ(m_store->endOperation(), kOk);
        return record;
    }

    // The keys of the store's records that start with prefix.
    std::vector<std::string> keysUnder(const std::string& prefix) {
        std::vector<std::string> keys;
        std::optional<Record> record;
        for (std::string at = prefix;
             m_store->next(at, record) == kOk && record && record->key().starts_with(prefix);) {
            keys.push_back(at = std::string(record->key()));
        }
        EXPECT_EQ(m_store->endOperation(), kOk);
        return keys;
    }

    // A store over a copy of the file, with `damage` done to it in one operation.
    void openDamagedCopy(test::MemoryDisk& copy, const std::function<void(Store&)>& damage,
                         std::unique_ptr<Store>& store) {
        copy.setContents(kPath, m_disk.contents(kPath));
        ASSERT_EQ(test::openStore(copy, kPath, store), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        damage(*store);
        ASSERT_EQ(store->endOperation(), kOk);
    }

    std::size_t entriesOf(std::uint8_t key) {
        return keysUnder(keyEntryPrefix(m_table->number(), key)).size();
    }

    const std::string kPath = "TABLE.VTX";
    test::MemoryDisk m_disk;
    TableDescriptors m_descriptors;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Table> m_table;
};

TEST_F(TableTest, RowsAndMemosComeBackAsTheyWereAdded) {
    const std::string photo(300, '\x07');
    const Row row = accountRow("ann", "Mail", "ann@x", 3, std::string(600, 'n'), photo);
    const std::uint32_t record = add(row);

    Row read;
    ASSERT_EQ(m_table->read(record, read), kOk);
    EXPECT_EQ(read, row);
    const auto chunks = keysUnder(memoChunkPrefix(m_table->number(), record));
    EXPECT_EQ(chunks.size(), 3u + 2u) << "600 note bytes in three chunks, a 300-byte blob in two";

    ASSERT_EQ(m_table->read(record, read, false), kOk);
    EXPECT_TRUE(read.memos.empty());
    std::uint32_t rows = 0;
    ASSERT_EQ(m_table->rowCount(rows), kOk);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(m_table->read(record + 100, read), kRecordNotFound);
}

TEST_F(TableTest, AddingADuplicateStoresNothingAndUsesUpItsNumber) {
    const std::uint32_t first = add(accountRow("ann", "Mail", "a", 1));
    std::uint32_t record = 0;
    EXPECT_EQ(m_table->add(accountRow("ANN", "MAIL", "b", 2), record), kCreatesDuplicateKey);
    ASSERT_EQ(m_store->endOperation(), kOk);
    EXPECT_EQ(entriesOf(1), 1u) << "the entry made before the refusal is taken back";
    EXPECT_EQ(entriesOf(2), 1u);
    const std::uint32_t next = add(accountRow("bob", "Mail", "b", 2));
    EXPECT_EQ(next, first + 2);

    bool duplicate = false;
    ASSERT_EQ(m_table->isDuplicate(std::nullopt, accountRow("Bob", "mail", "", 0), std::nullopt,
                                   duplicate),
              kOk);
    EXPECT_TRUE(duplicate);
    ASSERT_EQ(m_table->isDuplicate(0, accountRow("bob", "mail", "", 0), next, duplicate), kOk);
    EXPECT_FALSE(duplicate) << "its own entry is no duplicate";
}

TEST_F(TableTest, RowsThatCannotBeStoredWholeAreRefusedOrCut) {
    std::uint32_t record = 0;
    Row shortImage = accountRow("ann", "Mail", "a", 1);
    shortImage.image.pop_back();
    EXPECT_EQ(m_table->add(shortImage, record), kInvalidRecordDeclaration);
    Row hugeBlob = accountRow("ann", "Mail", "a", 1, "", std::string(kMaxBlobSize + 1, 'b'));
    EXPECT_EQ(m_table->add(hugeBlob, record), kInsufficientMemory);
    ASSERT_EQ(m_store->endOperation(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(m_table->rowCount(rows), kOk);
    EXPECT_EQ(rows, 0u);

    // Notes past the memo's size are not part of it, and the row reads back.
    Row overflowing = accountRow("ann", "Mail", "a", 1);
    overflowing.memos[0] = std::string(1000, 'n') + "overflow";
    const std::uint32_t added = add(overflowing);
    Row read;
    ASSERT_EQ(m_table->read(added, read), kOk);
    EXPECT_EQ(read.memos[0], std::string(1000, 'n'));
    EXPECT_EQ(m_table->write(added, shortImage), kInvalidRecordDeclaration);
}

TEST_F(TableTest, OptionalKeysSkipBlankRows) {
    add(accountRow("ann", "Mail", "", 1));
    add(accountRow("ann", "Bank", "ann", 1));
    EXPECT_EQ(entriesOf(1), 1u);
    Statistics statistics;
    ASSERT_EQ(m_table->keyStatistics(1, statistics), kOk);
    EXPECT_EQ(statistics.count, 1u);
    EXPECT_EQ(entriesOf(2), 2u);
}

TEST_F(TableTest, WritingBackTouchesOnlyWhatChanged) {
    const std::uint32_t record = add(accountRow("ann", "Mail", "a", 1, std::string(600, 'n')));
    const std::string chunkPrefix = memoChunkPrefix(m_table->number(), record, 0);
    const std::vector<std::string> entriesBefore = keysUnder(tablePrefix(m_table->number()));

    Row row = accountRow("ann", "Mail", "a", 1, std::string(100, 'm'));
    ASSERT_EQ(m_table->write(record, row), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    EXPECT_EQ(keysUnder(chunkPrefix).size(), 1u) << "shortened to one chunk";

    // Another login changes key 1 only.
    row = accountRow("ann", "Mail", "b", 1, std::string(100, 'm'));
    ASSERT_EQ(m_table->write(record, row), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    Row read;
    ASSERT_EQ(m_table->read(record, read), kOk);
    EXPECT_EQ(read, row);
    EXPECT_EQ(entriesOf(0), 1u);
    EXPECT_EQ(entriesOf(1), 1u);

    // A clash in key 0 writes nothing.
    add(accountRow("bob", "Bank", "c", 2));
    EXPECT_EQ(m_table->write(record, accountRow("BOB", "bank", "z", 9)), kCreatesDuplicateKey);
    ASSERT_EQ(m_store->endOperation(), kOk);
    ASSERT_EQ(m_table->read(record, read), kOk);
    EXPECT_EQ(read, row);
    EXPECT_EQ(entriesOf(1), 2u);
}

TEST_F(TableTest, RemovingARowTakesItsEntriesAndMemos) {
    const std::uint32_t record = add(accountRow("ann", "Mail", "a", 1, "note", "blob"));
    ASSERT_EQ(m_table->remove(record), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    for (std::uint8_t key = 0; key < 3; ++key)
        EXPECT_EQ(entriesOf(key), 0u);
    EXPECT_TRUE(keysUnder(memoChunkPrefix(m_table->number(), record)).empty());
    std::uint32_t rows = 1;
    ASSERT_EQ(m_table->rowCount(rows), kOk);
    EXPECT_EQ(rows, 0u);
}

// Only a missing rows' statistics record makes an addition fail with 5; a damaged file is
// reported as such. Here another program seems to have committed pages that cannot be read.
TEST_F(TableTest, AddingPassesOnWhyTheRowCountCannotBeRead) {
    add(accountRow("ann", "Mail", "a", 1));
    std::vector<std::uint8_t> bytes = m_disk.contents(kPath);
    constexpr std::size_t kChangeCountAt = 24;
    ++bytes[kChangeCountAt];
    std::fill(bytes.begin() + kHeaderSize, bytes.end(), 0);
    m_disk.setContents(kPath, bytes);
    std::uint32_t record = 0;
    EXPECT_EQ(m_table->add(accountRow("bob", "Bank", "b", 2), record), kInvalidDataFile);
}

// A memo's chunks are numbered from 0 without a gap and fit the memo; a row whose chunks
// do not is read as a damaged file, not as a memo with a piece missing or added.
TEST_F(TableTest, MemoChunksOutOfSequenceAreDamage) {
    const std::uint32_t record = add(accountRow("ann", "Mail", "a", 1, std::string(600, 'n')));
    const std::uint32_t table = m_table->number();
    struct Case {
        const char* damage;
        std::function<void(Store&)> apply;
    };
    const Case cases[] = {
        {"a chunk missing in the middle",
         [&](Store& s) { EXPECT_EQ(s.remove(memoChunkKey(table, record, 0, 1)), kOk); }},
        {"a chunk past what the memo holds",
         [&](Store& s) { EXPECT_EQ(s.insert(memoChunkKey(table, record, 0, 4), ""), kOk); }},
    };
    for (const Case& c : cases) {
        test::MemoryDisk copy;
        std::unique_ptr<Store> store;
        ASSERT_NO_FATAL_FAILURE(openDamagedCopy(copy, c.apply, store));
        std::unique_ptr<Table> damaged;
        ASSERT_EQ(Table::open(*store, "ACCOUNTS", m_descriptors, damaged), kOk);
        Row row;
        EXPECT_EQ(damaged->read(record, row), kInvalidDataFile) << c.damage;
        EXPECT_EQ(damaged->read(record, row, false), kOk) << c.damage;
    }
}

TEST_F(TableTest, OpeningChecksTheStoredDefinition) {
    std::unique_ptr<Table> other;
    EXPECT_EQ(Table::open(*m_store, "NOSUCH", m_descriptors, other), kFileNotFound);

    TableDescriptors flags = m_descriptors;
    flags.memos[0].flags ^= kMemoBinary;
    EXPECT_EQ(Table::open(*m_store, "ACCOUNTS", flags, other), kOk)
        << "memo flags are not compared";

    TableDescriptors renamed = m_descriptors;
    renamed.fields[1].name = "OWNER";
    EXPECT_EQ(Table::open(*m_store, "ACCOUNTS", renamed, other), kInvalidRecordDeclaration);
}

TEST_F(TableTest, CreatingUnderAnExistingNameReplacesTheTable) {
    add(accountRow("ann", "Mail", "a", 1, "note"));
    const std::uint32_t oldNumber = m_table->number();
    ASSERT_EQ(Table::create(*m_store, "Accounts", m_descriptors), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    EXPECT_TRUE(keysUnder(tablePrefix(oldNumber)).empty());

    ASSERT_EQ(Table::open(*m_store, "ACCOUNTS", m_descriptors, m_table), kOk);
    EXPECT_NE(m_table->number(), oldNumber);
    std::uint32_t rows = 1;
    ASSERT_EQ(m_table->rowCount(rows), kOk);
    EXPECT_EQ(rows, 0u);
}

TEST_F(TableTest, TablesShareAFileAndItsNumbers) {
    ASSERT_EQ(Table::create(*m_store, "OTHER", m_descriptors), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    std::unique_ptr<Table> other;
    ASSERT_EQ(Table::open(*m_store, "OTHER", m_descriptors, other), kOk);
    const std::uint32_t a = add(accountRow("ann", "Mail", "a", 1));
    std::uint32_t b = 0;
    ASSERT_EQ(other->add(accountRow("ann", "Mail", "a", 1), b), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    const std::uint32_t c = add(accountRow("bob", "Mail", "a", 1));
    EXPECT_LT(a, b);
    EXPECT_LT(b, c) << "every table draws from the file's one counter";

    ASSERT_EQ(other->drop(), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    EXPECT_EQ(Table::open(*m_store, "OTHER", m_descriptors, other), kFileNotFound);
    std::uint32_t rows = 0;
    ASSERT_EQ(m_table->rowCount(rows), kOk);
    EXPECT_EQ(rows, 2u);
    EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
}

TEST_F(TableTest, TheCatalogListsTablesAndFindsWhatDisagreesWithTheRows) {
    const std::uint32_t a = add(accountRow("ann", "Mail", "a", 1, std::string(600, 'n')));
    add(accountRow("bob", "Bank", "b", 2));
    std::vector<StoredTable> tables;
    ASSERT_EQ(listTables(*m_store, tables), kOk);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].name, "ACCOUNTS");
    EXPECT_TRUE(tables[0].definitionReadable);
    EXPECT_EQ(tables[0].descriptors.keys.size(), 3u);
    std::vector<std::string> problems;
    ASSERT_EQ(verifyTables(*m_store, problems), kOk);
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Damage made through the store directly, as a faulty program could leave it.
    const std::uint32_t table = m_table->number();
    constexpr std::uint32_t kBeyondIssued = 0x00FFFFFF;
    struct Case {
        const char* phrase;
        std::function<void(Store&)> damage;
    };
    const Case cases[] = {
        {"is missing",
         [&](Store& s) { EXPECT_EQ(s.remove(keysUnder(keyEntryPrefix(table, 0)).front()), kOk); }},
        {"belongs to no row",
         [&](Store& s) {
             EXPECT_EQ(s.insert(keyEntryPrefix(table, 2) + "zzzz" + encodeNumber(999), ""), kOk);
         }},
        {"follows chunk",
         [&](Store& s) { EXPECT_EQ(s.remove(memoChunkKey(table, a, 0, 1)), kOk); }},
        {"statistics count", [&](Store& s) { EXPECT_EQ(s.remove(dataRecordKey(table, a)), kOk); }},
        // Records of a table the file does not name, or beyond the numbers it has issued.
        {"belong to no named table",
         [&](Store& s) { EXPECT_EQ(s.remove(tableNameKey("ACCOUNTS")), kOk); }},
        {"belong to no named table",
         [&](Store& s) { EXPECT_EQ(s.insert(dataRecordKey(a, 1), "stray"), kOk); }},
        {"above the issue counter",
         [&](Store& s) {
             EXPECT_EQ(s.insert(tableNameKey("GHOST"), encodeNumber(kBeyondIssued)), kOk);
         }},
        {"above the issue counter",
         [&](Store& s) { EXPECT_EQ(s.insert(dataRecordKey(kBeyondIssued, 1), "stray"), kOk); }},
    };
    for (const Case& c : cases) {
        test::MemoryDisk copy;
        std::unique_ptr<Store> store;
        ASSERT_NO_FATAL_FAILURE(openDamagedCopy(copy, c.damage, store));
        problems.clear();
        ASSERT_EQ(verifyTables(*store, problems), kOk);
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.phrase) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.phrase << " among " << problems.size() << " problems";
    }
}

}  // namespace
}  // namespace vtx
