// Stream mode on real files, watched from a second program: operations stop committing
// until 40 pages are changed, keeping the header lock meanwhile; flush and closing commit
// what is left, and the state rules let stream mode be switched on twice or flushed when
// off without an error. On the in-memory disk, counting its flushes shows how seldom a run
// of adds commits in stream mode, against a commit per add without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/committed_rows.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/lock_probe.h"
#include "tests/support/name_list_table.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"
#include "vtx/file_io.h"

namespace vtx {
namespace {

using test::setName;

// The table I work on is m_mine; m_theirs watches what is committed.
class DriverStreamTest : public test::TwoProgramsTest {
protected:
    void addRows(int count, std::size_t notesSize = 0) {
        for (int i = 0; i < count; ++i, ++m_added) {
            setName(m_mine.buffer(), "ROW" + std::to_string(m_added));
            m_mine.buffer().memos[0].replace(0, notesSize, std::string(notesSize, 'n'));
            ASSERT_EQ(m_mine.add(), kOk);
        }
    }

    // The rows the file holds committed, read without waiting for my header lock.
    std::size_t committedRows() {
        std::vector<Row> rows;
        EXPECT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
        return rows.size();
    }

    // Whether another program would wait for the header lock now.
    bool headerLocked() {
        return test::headerLockedByOthers(test::dataFilePath(m_declaration, m_dir.path()));
    }

    int m_added = 0;
};

TEST_F(DriverStreamTest, FlushCommitsWhatTheOperationsDeferred) {
    ASSERT_EQ(m_mine.stream(), kOk);
    EXPECT_TRUE(m_mine.flags().has(StateFlag::Stream));
    EXPECT_FALSE(headerLocked()) << "nothing pending, nothing held";
    addRows(3);
    EXPECT_EQ(committedRows(), 0u);
    EXPECT_TRUE(headerLocked()) << "the deferred changes keep the writer's lock";

    ASSERT_EQ(m_mine.flush(), kOk);
    EXPECT_FALSE(m_mine.flags().has(StateFlag::Stream));
    EXPECT_FALSE(headerLocked());
    std::uint32_t rows = 0;
    ASSERT_EQ(m_theirs.rowCount(rows), kOk);
    EXPECT_EQ(rows, 3u);
    addRows(1);  // stream mode is over: this add commits at once
    EXPECT_EQ(committedRows(), 4u);
}

TEST_F(DriverStreamTest, TheOperationThatReachesFortyChangedPagesCommits) {
    ASSERT_EQ(m_mine.stream(), kOk);
    // Rows with full notes change a leaf page every few rows.
    std::size_t seen = 0;
    while (seen == 0 && m_added < 2000) {
        addRows(1, 100);
        seen = committedRows();
    }
    EXPECT_GT(seen, 10u);
    EXPECT_EQ(seen, static_cast<std::size_t>(m_added)) << "the commit takes every row so far";
    EXPECT_FALSE(headerLocked()) << "the committing operation lets go of the file";
    addRows(1);
    EXPECT_EQ(committedRows(), seen);
    ASSERT_EQ(m_mine.flush(), kOk);
    EXPECT_EQ(committedRows(), static_cast<std::size_t>(m_added));
}

TEST_F(DriverStreamTest, ClosingAndDroppingTheHandleCommit) {
    ASSERT_EQ(m_mine.stream(), kOk);
    addRows(2);
    ASSERT_EQ(m_mine.close(), kOk);
    EXPECT_EQ(committedRows(), 2u);

    {
        TableHandle dropped(m_declaration, m_program, m_dir.path());
        ASSERT_EQ(dropped.open(), kOk);
        ASSERT_EQ(dropped.stream(), kOk);
        setName(dropped.buffer(), "LAST");
        ASSERT_EQ(dropped.add(), kOk);
    }
    EXPECT_EQ(committedRows(), 3u);
}

TEST_F(DriverStreamTest, SwitchingTwiceOrFlushingWhenOffIsNoError) {
    EXPECT_EQ(m_mine.flush(), kOk);
    EXPECT_FALSE(m_mine.flags().has(StateFlag::Stream));
    ASSERT_EQ(m_mine.stream(), kOk);
    EXPECT_EQ(m_mine.stream(), kOk);
    EXPECT_TRUE(m_mine.flags().has(StateFlag::Stream));
    ASSERT_EQ(m_mine.close(), kOk);
    EXPECT_EQ(m_mine.stream(), kFileNotOpen);
}

// My table on the in-memory disk, whose flushes show when an operation commits.
class StreamFlushTest : public test::DriverTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openWithRows(m_table, {})); }

    // Adds a row with notes of that many bytes; the flushes the add made.
    std::uint64_t flushesOfAdd(std::size_t notesSize = 0) {
        setName(m_table.buffer(), "ROW" + std::to_string(m_added++));
        m_table.buffer().memos[0].replace(0, notesSize, std::string(notesSize, 'n'));
        const std::uint64_t before = m_disk.flushCount();
        EXPECT_EQ(m_table.add(), kOk);
        return m_disk.flushCount() - before;
    }

    std::uint64_t flushesOfFlush() {
        const std::uint64_t before = m_disk.flushCount();
        EXPECT_EQ(m_table.flush(), kOk);
        return m_disk.flushCount() - before;
    }

    TableHandle m_table = handleOf(m_declaration);
    int m_added = 0;
};

TEST_F(StreamFlushTest, WithoutStreamModeEveryAddFlushes) {
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(flushesOfAdd(), 0u) << "add " << i;
}

TEST_F(StreamFlushTest, AddsThatChangeFewPagesFlushOnlyAtTheFlush) {
    ASSERT_EQ(m_table.stream(), kOk);
    std::uint64_t flushed = 0;
    for (int i = 0; i < 100; ++i)
        flushed += flushesOfAdd();
    EXPECT_EQ(flushed, 0u) << "100 small rows change far fewer than 40 pages";
    EXPECT_GT(flushesOfFlush(), 0u);
    EXPECT_GT(flushesOfAdd(), 0u) << "stream mode ended with the flush";
}

TEST_F(StreamFlushTest, AddsFlushOnlyWhenTheyReachFortyChangedPages) {
    ASSERT_EQ(m_table.stream(), kOk);
    std::vector<int> committing;  // the adds that flushed, counted from 0
    for (int i = 0; i < 3000 && committing.size() < 3; ++i)
        if (flushesOfAdd(100) > 0) committing.push_back(i);
    ASSERT_EQ(committing.size(), 3u);
    // An add of a full row changes its leaf and key pages, a few more when it splits one, and
    // a page holds dozens of such rows: 40 changed pages take hundreds of adds (about 430 on
    // this table). Committing at far fewer pages shows as flushes closer together; at far
    // more, as fewer than three commits in the run.
    int previous = -1;
    for (const int add : committing) {
        EXPECT_GE(add - previous, 100) << "add " << add << " flushed soon after add " << previous;
        previous = add;
    }
    EXPECT_EQ(flushesOfAdd(100), 0u) << "the add after a commit starts a new run";
    EXPECT_GT(flushesOfFlush(), 0u);
}

}  // namespace
}  // namespace vtx
