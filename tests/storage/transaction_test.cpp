// Multi-file transactions through the table handle: the state rules of begin, commit and
// roll back, changes of two files reaching the disk together or not at all, the one-file
// case, the transaction numbers and the control file, and a table destroyed mid-transaction.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/control_file.h"
#include "storage/open_stores.h"
#include "storage/record_keys.h"
#include "tests/support/committed_rows.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/name_list_table.h"
#include "tests/support/store_fixture.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx {
namespace {

using test::nameListDeclaration;
using test::nameOf;
using test::setName;

using Names = std::vector<std::string>;

class TransactionTest : public test::DriverTest {
protected:
    void SetUp() override {
        for (TableHandle* table : {&m_alpha, &m_beta}) {
            ASSERT_EQ(table->create(), kOk);
            ASSERT_EQ(table->open(), kOk);
        }
        ASSERT_EQ(addNames(m_alpha, {"a1"}), kOk);
        ASSERT_EQ(addNames(m_beta, {"b1"}), kOk);
    }

    static ErrorCode addNames(TableHandle& table, const Names& names) {
        for (const std::string& name : names) {
            setName(table.buffer(), name);
            if (const ErrorCode error = table.add(); error != kOk) return error;
        }
        return kOk;
    }

    void beginBoth() {
        ASSERT_EQ(m_alpha.beginTransaction(), kOk);
        ASSERT_EQ(m_beta.beginTransaction(), kOk);
    }

    // The names a table's file holds committed, read afresh from the disk without waiting
    // for the header lock that an active transaction keeps.
    Names storedNames(const Declaration& declaration) {
        std::vector<Row> rows;
        if (test::committedRows(m_env, declaration, m_dir.path(), rows) != kOk)
            return {"(cannot open)"};
        Names names;
        for (const Row& row : rows)
            names.push_back(nameOf(row));
        return names;
    }

    std::string pathOf(const Declaration& declaration) {
        TableName name;
        EXPECT_EQ(parseTableName(declaration.fileName, m_dir.path(), name), kOk);
        return name.path;
    }

    std::optional<TransactionMarker> markerIn(const Declaration& declaration) {
        std::unique_ptr<Store> store;
        EXPECT_EQ(test::openStore(m_disk, pathOf(declaration), store), kOk);
        std::optional<Record> record;
        EXPECT_EQ(store->find(transactionMarkerKey(), record), kOk);
        if (!record) return std::nullopt;
        return decodeTransactionMarker(record->data());
    }

    // The numbers a control file lists, in order.
    std::vector<std::uint32_t> listedNumbers(const std::string& path) {
        std::unique_ptr<Store> store;
        EXPECT_EQ(test::openStore(m_disk, path, store), kOk);
        test::RecordList records;
        EXPECT_EQ(test::readForwards(*store, records), kOk);
        std::vector<std::uint32_t> numbers;
        for (const auto& [key, data] : records) {
            std::uint32_t number = 0;
            for (const char byte : key)
                number = number << 8 | static_cast<std::uint8_t>(byte);
            numbers.push_back(number);
        }
        return numbers;
    }

    void listNumbers(const std::string& path, const std::vector<std::uint32_t>& numbers) {
        std::unique_ptr<ControlFile> control;
        int osError = 0;
        ASSERT_EQ(ControlFile::open(m_env, path, ControlFile::Use::Commit, control, osError), kOk);
        for (const std::uint32_t number : numbers)
            ASSERT_EQ(control->add(number), kOk);
    }

    Declaration m_alphaDeclaration = nameListDeclaration("alpha\\!users");
    Declaration m_betaDeclaration = nameListDeclaration("beta\\!users");
    TableHandle m_alpha = handleOf(m_alphaDeclaration);
    TableHandle m_beta = handleOf(m_betaDeclaration);
};

TEST_F(TransactionTest, BeginTwiceAndCloseAreRefusedWhileActive) {
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    EXPECT_EQ(m_alpha.beginTransaction(), kLogoutAlreadyActive);
    EXPECT_EQ(m_alpha.close(), kLogoutAlreadyActive);
    EXPECT_TRUE(m_alpha.flags().has(StateFlag::Open));
    ASSERT_EQ(m_beta.commitTransaction(), kOk);
    EXPECT_EQ(m_alpha.close(), kOk);
}

TEST_F(TransactionTest, CommitAndRollbackEndItForEveryTable) {
    struct Case {
        const char* name;
        ErrorCode (TableHandle::*end)();
    };
    const Case cases[] = {{"commit", &TableHandle::commitTransaction},
                          {"rollback", &TableHandle::rollbackTransaction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(beginBoth());
        ASSERT_EQ((m_beta.*c.end)(), kOk);
        EXPECT_FALSE(m_alpha.flags().has(StateFlag::Transaction));
        EXPECT_FALSE(m_beta.flags().has(StateFlag::Transaction));
        // Outside a transaction both do nothing.
        EXPECT_EQ((m_alpha.*c.end)(), kOk);
        ASSERT_EQ(addNames(m_alpha, {c.name}), kOk);
        EXPECT_EQ(storedNames(m_alphaDeclaration), (Names{"a1", c.name}));
        ASSERT_EQ(m_alpha.removeRow(), kOk);
    }
}

TEST_F(TransactionTest, CommitWritesBothFilesTogether) {
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_alpha, {"a2", "a3"}), kOk);
    ASSERT_EQ(addNames(m_beta, {"b2"}), kOk);
    EXPECT_EQ(storedNames(m_alphaDeclaration), Names{"a1"}) << "nothing before the commit";
    EXPECT_EQ(storedNames(m_betaDeclaration), Names{"b1"});

    m_registry.stores().transaction().setClock([] { return 1'700'000'000u; });
    ASSERT_EQ(m_alpha.commitTransaction(), kOk);
    EXPECT_EQ(storedNames(m_alphaDeclaration), (Names{"a1", "a2", "a3"}));
    EXPECT_EQ(storedNames(m_betaDeclaration), (Names{"b1", "b2"}));

    // Both files carry the same marker, naming the default control file next to the first
    // file of the transaction (beside them both: by its name alone), which lists nothing
    // once the commit is done.
    const std::string controlFile = m_dir.file(Transaction::kDefaultControlFileName);
    const TransactionMarker expected{1'700'000'000u, Transaction::kDefaultControlFileName};
    EXPECT_EQ(markerIn(m_alphaDeclaration), expected);
    EXPECT_EQ(markerIn(m_betaDeclaration), expected);
    EXPECT_TRUE(listedNumbers(controlFile).empty());
}

TEST_F(TransactionTest, RollbackLeavesBothFilesAsBefore) {
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_alpha, {"a2"}), kOk);
    ASSERT_EQ(addNames(m_beta, {"b2"}), kOk);
    // Another table of the same file, outside the transaction: its operations must not
    // commit the transaction's changes.
    TableHandle reader = handleOf(m_alphaDeclaration);
    ASSERT_EQ(reader.open(), kOk);
    ASSERT_EQ(reader.startOfTable(), kOk);
    ASSERT_EQ(reader.next(), kOk);
    ASSERT_EQ(reader.close(), kOk);

    ASSERT_EQ(m_beta.rollbackTransaction(), kOk);
    EXPECT_EQ(storedNames(m_alphaDeclaration), Names{"a1"});
    EXPECT_EQ(storedNames(m_betaDeclaration), Names{"b1"});
    std::uint32_t rows = 0;
    ASSERT_EQ(m_alpha.rowCount(rows), kOk);
    EXPECT_EQ(rows, 1u) << "the handle sees the rolled back state too";
}

TEST_F(TransactionTest, OneChangedFileCommitsWithoutTheControlFile) {
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_beta, {"b2"}), kOk);
    ASSERT_EQ(m_alpha.commitTransaction(), kOk);
    EXPECT_EQ(storedNames(m_betaDeclaration), (Names{"b1", "b2"}));
    EXPECT_FALSE(m_disk.exists(m_dir.file(Transaction::kDefaultControlFileName)));
    EXPECT_EQ(markerIn(m_betaDeclaration), std::nullopt);
}

// Commits started in the same second: each takes the first number its control file does
// not list, so one still being committed elsewhere is never reused.
TEST_F(TransactionTest, NumbersSkipThoseTheControlFileLists) {
    const std::string controlFile = m_dir.file("SHARED.TCF");
    std::string answer;
    ASSERT_EQ(m_alpha.sendCommand("TCF=" + controlFile, answer), kOk);
    ASSERT_NO_FATAL_FAILURE(listNumbers(controlFile, {500, 501}));
    m_registry.stores().transaction().setClock([] { return 500u; });

    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_alpha, {"a2"}), kOk);
    ASSERT_EQ(addNames(m_beta, {"b2"}), kOk);
    ASSERT_EQ(m_alpha.commitTransaction(), kOk);
    EXPECT_EQ(markerIn(m_alphaDeclaration), (TransactionMarker{502, "SHARED.TCF"}));
    EXPECT_EQ(markerIn(m_betaDeclaration), (TransactionMarker{502, "SHARED.TCF"}));
    EXPECT_EQ(listedNumbers(controlFile), (std::vector<std::uint32_t>{500, 501}));
}

TEST_F(TransactionTest, ControlFileInUseElsewhereRollsBack) {
    std::unique_ptr<FileIo> held;
    ASSERT_EQ(m_disk.open({.path = m_dir.file(Transaction::kDefaultControlFileName),
                           .sharing = Sharing::DenyAll,
                           .create = true},
                          held),
              0);
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_alpha, {"a2"}), kOk);
    ASSERT_EQ(addNames(m_beta, {"b2"}), kOk);
    EXPECT_EQ(m_alpha.commitTransaction(), kAccessDenied);
    EXPECT_FALSE(m_beta.flags().has(StateFlag::Transaction));
    EXPECT_EQ(storedNames(m_alphaDeclaration), Names{"a1"});
    EXPECT_EQ(storedNames(m_betaDeclaration), Names{"b1"});
    std::uint32_t rows = 0;
    ASSERT_EQ(m_beta.rowCount(rows), kOk);
    EXPECT_EQ(rows, 1u);
}

TEST_F(TransactionTest, DestroyedTableLeavesItsChangesWithTheTransaction) {
    const Declaration gammaDeclaration = nameListDeclaration("gamma\\!users");
    ASSERT_NO_FATAL_FAILURE(beginBoth());
    ASSERT_EQ(addNames(m_alpha, {"a2"}), kOk);
    {
        TableHandle gamma = handleOf(gammaDeclaration);
        ASSERT_EQ(gamma.create(), kOk);
        ASSERT_EQ(gamma.open(), kOk);
        ASSERT_EQ(gamma.beginTransaction(), kOk);
        ASSERT_EQ(addNames(gamma, {"g1"}), kOk);
    }
    EXPECT_EQ(storedNames(gammaDeclaration), Names{}) << "destroying the table committed nothing";
    ASSERT_EQ(m_beta.commitTransaction(), kOk);
    EXPECT_EQ(storedNames(m_alphaDeclaration), (Names{"a1", "a2"}));
    EXPECT_EQ(storedNames(gammaDeclaration), Names{"g1"});
}

// Another program's transaction holds the file's writer's lock until it ends: a begin with
// a lock time-out gives up after it with 32 and leaves nothing behind, so a window that asked
// is not frozen; once the other transaction ends, the same begin goes through.
using TransactionLockTest = test::TwoProgramsTest;

TEST_F(TransactionLockTest, BeginWaitsForTheWritersLockOnlyAsLongAsItsTimeOut) {
    ASSERT_EQ(m_theirs.beginTransaction(), kOk);
    setName(m_theirs.buffer(), "theirs");
    ASSERT_EQ(m_theirs.add(), kOk);

    const Env::Clock::time_point start = m_clock.now();
    EXPECT_EQ(m_mine.beginTransaction(1), kFileIsAlreadyLocked);
    const Env::Clock::duration waited = m_clock.now() - start;
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LE(waited, std::chrono::seconds(1) + kLockRetryPause);
    EXPECT_FALSE(m_mine.flags().has(StateFlag::Transaction)) << "a refused begin leaves none";

    ASSERT_EQ(m_theirs.commitTransaction(), kOk);
    ASSERT_EQ(m_mine.beginTransaction(1), kOk);
    setName(m_mine.buffer(), "mine");
    ASSERT_EQ(m_mine.add(), kOk);
    ASSERT_EQ(m_mine.commitTransaction(), kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(m_theirs.rowCount(rows), kOk);
    EXPECT_EQ(rows, 2u);
}

}  // namespace
}  // namespace vtx
