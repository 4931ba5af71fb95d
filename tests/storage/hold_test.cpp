// Held rows between two programs on a real file: a timed hold gives up with 43, a hold
// without limit waits for the holder and then sees its change, puts and removals of a row
// held elsewhere are refused, and the ways a hold ends (release, the next read, an add, a
// put, closing the table) each let the other program in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/committed_rows.h"
#include "tests/support/fake_clock.h"
#include "tests/support/name_list_table.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"
#include "vtx/store_registry.h"

namespace vtx {
namespace {

using namespace std::chrono_literals;
using test::nameOf;
using test::setName;
class HoldTest : public test::TwoProgramsTest {
protected:
    void SetUp() override {
        TwoProgramsTest::SetUp();
        for (const char* name : {"ANN", "BOB"}) {
            setName(m_mine.buffer(), name);
            ASSERT_EQ(m_mine.add(), kOk);
            ASSERT_EQ(m_mine.recordNumber(m_records.emplace_back()), kOk);
        }
    }

    // Reads the first row with a hold, as the holder.
    void holdFirstRow(TableHandle& table) {
        ASSERT_EQ(table.hold(), kOk);
        ASSERT_EQ(table.getByRecordNumber(m_records[0]), kOk);
    }

    // Whether the other program can hold the first row now, trying once.
    bool theyCanHoldFirstRow() {
        EXPECT_EQ(m_theirs.hold(0), kOk);
        const ErrorCode error = m_theirs.getByRecordNumber(m_records[0]);
        EXPECT_EQ(m_theirs.releaseRow(), kOk);
        return error == kOk;
    }

    std::vector<std::uint32_t> m_records;
};

TEST_F(HoldTest, ATimedHoldGivesUpAfterItsTimeOutAndSucceedsOnceReleased) {
    ASSERT_EQ(m_mine.hold(2), kOk);
    ASSERT_EQ(m_mine.getByRecordNumber(m_records[0]), kOk);

    setName(m_theirs.buffer(), "UNTOUCHED");
    ASSERT_EQ(m_theirs.hold(1), kOk);
    const Env::Clock::time_point start = m_clock.now();
    EXPECT_EQ(m_theirs.getByRecordNumber(m_records[0]), kRecordIsAlreadyHeld);
    const Env::Clock::duration waited = m_clock.now() - start;
    EXPECT_GE(waited, 1s);
    EXPECT_LE(waited, 1s + kLockRetryPause);
    EXPECT_EQ(nameOf(m_theirs.buffer()), "UNTOUCHED") << "a failed read leaves the buffer";
    EXPECT_FALSE(m_theirs.flags().has(StateFlag::CurrentRow));

    ASSERT_EQ(m_theirs.getByRecordNumber(m_records[0]), kOk) << "reading without a hold";
    EXPECT_EQ(nameOf(m_theirs.buffer()), "ANN");

    ASSERT_EQ(m_mine.releaseRow(), kOk);
    ASSERT_EQ(m_theirs.hold(1), kOk);
    EXPECT_EQ(m_theirs.getByRecordNumber(m_records[0]), kOk);
}

TEST_F(HoldTest, AWaitingReadSeesTheHoldersChange) {
    ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
    std::atomic<bool> done = false;
    ErrorCode waited = kOk;
    std::thread other([&] {
        waited = m_theirs.hold();
        if (waited == kOk) waited = m_theirs.getByRecordNumber(m_records[0]);
        done = true;
    });
    EXPECT_TRUE(m_clock.waitForPauses(1)) << "the read never waited";
    EXPECT_FALSE(done) << "the read waits for the holder";
    setName(m_mine.buffer(), "ANNA");
    ASSERT_EQ(m_mine.put(), kOk);  // ends the hold
    other.join();
    ASSERT_EQ(waited, kOk);
    EXPECT_EQ(nameOf(m_theirs.buffer()), "ANNA");
    ASSERT_EQ(m_mine.hold(0), kOk);
    EXPECT_EQ(m_mine.getByRecordNumber(m_records[0]), kRecordIsAlreadyHeld) << "theirs now";
}

TEST_F(HoldTest, PutAndRemovalOfARowHeldElsewhereAreRefused) {
    ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
    ASSERT_EQ(m_theirs.getByRecordNumber(m_records[0]), kOk);
    setName(m_theirs.buffer(), "THEIRS");
    EXPECT_EQ(m_theirs.put(), kAccessDenied);
    EXPECT_EQ(m_theirs.removeRow(), kRecordNotAvailable);
    std::vector<Row> rows;
    ASSERT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(nameOf(rows[0]), "ANN");

    ASSERT_EQ(m_mine.releaseRow(), kOk);
    EXPECT_EQ(m_theirs.put(), kOk);
    EXPECT_EQ(m_theirs.removeRow(), kOk);
    ASSERT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(HoldTest, EachWayOfEndingAHoldLetsTheOtherProgramIn) {
    struct Case {
        const char* name;
        std::function<ErrorCode(TableHandle&)> end;
    };
    const Case cases[] = {
        {"release", [](TableHandle& t) { return t.releaseRow(); }},
        {"the next read", [&](TableHandle& t) { return t.getByRecordNumber(m_records[1]); }},
        {"an add",
         [](TableHandle& t) {
             setName(t.buffer(), "CAROL");
             return t.add();
         }},
        {"a put of the row", [](TableHandle& t) { return t.put(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
        EXPECT_FALSE(theyCanHoldFirstRow());
        ASSERT_EQ(c.end(m_mine), kOk);
        EXPECT_TRUE(theyCanHoldFirstRow());
    }
}

TEST_F(HoldTest, ClosingATableReleasesItsRowWhileAnotherTableKeepsTheFileOpen) {
    TableHandle sameFile(m_declaration, m_program, m_dir.path());
    ASSERT_EQ(sameFile.open(), kOk);
    ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
    ASSERT_EQ(m_mine.close(), kOk);
    EXPECT_TRUE(theyCanHoldFirstRow());
}

// The tables share the program's file description, whose locks the operating system would
// grant twice; the second table must be refused all the same, and must not free the first
// table's row when it is done.
TEST_F(HoldTest, AnotherTableOfTheSameProgramCannotChangeAHeldRow) {
    TableHandle sameFile(m_declaration, m_program, m_dir.path());
    ASSERT_EQ(sameFile.open(), kOk);
    ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
    ASSERT_EQ(sameFile.getByRecordNumber(m_records[0]), kOk);
    setName(sameFile.buffer(), "SAME");
    EXPECT_EQ(sameFile.put(), kAccessDenied);
    EXPECT_EQ(sameFile.removeRow(), kRecordNotAvailable);
    EXPECT_FALSE(theyCanHoldFirstRow());

    ASSERT_EQ(m_mine.releaseRow(), kOk);
    EXPECT_EQ(sameFile.put(), kOk);
    EXPECT_TRUE(theyCanHoldFirstRow());
}

// Waiting would need the transaction's changes committed, so the read fails at once and
// the changes stay the transaction's.
TEST_F(HoldTest, AHoldConflictInsideATransactionFailsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(holdFirstRow(m_mine));
    ASSERT_EQ(m_theirs.beginTransaction(), kOk);
    setName(m_theirs.buffer(), "PENDING");
    ASSERT_EQ(m_theirs.add(), kOk);
    ASSERT_EQ(m_theirs.hold(), kOk);  // no time-out
    EXPECT_EQ(m_theirs.getByRecordNumber(m_records[0]), kRecordIsAlreadyHeld);
    EXPECT_EQ(m_clock.pauses(), 0u) << "refused without waiting";
    ASSERT_EQ(m_theirs.rollbackTransaction(), kOk);

    std::vector<Row> rows;
    ASSERT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
    EXPECT_EQ(rows.size(), 2u) << "the transaction's add was not committed";
}

}  // namespace
}  // namespace vtx
