// Watched rows between two programs on a real file: a put of a watched row that the other
// program changed since it was read gives 89 and writes nothing, whether the row or only a
// memo changed (also when the watched read skipped the memos); reading again lets the put
// through. The watch ends with the put and with the next read, and removal ignores it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/committed_rows.h"
#include "tests/support/name_list_table.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"

namespace vtx {
namespace {

using test::nameOf;
using test::setName;

constexpr std::size_t kNotesSize = 100;

void setNotes(Row& row, const std::string& notes) {
    row.memos[0] = notes;
    row.memos[0].resize(kNotesSize, ' ');
}

class WatchTest : public test::TwoProgramsTest {
protected:
    void SetUp() override {
        TwoProgramsTest::SetUp();
        setName(m_mine.buffer(), "ANN");
        setNotes(m_mine.buffer(), "first notes");
        ASSERT_EQ(m_mine.add(), kOk);
        ASSERT_EQ(m_mine.recordNumber(m_record), kOk);
    }

    // The other program reads the row, changes it and writes it back.
    void theyChange(const std::function<void(Row&)>& change) {
        ASSERT_EQ(m_theirs.getByRecordNumber(m_record), kOk);
        change(m_theirs.buffer());
        ASSERT_EQ(m_theirs.put(), kOk);
    }

    Row committedRow() {
        std::vector<Row> rows;
        EXPECT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
        return rows.size() == 1 ? rows[0] : Row{};
    }

    std::uint32_t m_record = 0;
};

TEST_F(WatchTest, APutOfAWatchedRowChangedElsewhereFailsAndWritesNothing) {
    struct Case {
        const char* name;
        bool readWithoutMemos;
        std::function<void(Row&)> change;
    };
    const Case cases[] = {
        {"the row", false, [](Row& row) { setName(row, "BOB"); }},
        {"only the notes", false, [](Row& row) { setNotes(row, "their notes"); }},
        {"only the notes, read without memos", true,
         [](Row& row) { setNotes(row, "other notes"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_mine.watch(), kOk);
        if (c.readWithoutMemos) {
            ASSERT_EQ(m_mine.noMemo(), kOk);
        }
        ASSERT_EQ(m_mine.getByRecordNumber(m_record), kOk);
        ASSERT_NO_FATAL_FAILURE(theyChange(c.change));
        const Row theirs = committedRow();

        setName(m_mine.buffer(), "MINE");
        EXPECT_EQ(m_mine.put(), kRecordChangedByAnotherStation);
        EXPECT_EQ(committedRow(), theirs) << "nothing written";
        EXPECT_TRUE(m_mine.flags().has(StateFlag::CurrentRow)) << "the row stays current";

        ASSERT_EQ(m_mine.watch(), kOk);
        ASSERT_EQ(m_mine.getByRecordNumber(m_record), kOk);
        setName(m_mine.buffer(), "MINE");
        EXPECT_EQ(m_mine.put(), kOk) << "read again, the row is as watched";
        EXPECT_EQ(nameOf(committedRow()), "MINE");
    }
}

TEST_F(WatchTest, TheWatchEndsWithThePutAndWithTheNextRead) {
    struct Case {
        const char* name;
        std::function<ErrorCode(TableHandle&)> end;
    };
    const Case cases[] = {
        {"a put", [](TableHandle& t) { return t.put(); }},
        {"the next read", [&](TableHandle& t) { return t.getByRecordNumber(m_record); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_mine.watch(), kOk);
        ASSERT_EQ(m_mine.getByRecordNumber(m_record), kOk);
        ASSERT_EQ(c.end(m_mine), kOk);
        ASSERT_NO_FATAL_FAILURE(theyChange([&](Row& row) { setNotes(row, c.name); }));
        setName(m_mine.buffer(), c.name);
        EXPECT_EQ(m_mine.put(), kOk) << "no watch is left to refuse it";
    }
}

TEST_F(WatchTest, RemovalIgnoresTheWatch) {
    ASSERT_EQ(m_mine.watch(), kOk);
    ASSERT_EQ(m_mine.getByRecordNumber(m_record), kOk);
    ASSERT_NO_FATAL_FAILURE(theyChange([](Row& row) { setName(row, "BOB"); }));
    EXPECT_EQ(m_mine.removeRow(), kOk);
    std::vector<Row> rows;
    ASSERT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace vtx
