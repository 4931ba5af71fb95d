// The header lock between programs: which lock each sharing mode takes and when, readers
// that proceed together while a writer waits for both, a table closed after another
// program grew the file, and record numbers kept clear of the header lock's bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "storage/internal_check.h"
#include "storage/lock_region.h"
#include "storage/store.h"
#include "tests/support/committed_rows.h"
#include "tests/support/driver_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/lock_probe.h"
#include "tests/support/name_list_table.h"
#include "tests/support/store_fixture.h"
#include "tests/support/two_programs_fixture.h"
#include "vtx/driver.h"
#include "vtx/error_codes.h"
#include "vtx/store_registry.h"

namespace vtx {
namespace {

using test::setName;

// A file of the in-memory disk that notes what happens to the header lock, one letter each,
// a run of writes and flushes as one 'w': R reader slot taken, W writer's lock taken,
// - header lock given up. It refuses every unlock while refuseUnlocks is set.
class NotingFile final : public FileIo {
public:
    NotingFile(std::unique_ptr<FileIo> file, std::string& notes, const bool& refuseUnlocks)
        : m_file(std::move(file)), m_notes(notes), m_refuseUnlocks(refuseUnlocks) {}

    int read(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got) override {
        return m_file->read(offset, buffer, got);
    }
    int write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        note('w');
        return m_file->write(offset, data);
    }
    int truncate(std::uint64_t length) override { return m_file->truncate(length); }
    int flush() override {
        note('w');
        return m_file->flush();
    }
    int size(std::uint64_t& length) override { return m_file->size(length); }
    int lock(std::uint64_t offset, std::uint64_t length) override {
        const int error = m_file->lock(offset, length);
        if (error == 0 && offset < kNumberLockBase) note(length == 1 ? 'R' : 'W');
        return error;
    }
    int unlock(std::uint64_t offset, std::uint64_t length) override {
        if (m_refuseUnlocks) return EIO;
        if (offset < kNumberLockBase) note('-');
        return m_file->unlock(offset, length);
    }

private:
    void note(char what) {
        if (m_notes.empty() || m_notes.back() != what || what != 'w') m_notes += what;
    }

    std::unique_ptr<FileIo> m_file;
    std::string& m_notes;
    const bool& m_refuseUnlocks;
};

class HeaderLockSharingTest : public test::DriverTest {
protected:
    // The disk's files, each open wrapped in a NotingFile.
    class NotingEnv final : public ForwardingEnv {
    public:
        explicit NotingEnv(HeaderLockSharingTest& test)
            : ForwardingEnv(static_cast<Env&>(test.m_env)), m_test(test) {}
        int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override {
            std::unique_ptr<FileIo> plain;
            const int error = ForwardingEnv::openFile(request, plain);
            if (error == 0)
                file = std::make_unique<NotingFile>(std::move(plain), m_test.m_notes,
                                                    m_test.m_refuseUnlocks);
            return error;
        }

    private:
        HeaderLockSharingTest& m_test;
    };

    std::string m_notes;
    bool m_refuseUnlocks = false;
    NotingEnv m_notingEnv{*this};
    StoreRegistry m_noting{m_notingEnv};
};

TEST_F(HeaderLockSharingTest, EachSharingModeLocksTheHeaderForWhatItLetsOthersDo) {
    struct Case {
        const char* sharing;
        std::uint8_t accessMode;
        const char* add;   // the notes of an add
        const char* read;  // of a read
    };
    const Case cases[] = {
        {"compatibility", 0x02, "Ww-", "R-"}, {"deny none", 0x42, "Ww-", "R-"},
        {"deny read", 0x32, "Ww-", "R-"},  // others may write: locked like deny none
        {"deny write", 0x22, "wWw-", ""},  // only commit phase 2, after phase 1's writes
        {"deny all", 0x12, "w", ""},
    };
    {
        TableHandle creator = handleOf(m_declaration);
        ASSERT_EQ(creator.create(), kOk);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sharing);
        TableHandle table(m_declaration, m_noting, m_dir.path());
        ASSERT_EQ(table.open(c.accessMode), kOk);
        setName(table.buffer(), c.sharing);
        m_notes.clear();
        ASSERT_EQ(table.add(), kOk);
        EXPECT_EQ(m_notes, c.add);
        std::uint32_t record = 0;
        ASSERT_EQ(table.recordNumber(record), kOk);
        m_notes.clear();
        ASSERT_EQ(table.getByRecordNumber(record), kOk);
        EXPECT_EQ(m_notes, c.read);
        ASSERT_EQ(table.close(), kOk);
    }
}

TEST_F(HeaderLockSharingTest, ATransactionKeepsTheWritersLockUntilItEnds) {
    TableHandle creator = handleOf(m_declaration);
    ASSERT_EQ(creator.create(), kOk);
    TableHandle table(m_declaration, m_noting, m_dir.path());
    ASSERT_EQ(table.open(), kOk);
    m_notes.clear();
    ASSERT_EQ(table.beginTransaction(), kOk);
    setName(table.buffer(), "ANN");
    ASSERT_EQ(table.add(), kOk);
    ASSERT_EQ(table.startOfTable(), kOk);
    ASSERT_EQ(table.next(), kOk);
    EXPECT_EQ(m_notes, "W") << "taken once, kept between operations";
    ASSERT_EQ(table.commitTransaction(), kOk);
    EXPECT_EQ(m_notes, "Ww-");
}

TEST_F(HeaderLockSharingTest, ARefusedUnlockIsAnInternalErrorAndRetiresTheStore) {
    TableHandle creator = handleOf(m_declaration);
    ASSERT_EQ(creator.create(), kOk);
    TableHandle table(m_declaration, m_noting, m_dir.path());
    ASSERT_EQ(table.open(), kOk);

    std::vector<int> reported;
    const InternalErrorHandler previous =
        setInternalErrorHandler([&](int number) { reported.push_back(number); });
    m_refuseUnlocks = true;
    setName(table.buffer(), "ANN");
    EXPECT_EQ(table.add(), kInvalidDataFile);
    m_refuseUnlocks = false;
    std::uint32_t rows = 0;
    EXPECT_EQ(table.rowCount(rows), kInvalidDataFile) << "the store is no longer used";
    setInternalErrorHandler(previous);
    EXPECT_EQ(reported, std::vector<int>{internal::kUnlockRefused});
}

using HeaderLockTest = test::TwoProgramsTest;

// Readers in transactions keep their reader slots between operations, which shows them
// holding the file together.
TEST_F(HeaderLockTest, TwoReadersProceedTogetherWhileAWriterWaitsForBoth) {
    setName(m_mine.buffer(), "ANN");
    ASSERT_EQ(m_mine.add(), kOk);
    const std::string path = test::dataFilePath(m_declaration, m_dir.path());

    StoreRegistry firstReaders{m_clock};
    StoreRegistry secondReaders{m_clock};
    TableHandle first(m_declaration, firstReaders, m_dir.path());
    TableHandle second(m_declaration, secondReaders, m_dir.path());
    for (TableHandle* reader : {&first, &second}) {
        ASSERT_EQ(reader->open(0x40), kOk);  // read only, deny none
        ASSERT_EQ(reader->beginTransaction(), kOk);
        ASSERT_EQ(reader->startOfTable(), kOk);
        ASSERT_EQ(reader->next(), kOk);
    }
    int slotsHeld = 0;
    for (std::uint64_t slot = 0; slot < kHeaderLockLength; ++slot)
        slotsHeld += test::lockedByOthers(path, kLockRegionBase + slot, 1) ? 1 : 0;
    EXPECT_EQ(slotsHeld, 2);

    std::atomic<bool> added = false;
    std::thread writer([&] {
        setName(m_theirs.buffer(), "BOB");
        EXPECT_EQ(m_theirs.add(), kOk);
        added = true;
    });
    EXPECT_TRUE(m_clock.waitForPauses(1)) << "the writer never waited";
    EXPECT_FALSE(added) << "the writer waits for the readers";
    EXPECT_EQ(first.rollbackTransaction(), kOk);
    // Two more pauses: the writer has tried again since the first reader left.
    EXPECT_TRUE(m_clock.waitForPauses(m_clock.pauses() + 2));
    EXPECT_FALSE(added) << "one reader is still reading";
    EXPECT_EQ(second.rollbackTransaction(), kOk);
    writer.join();
    EXPECT_TRUE(added);
    EXPECT_FALSE(test::headerLockedByOthers(path));
}

TEST_F(HeaderLockTest, ClosingAfterAnotherProgramGrewTheFileKeepsItsRows) {
    const std::string path = test::dataFilePath(m_declaration, m_dir.path());
    const auto sizeNow = [&] { return std::filesystem::file_size(path); };
    const std::uintmax_t before = sizeNow();
    int added = 0;
    while (sizeNow() < before + 16 * 1024) {
        setName(m_theirs.buffer(), "ROW" + std::to_string(added++));
        m_theirs.buffer().memos[0].assign(100, 'n');
        ASSERT_EQ(m_theirs.add(), kOk);
    }
    ASSERT_EQ(m_mine.close(), kOk);  // the last table of its program: cuts at the end of data

    std::vector<Row> rows;
    ASSERT_EQ(test::committedRows(systemEnv(), m_declaration, m_dir.path(), rows), kOk);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(added));
    std::uint32_t count = 0;
    ASSERT_EQ(m_theirs.rowCount(count), kOk);
    EXPECT_EQ(count, static_cast<std::uint32_t>(added));
}

// Offsets of row locks wrap at 2^32: the numbers whose byte would land on the header lock
// are never issued, so that holding a row cannot shut out every writer.
TEST_F(HeaderLockSharingTest, RecordNumbersSkipThoseWhoseLockByteIsTheHeaderLocks) {
    struct Case {
        std::uint32_t counter;  // the issue counter before the add
        std::uint32_t record;   // the number the add gets
    };
    const Case cases[] = {
        {0x00FBFFFE, 0x00FBFFFF},  // its byte lies just past the header lock region
        {0x00FCFFFE, 0x00FD0000},  // 0x00FCFFFF would take base + 1,024
        {0x00FFFFFE, 0x01000000},  // 0x00FFFFFF would take base
    };
    EXPECT_FALSE(lockByteInHeaderRegion(0x00FBFFFF));
    EXPECT_TRUE(lockByteInHeaderRegion(0x00FCFFFF));
    EXPECT_TRUE(lockByteInHeaderRegion(0x00FFFFFF));

    TableHandle table = handleOf(m_declaration);
    ASSERT_EQ(table.create(), kOk);
    const std::string path = test::dataFilePath(m_declaration, m_dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        {
            std::unique_ptr<Store> store;
            ASSERT_EQ(test::openStore(m_disk, path, store), kOk);
            ASSERT_EQ(store->beginWrite(), kOk);
            ASSERT_EQ(store->raiseIssueCounter(c.counter), kOk);
            ASSERT_EQ(store->endOperation(), kOk);
        }
        ASSERT_EQ(table.open(), kOk);
        setName(table.buffer(), std::to_string(c.counter));
        ASSERT_EQ(table.add(), kOk);
        std::uint32_t record = 0;
        ASSERT_EQ(table.recordNumber(record), kOk);
        EXPECT_EQ(record, c.record);
        ASSERT_EQ(table.close(), kOk);
    }
}

}  // namespace
}  // namespace vtx
