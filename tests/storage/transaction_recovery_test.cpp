// The recovery decision for a file whose commit stopped after its phase 1: the marker of
// the new state against the control file it names.
#include "storage/transaction_recovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "storage/control_file.h"
#include "storage/record_keys.h"
#include "tests/support/fault_file_io.h"
#include "tests/support/memory_disk_env.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::MemoryDisk;
using test::RecordMap;

const std::string kPath = "DATA.VTX";
const std::string kControlPath = "T.TCF";
constexpr std::uint32_t kNumber = 7;

const RecordMap kOld = {{"old", "1"}};
const RecordMap kNewWithoutMarker = {{"new", "2"}, {"old", "1"}};

enum class Found { Old, New, Refused };

class TransactionRecoveryTest : public testing::Test {
protected:
    // The disk as it is now (a test may start a fresh one).
    test::MemoryDiskEnv diskEnv() { return test::MemoryDiskEnv(m_disk); }

    // The data file holds kOld; its next commit, to kNew, stops right after phase 1 as the
    // prepared file of a transaction does, or (withMarker false) is cut by a power loss
    // after phase 1 of an ordinary commit.
    void interruptCommit(bool withMarker) {
        m_new = kNewWithoutMarker;
        if (withMarker)
            m_new[transactionMarkerKey()] = encodeTransactionMarker({kNumber, kControlPath});
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(m_disk, kPath, store), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("old", "1"), kOk);
        ASSERT_EQ(store->endOperation(), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("new", "2"), kOk);
        if (withMarker) {
            ASSERT_EQ(store->prepare({kNumber, kControlPath}), kOk);
            return;  // the store goes away without phase 2
        }
        m_disk.setFaultPlan({.powerLossAfterFlush = 2});
        EXPECT_NE(store->endOperation(), kOk);
        store.reset();
        m_disk.restart();
    }

    void listNumbers(const std::vector<std::uint32_t>& numbers) {
        std::unique_ptr<ControlFile> control;
        int osError = 0;
        test::MemoryDiskEnv env = diskEnv();
        ASSERT_EQ(ControlFile::open(env, kControlPath, ControlFile::Use::Commit, control, osError),
                  kOk);
        for (const std::uint32_t number : numbers)
            ASSERT_EQ(control->add(number), kOk);
    }

    Found reopen() {
        test::MemoryDiskEnv env = diskEnv();
        return reopen(env);
    }
    Found reopen(Env& controlEnv) {
        StoreOptions options;
        options.transactionUnfinished = [&](Store& store) {
            return decideInterruptedCommit(store, controlEnv);
        };
        std::unique_ptr<Store> store;
        const ErrorCode error = test::openStore(m_disk, kPath, store, options);
        if (error != kOk) {
            EXPECT_EQ(error, kInvalidDataFile);
            EXPECT_TRUE(test::verifyDiskFile(m_disk, kPath).unfinishedCommit)
                << "a refused file keeps its shadow area";
            return Found::Refused;
        }
        const Found found = test::holdsRecords(*store, kOld) ? Found::Old : Found::New;
        if (found == Found::New) {
            EXPECT_TRUE(test::holdsRecords(*store, m_new));
        }
        // A write settles the file in the state it showed.
        EXPECT_EQ(store->beginWrite(), kOk);
        EXPECT_EQ(store->endOperation(), kOk);
        store.reset();
        EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
        EXPECT_FALSE(test::verifyDiskFile(m_disk, kPath).unfinishedCommit);
        EXPECT_EQ(test::openStore(m_disk, kPath, store), kOk);
        EXPECT_TRUE(test::holdsRecords(*store, found == Found::Old ? kOld : m_new));
        return found;
    }

    MemoryDisk m_disk;
    RecordMap m_new;  // the interrupted commit's state
};

TEST_F(TransactionRecoveryTest, DecidesByTheControlFile) {
    struct Case {
        const char* name;
        bool withMarker;
        enum { Missing, Lists, Unlisted, Damaged } control;
        Found expected;
    };
    const Case cases[] = {
        {"number listed: the transaction did not complete", true, Case::Lists, Found::Old},
        {"number no longer listed", true, Case::Unlisted, Found::New},
        {"no control file", true, Case::Missing, Found::New},
        {"control file damaged", true, Case::Damaged, Found::Refused},
        {"no marker: an ordinary commit", false, Case::Lists, Found::New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_disk = MemoryDisk();
        ASSERT_NO_FATAL_FAILURE(interruptCommit(c.withMarker));
        if (c.control == Case::Lists) {
            ASSERT_NO_FATAL_FAILURE(listNumbers({kNumber - 1, kNumber}));
        }
        if (c.control == Case::Unlisted) {
            ASSERT_NO_FATAL_FAILURE(listNumbers({kNumber + 1}));
        }
        if (c.control == Case::Damaged)
            m_disk.setContents(kControlPath, std::vector<std::uint8_t>(512, 0x5A));
        EXPECT_EQ(reopen(), c.expected);
    }
}

// Another program committing holds the control file without sharing: the decision waits
// for it, and refuses when it does not let go.
TEST_F(TransactionRecoveryTest, WaitsForAControlFileInUse) {
    ASSERT_NO_FATAL_FAILURE(interruptCommit(true));
    ASSERT_NO_FATAL_FAILURE(listNumbers({kNumber}));

    // Refuses the control file three times, as a file another program holds.
    class BusyAtFirst final : public ForwardingEnv {
    public:
        using ForwardingEnv::ForwardingEnv;
        int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override {
            if (request.path == kControlPath && refusals > 0) {
                --refusals;
                return EACCES;
            }
            return ForwardingEnv::openFile(request, file);
        }
        int refusals = 3;
    };
    test::MemoryDiskEnv disk = diskEnv();
    BusyAtFirst busyAtFirst(disk);
    EXPECT_EQ(reopen(busyAtFirst), Found::Old);
    EXPECT_EQ(busyAtFirst.refusals, 0);

    m_disk = MemoryDisk();
    ASSERT_NO_FATAL_FAILURE(interruptCommit(true));
    ASSERT_NO_FATAL_FAILURE(listNumbers({kNumber}));
    std::unique_ptr<FileIo> held;
    ASSERT_EQ(m_disk.open({.path = kControlPath, .sharing = Sharing::DenyAll}, held), 0);
    EXPECT_EQ(reopen(), Found::Refused);
}

}  // namespace
}  // namespace vtx
