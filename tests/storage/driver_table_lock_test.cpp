// Table locks between two programs on a real file: a timed lock gives 32 once its time is
// up, unlocking or closing lets the other program in, locking twice is no error, and the
// lock keeps nobody from reading or adding rows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "storage/lock_region.h"
#include "tests/support/fake_clock.h"
#include "tests/support/name_list_table.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::setName;

TEST(LockRegion, NumbersAreTheirKeyBytesReadLittleEndian) {
    EXPECT_EQ(numberLockOffset(1), kNumberLockBase + 0x01000000);
    EXPECT_EQ(numberLockOffset(0x01020304), kNumberLockBase + 0x04030201);
    EXPECT_EQ(numberLockOffset(0xFFFFFFFF), (kNumberLockBase + 0xFFFFFFFF) % (1ull << 32))
        << "offsets wrap at 2^32";
}

using DriverTableLockTest = test::TwoProgramsTest;

TEST_F(DriverTableLockTest, ATimedLockGivesUpWhenAnotherProgramHoldsTheTable) {
    ASSERT_EQ(m_mine.lockTable(), kOk);
    EXPECT_TRUE(m_mine.flags().has(StateFlag::Locked));
    EXPECT_TRUE(m_mine.flags().has(StateFlag::Exclusive));
    EXPECT_EQ(m_mine.lockTable(), kOk) << "locking twice does nothing";

    const Env::Clock::time_point start = m_clock.now();
    EXPECT_EQ(m_theirs.lockTable(1), kFileIsAlreadyLocked);
    const Env::Clock::duration waited = m_clock.now() - start;
    EXPECT_GE(waited, std::chrono::seconds(1));
    EXPECT_LE(waited, std::chrono::seconds(1) + kLockRetryPause);
    EXPECT_FALSE(m_theirs.flags().has(StateFlag::Locked));

    setName(m_theirs.buffer(), "ANN");
    EXPECT_EQ(m_theirs.add(), kOk) << "the lock does not keep others from the rows";

    ASSERT_EQ(m_mine.unlockTable(), kOk);
    EXPECT_FALSE(m_mine.flags().has(StateFlag::Locked));
    EXPECT_EQ(m_theirs.lockTable(0), kOk);
    EXPECT_EQ(m_mine.lockTable(0), kFileIsAlreadyLocked);
}

TEST_F(DriverTableLockTest, ClosingReleasesTheLock) {
    TableHandle sameFile(m_declaration, m_program, m_dir.path());
    ASSERT_EQ(sameFile.open(), kOk);  // keeps the store open after m_mine closes
    ASSERT_EQ(m_mine.lockTable(), kOk);
    ASSERT_EQ(m_mine.close(), kOk);
    EXPECT_EQ(m_theirs.lockTable(0), kOk);
    EXPECT_EQ(m_mine.unlockTable(), kFileNotOpen);
}

}  // namespace
}  // namespace vtx
