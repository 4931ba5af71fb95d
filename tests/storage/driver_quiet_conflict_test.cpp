// The conflicts the state rules give no error for (locking a locked table, unlocking one
// this handle has not locked, ending a transaction the handle is not in, stream mode on
// twice or flushed when off): each operation does nothing, so neither another handle of
// the same program nor another program sees any change, and the flags stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/committed_rows.h"
#include "tests/support/lock_probe.h"
#include "tests/support/name_list_table.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"
#include "vtx/file_io.h"

namespace vtx {
namespace {

using test::setName;

class QuietConflict;

struct QuietCase {
    const char* name;
    void (*before)(QuietConflict&);      // the state the conflict meets
    ErrorCode (*quiet)(QuietConflict&);  // the operation that meets it
    void (*unchanged)(QuietConflict&);   // what the others see afterwards
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.name;
}

// m_mine and m_second belong to one program, m_theirs to another.
class QuietConflict : public test::TwoProgramsTest, public testing::WithParamInterface<QuietCase> {
public:
    void SetUp() override {
        TwoProgramsTest::SetUp();
        ASSERT_EQ(second.open(), kOk);
    }

    void add(const char* name) {
        setName(mine.buffer(), name);
        ASSERT_EQ(mine.add(), kOk);
    }

    // The rows the file holds committed, read without waiting for anyone's header lock.
    std::size_t committedRows() {
        std::vector<Row> rows;
        EXPECT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
        return rows.size();
    }

    bool headerLockedByMyProgram() {
        return test::headerLockedByOthers(test::dataFilePath(m_declaration, m_dir.path()));
    }

    TableHandle& mine = m_mine;
    TableHandle second{m_declaration, m_program, m_dir.path()};
    TableHandle& theirs = m_theirs;
};

void lockMine(QuietConflict& t) {
    ASSERT_EQ(t.mine.lockTable(), kOk);
}

void beginWithARow(QuietConflict& t) {
    ASSERT_EQ(t.mine.beginTransaction(), kOk);
    t.add("ANN");
}

void streamARow(QuietConflict& t) {
    ASSERT_EQ(t.mine.stream(), kOk);
    t.add("ANN");
}

// My program holds the table lock: neither of its handles nor the other program gets it,
// and one unlock lets it go.
void tableStaysLocked(QuietConflict& t) {
    EXPECT_EQ(t.theirs.lockTable(0), kFileIsAlreadyLocked);
    EXPECT_EQ(t.second.lockTable(0), kFileIsAlreadyLocked);
    ASSERT_EQ(t.mine.unlockTable(), kOk);
    EXPECT_EQ(t.theirs.lockTable(0), kOk);
}

// The row waits, neither committed nor dropped, for the commit or flush that ends it.
void rowStillPending(QuietConflict& t, ErrorCode (TableHandle::*end)()) {
    EXPECT_TRUE(t.headerLockedByMyProgram());
    EXPECT_EQ(t.committedRows(), 0u);
    ASSERT_EQ((t.mine.*end)(), kOk);
    EXPECT_EQ(t.committedRows(), 1u);
}

void transactionGoesOn(QuietConflict& t) {
    rowStillPending(t, &TableHandle::commitTransaction);
}

void streamGoesOn(QuietConflict& t) {
    rowStillPending(t, &TableHandle::flush);
}

const QuietCase kCases[] = {
    {"LockWhileLocked", lockMine, [](QuietConflict& t) { return t.mine.lockTable(); },
     tableStaysLocked},
    {"TimedLockWhileLocked", lockMine, [](QuietConflict& t) { return t.mine.lockTable(0); },
     tableStaysLocked},
    {"UnlockByAnotherHandleOfTheProgram", lockMine,
     [](QuietConflict& t) { return t.second.unlockTable(); }, tableStaysLocked},
    {"CommitByAHandleOutsideTheTransaction", beginWithARow,
     [](QuietConflict& t) { return t.second.commitTransaction(); }, transactionGoesOn},
    {"RollbackByAHandleOutsideTheTransaction", beginWithARow,
     [](QuietConflict& t) { return t.second.rollbackTransaction(); }, transactionGoesOn},
    {"FlushWithoutStreamMode", beginWithARow, [](QuietConflict& t) { return t.mine.flush(); },
     transactionGoesOn},
    {"StreamOnTwice", streamARow, [](QuietConflict& t) { return t.mine.stream(); }, streamGoesOn},
};

TEST_P(QuietConflict, DoesNothingThatAnyoneSees) {
    const QuietCase& c = GetParam();
    c.before(*this);
    const StateFlags mineBefore = mine.flags();
    const StateFlags secondBefore = second.flags();
    EXPECT_EQ(c.quiet(*this), kOk);
    EXPECT_EQ(mine.flags(), mineBefore);
    EXPECT_EQ(second.flags(), secondBefore);
    c.unchanged(*this);
}

INSTANTIATE_TEST_SUITE_P(Handles, QuietConflict, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QuietCase>& tested) {
                             return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace vtx
