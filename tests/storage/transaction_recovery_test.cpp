// The recovery decision for a file whose commit stopped after its phase 1: the marker of
// the new state against the control file it names, found where the marker says or beside
// the data file; an ordinary commit of a file that took part in an earlier transaction
// never asks.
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

const std::string kPath = "data/DATA.VTX";
const std::string kControlPath = "data/T.TCF";
const std::string kControlName = "T.TCF";  // as the marker records it: beside the data file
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
    // after phase 1 of an ordinary commit. A marker names the control file as `recorded`;
    // an earlier marker, when given, is in the old state already.
    void interruptCommit(bool withMarker, const std::string& recorded = kControlName,
                         std::optional<TransactionMarker> earlier = std::nullopt) {
        m_new = kNewWithoutMarker;
        if (withMarker)
            m_new[transactionMarkerKey()] = encodeTransactionMarker({kNumber, recorded});
        else if (earlier)
            m_new[transactionMarkerKey()] = encodeTransactionMarker(*earlier);
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(m_disk, kPath, store), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("old", "1"), kOk);
        if (earlier) {
            ASSERT_EQ(store->insert(transactionMarkerKey(), encodeTransactionMarker(*earlier)),
                      kOk);
        }
        ASSERT_EQ(store->endOperation(), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert("new", "2"), kOk);
        if (withMarker) {
            ASSERT_EQ(store->prepare({kNumber, recorded}), kOk);
            return;  // the store goes away without phase 2
        }
        m_disk.setFaultPlan({.powerLossAfterFlush = 2});
        EXPECT_EQ(store->endOperation(), kOk) << "stored, though not settled";
        store.reset();
        m_disk.restart();
    }

    void listNumbers(const std::vector<std::uint32_t>& numbers,
                     const std::string& controlPath = kControlPath) {
        std::unique_ptr<ControlFile> control;
        int osError = 0;
        test::MemoryDiskEnv env = diskEnv();
        ASSERT_EQ(ControlFile::open(env, controlPath, ControlFile::Use::Commit, control, osError),
                  kOk);
        for (const std::uint32_t number : numbers)
            ASSERT_EQ(control->add(number), kOk);
    }

    Found reopen() {
        test::MemoryDiskEnv env = diskEnv();
        return reopen(env);
    }
    // Opens the file for reading, then for writing, which settles it: both decide alike.
    Found reopen(Env& controlEnv) {
        const Found read = reopenAs(controlEnv, true);
        const Found written = reopenAs(controlEnv, false);
        EXPECT_EQ(read, written) << "a reader saw another state than the settlement";
        return written;
    }
    Found reopenAs(Env& controlEnv, bool readOnly) {
        StoreOptions options;
        options.readOnly = readOnly;
        options.transactionUnfinished = [&](Store& store) {
            return decideInterruptedCommit(store, controlEnv, kPath, &m_why);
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
        EXPECT_EQ(store->endOperation(), kOk);
        store.reset();
        EXPECT_EQ(test::verifyDiskFile(m_disk, kPath).unfinishedCommit, readOnly)
            << "only an open that may write settles the file";
        if (readOnly) return found;
        EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
        EXPECT_FALSE(test::verifyDiskFile(m_disk, kPath).unfinishedCommit);
        EXPECT_EQ(test::openStore(m_disk, kPath, store), kOk);
        EXPECT_TRUE(test::holdsRecords(*store, found == Found::Old ? kOld : m_new));
        return found;
    }

    MemoryDisk m_disk;
    RecordMap m_new;    // the interrupted commit's state
    std::string m_why;  // of the last refusal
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
        {"control file deleted: its answer is unknown", true, Case::Missing, Found::Refused},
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
    EXPECT_EQ(m_why, "its transaction control file data/T.TCF cannot be read");
}

// Where the marker's control file is found: a name relative to the data file's folder, a
// path as it was recorded, or (a folder moved since) the same name beside the data file.
TEST_F(TransactionRecoveryTest, FindsTheControlFileWhereTheMarkerSaysOrBesideTheFile) {
    struct Case {
        const char* name;
        std::string recorded;
        std::string listedIn;
        Found expected;
    };
    const Case cases[] = {
        {"relative: beside the data file", kControlName, kControlPath, Found::Old},
        {"a path elsewhere", "/shared/X.TCF", "/shared/X.TCF", Found::Old},
        {"a path that moved away: beside the data file", "/before/the/move/T.TCF", kControlPath,
         Found::Old},
        {"a path that moved away, nothing beside", "/before/the/move/T.TCF", "other/T.TCF",
         Found::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_disk = MemoryDisk();
        ASSERT_NO_FATAL_FAILURE(interruptCommit(true, c.recorded));
        ASSERT_NO_FATAL_FAILURE(listNumbers({kNumber}, c.listedIn));
        EXPECT_EQ(reopen(), c.expected);
    }
    EXPECT_EQ(m_why,
              "its transaction control file /before/the/move/T.TCF is missing; restore it and "
              "open the file again");
}

// An ordinary commit of a file whose marker an earlier transaction left completes without
// its control file: that transaction ended long ago, whatever became of the file.
TEST_F(TransactionRecoveryTest, AnOrdinaryCommitNeverAsksTheControlFile) {
    ASSERT_NO_FATAL_FAILURE(interruptCommit(false, kControlName, TransactionMarker{3, "GONE.TCF"}));
    EXPECT_EQ(reopen(), Found::New);
    EXPECT_TRUE(m_why.empty());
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
