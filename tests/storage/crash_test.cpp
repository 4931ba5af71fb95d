// Crash safety of the commit. A workload of several commits is cut by a power loss after
// every write and after every flush of every commit in turn, by a power loss during the
// recovery that follows, and by failed and short writes. Whatever the cut, the file
// verifies as it stands, a reader shows the last completed commit or the interrupted one,
// whole, without writing, and the next open for writing settles the file in that state.
// Once a cut of a commit leaves its new state, every later cut of it does too, and a commit
// whose last flush went through is durable. A write that fails past the commit point does
// not fail the commit: it is stored, and the store's next operation finishes it.
//
// A power loss drops every write not yet flushed, or, harsh, keeps some of them and tears
// others at a sector boundary (fault_file_io.h). Harsh power losses run at every cut point
// with seeds 1 to kHarshSeeds; a failure names the commit, the cut point, the seed and what
// became of each unflushed write.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "storage/store.h"
#include "tests/storage/crash_workload.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::applyToModel;
using test::applyToStore;
using test::Commit;
using test::FaultPlan;
using test::holdsRecords;
using test::MemoryDisk;
using test::RecordMap;

const std::string kPath = "CRASH.VTX";
const std::string kMarker = "\xFE marker";  // sorts after every key of the workload
// Harsh power losses tried at each cut point: enough to keep, drop and tear each of the few
// writes a cut leaves unflushed in many combinations, within a few seconds. Under the address
// sanitizer, which looks for memory faults that every seed's path meets alike, a few seeds keep
// the run within minutes; the main build tries them all.
#ifdef __SANITIZE_ADDRESS__
constexpr std::uint64_t kHarshSeeds = 6;
#else
constexpr std::uint64_t kHarshSeeds = 64;
#endif

// What one commit of the workload does, from a run without faults.
struct CommitTrace {
    RecordMap before;
    RecordMap after;
    std::uint64_t writes = 0;  // by its endOperation
    std::uint64_t flushes = 0;
};

// What a store opened after a fault shows: the last completed commit or the interrupted one.
enum class State { Old, New };

// A power loss after write or flush n that drops what is unflushed, or with a seed a harsh one.
FaultPlan powerLossAfter(bool flush, std::uint64_t n, std::optional<std::uint64_t> harshSeed = {}) {
    FaultPlan plan;
    (flush ? plan.powerLossAfterFlush : plan.powerLossAfterWrite) = n;
    plan.harshPowerLoss = harshSeed.has_value();
    plan.harshSeed = harshSeed.value_or(0);
    return plan;
}

std::string cutName(bool flush, std::uint64_t n, std::uint64_t count) {
    return (flush ? "flush " : "write ") + std::to_string(n) + " of " + std::to_string(count);
}

std::string harshName(std::optional<std::uint64_t> harshSeed) {
    return harshSeed ? ", harsh power loss of seed " + std::to_string(*harshSeed) : "";
}

// What a harsh power loss kept of the unflushed writes, for a failure's message.
std::string keptByPowerLoss(const MemoryDisk& disk, std::optional<std::uint64_t> harshSeed) {
    return harshSeed ? "unflushed when the power went:\n" + test::describe(disk.lastPowerLoss())
                     : "";
}

struct WriteFault {
    const char* name;
    ErrorCode error;
    FaultPlan (*plan)(std::uint64_t write);
};

const WriteFault kWriteFaults[] = {
    {"failed write", kOsWriteFault, [](std::uint64_t n) { return FaultPlan{.failWrite = n}; }},
    {"short write of 100 bytes", kOsDiskFull,
     [](std::uint64_t n) { return FaultPlan{.shortWrite = n, .shortWriteBytes = 100}; }},
    // Deep into a write of several pages, or all of a shorter one, still failing.
    {"short write of 4196 bytes", kOsDiskFull,
     [](std::uint64_t n) { return FaultPlan{.shortWrite = n, .shortWriteBytes = 4196}; }},
};

class CrashTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(traceWorkload()); }

    void traceWorkload() {
        MemoryDisk disk;
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(disk, kPath, store), kOk);
        RecordMap model;
        for (const Commit& commit : m_workload) {
            SCOPED_TRACE(commit.name);
            CommitTrace trace;
            trace.before = model;
            ASSERT_NO_FATAL_FAILURE(applyToStore(commit, *store));
            applyToModel(commit, model);
            trace.after = model;
            const std::uint64_t writes = disk.writeCount();
            const std::uint64_t flushes = disk.flushCount();
            ASSERT_EQ(store->endOperation(), kOk);
            trace.writes = disk.writeCount() - writes;
            trace.flushes = disk.flushCount() - flushes;
            ASSERT_TRUE(holdsRecords(*store, model));
            ASSERT_EQ(store->endOperation(), kOk);
            m_traces.push_back(std::move(trace));
        }
    }

    // Opens a store on a fresh file, completes the commits before `commit` and makes the
    // changes of `commit`, leaving its endOperation to the caller.
    void replayUpTo(MemoryDisk& disk, std::unique_ptr<Store>& store, std::size_t commit) {
        ASSERT_EQ(test::openStore(disk, kPath, store), kOk);
        for (std::size_t i = 0; i < commit; ++i) {
            ASSERT_NO_FATAL_FAILURE(applyToStore(m_workload[i], *store));
            ASSERT_EQ(store->endOperation(), kOk);
        }
        ASSERT_NO_FATAL_FAILURE(applyToStore(m_workload[commit], *store));
    }

    // Replays up to a commit and ends it under a plan that cuts the power; then restarts.
    void cutCommit(MemoryDisk& disk, std::size_t commit, const FaultPlan& plan) {
        std::unique_ptr<Store> store;
        ASSERT_NO_FATAL_FAILURE(replayUpTo(disk, store, commit));
        disk.setFaultPlan(plan);
        std::ignore = store->endOperation();  // its result depends on where the power went
        ASSERT_TRUE(disk.poweredOff());
        store.reset();
        disk.restart();
    }

    // After a fault: the file verifies as it stands, a store opened on it for reading shows
    // the old or the new state (the new one when mustBeNew) and changes nothing; opening it
    // for writing settles the file in the same state. Tells which state it found.
    void expectRecovered(MemoryDisk& disk, const CommitTrace& trace, bool mustBeNew, State& found) {
        const std::vector<std::uint8_t> bytes = disk.contents(kPath);
        ASSERT_TRUE(test::fileVerifies(disk, kPath));

        std::unique_ptr<Store> store;
        StoreOptions reading;
        reading.readOnly = true;
        ASSERT_EQ(test::openStore(disk, kPath, store, reading), kOk);
        found = holdsRecords(*store, trace.before) ? State::Old : State::New;
        RecordMap expected = found == State::Old ? trace.before : trace.after;
        if (found == State::New) {
            ASSERT_TRUE(holdsRecords(*store, expected)) << "neither the old nor the new state";
        }
        EXPECT_TRUE(!mustBeNew || found == State::New) << "the new state was lost";
        ASSERT_EQ(store->endOperation(), kOk);
        store.reset();
        EXPECT_TRUE(disk.contents(kPath) == bytes) << "reading changed the file";

        ASSERT_EQ(test::openStore(disk, kPath, store), kOk);
        EXPECT_FALSE(test::verifyDiskFile(disk, kPath).unfinishedCommit) << "open left it";
        EXPECT_TRUE(holdsRecords(*store, expected)) << "settled in another state";
        ASSERT_EQ(store->endOperation(), kOk);
        ASSERT_EQ(store->beginWrite(), kOk);
        ASSERT_EQ(store->insert(kMarker, "settled"), kOk);
        ASSERT_EQ(store->endOperation(), kOk);
        store.reset();
        expected[kMarker] = "settled";
        EXPECT_TRUE(test::fileVerifies(disk, kPath));
        EXPECT_FALSE(test::verifyDiskFile(disk, kPath).unfinishedCommit);
        ASSERT_EQ(test::openStore(disk, kPath, store), kOk);
        EXPECT_TRUE(holdsRecords(*store, expected));
    }

    // Runs one cut and tells whether it passed. A commit whose cut fails is cut no further,
    // so that a fault is reported once per commit.
    template <typename F>
    static bool cutSucceeds(F cut) {
        const testing::TestResult& result =
            *testing::UnitTest::GetInstance()->current_test_info()->result();
        const int failures = result.total_part_count();
        cut();
        return result.total_part_count() == failures;
    }

    void cutByPowerLoss(std::size_t commit, bool flush, std::uint64_t n, bool mustBeNew,
                        State& found, std::optional<std::uint64_t> harshSeed = {}) {
        const CommitTrace& trace = m_traces[commit];
        SCOPED_TRACE(m_workload[commit].name + ", power lost after " +
                     cutName(flush, n, flush ? trace.flushes : trace.writes) +
                     harshName(harshSeed));
        MemoryDisk disk;
        ASSERT_NO_FATAL_FAILURE(cutCommit(disk, commit, powerLossAfter(flush, n, harshSeed)));
        SCOPED_TRACE(keptByPowerLoss(disk, harshSeed));
        expectRecovered(disk, trace, mustBeNew, found);
    }

    // Every cut point of one commit's writes or flushes: first the power loss that drops what
    // is unflushed, which tells whether the commit point was passed, then the harsh ones,
    // which must then keep the new state too. Stops at the first cut that fails.
    void harshCutsOfCommit(std::size_t commit, bool flush, int& cuts) {
        const CommitTrace& trace = m_traces[commit];
        const std::uint64_t count = flush ? trace.flushes : trace.writes;
        bool committed = false;
        for (std::uint64_t n = 1; n <= count; ++n) {
            State dropped = State::Old;
            if (!cutSucceeds([&] {
                    cutByPowerLoss(commit, flush, n, committed || (flush && n == count), dropped);
                })) {
                return;
            }
            committed |= dropped == State::New;
            for (std::uint64_t seed = 1; seed <= kHarshSeeds; ++seed) {
                ++cuts;
                State found = State::Old;
                if (!cutSucceeds([&] { cutByPowerLoss(commit, flush, n, committed, found, seed); }))
                    return;
            }
        }
    }

    // The file as the first power loss that leaves the commit unfinished leaves it.
    void interruptedFile(std::size_t commit, std::vector<std::uint8_t>& bytes) {
        for (std::uint64_t n = 1; n <= m_traces[commit].flushes; ++n) {
            MemoryDisk disk;
            ASSERT_NO_FATAL_FAILURE(cutCommit(disk, commit, powerLossAfter(true, n)));
            if (test::verifyDiskFile(disk, kPath).unfinishedCommit) {
                bytes = disk.contents(kPath);
                return;
            }
        }
        FAIL() << "no power loss leaves the commit unfinished";
    }

    // The writes and flushes of a recovery without faults, done by the open for writing.
    static void countRecovery(const std::vector<std::uint8_t>& interrupted, std::uint64_t& writes,
                              std::uint64_t& flushes) {
        MemoryDisk disk;
        disk.setContents(kPath, interrupted);
        std::unique_ptr<Store> store;
        ASSERT_EQ(test::openStore(disk, kPath, store), kOk);
        writes = disk.writeCount();
        flushes = disk.flushCount();
        ASSERT_GT(writes, 0u) << "nothing to recover";
    }

    // A power loss while recovery copies the shadow area into place leaves the shadow area
    // announced: the next recovery starts over and still completes the commit.
    void cutRecovery(std::size_t commit, const std::vector<std::uint8_t>& interrupted, bool flush,
                     std::uint64_t n, std::optional<std::uint64_t> harshSeed) {
        SCOPED_TRACE("power lost after recovery " + std::string(flush ? "flush " : "write ") +
                     std::to_string(n) + harshName(harshSeed));
        MemoryDisk disk;
        disk.setContents(kPath, interrupted);
        std::unique_ptr<Store> store;
        disk.setFaultPlan(powerLossAfter(flush, n, harshSeed));
        std::ignore = test::openStore(disk, kPath, store);  // depends on where the power went
        ASSERT_TRUE(disk.poweredOff());
        store.reset();
        disk.restart();
        SCOPED_TRACE(keptByPowerLoss(disk, harshSeed));
        State found = State::Old;
        expectRecovered(disk, m_traces[commit], true, found);
    }

    // Cuts the recovery of each commit's interrupted file after each of its writes and
    // flushes: with the power loss that drops what is unflushed, or with each harsh seed.
    void cutEveryRecovery(bool harsh, int& cuts) {
        for (std::size_t k = 0; k < m_workload.size(); ++k) {
            SCOPED_TRACE(m_workload[k].name);
            std::vector<std::uint8_t> interrupted;
            ASSERT_NO_FATAL_FAILURE(interruptedFile(k, interrupted));
            std::uint64_t writes = 0;
            std::uint64_t flushes = 0;
            ASSERT_NO_FATAL_FAILURE(countRecovery(interrupted, writes, flushes));
            std::vector<std::optional<std::uint64_t>> seeds = {std::nullopt};
            if (harsh) {
                seeds.clear();
                for (std::uint64_t seed = 1; seed <= kHarshSeeds; ++seed)
                    seeds.push_back(seed);
            }
            bool failed = false;
            for (const bool flush : {false, true}) {
                for (std::uint64_t n = 1; n <= (flush ? flushes : writes) && !failed; ++n) {
                    for (const std::optional<std::uint64_t>& seed : seeds) {
                        ++cuts;
                        failed = !cutSucceeds([&] { cutRecovery(k, interrupted, flush, n, seed); });
                        if (failed) break;
                    }
                }
            }
        }
    }

    // A write that fails before the commit point costs only the operation: the store drops
    // its changes, the file keeps the old state, and the store takes the commit again. The
    // write of the commit point itself leaves the state uncertain: the store refuses every
    // operation with the write's error, and reopening finds the old or the new state. Past
    // it, the commit succeeds, keeps the error as unsettled, and the store's next operation
    // reads the new state. `refused` and `committed` carry what earlier writes of the same
    // commit showed.
    void cutByWriteFault(const WriteFault& fault, std::size_t commit, std::uint64_t n,
                         bool& refused, bool& committed) {
        const CommitTrace& trace = m_traces[commit];
        SCOPED_TRACE(m_workload[commit].name + ", " + fault.name + ": " +
                     cutName(false, n, trace.writes));
        MemoryDisk disk;
        std::unique_ptr<Store> store;
        ASSERT_NO_FATAL_FAILURE(replayUpTo(disk, store, commit));
        disk.setFaultPlan(fault.plan(n));
        const ErrorCode error = store->endOperation();
        if (error == kOk) {
            EXPECT_EQ(store->unsettledCommit(), fault.error);
            ASSERT_TRUE(holdsRecords(*store, trace.after)) << "stored, as the commit said";
            ASSERT_EQ(store->endOperation(), kOk);
            store.reset();
            committed = true;
            State found = State::Old;
            expectRecovered(disk, trace, true, found);
            return;
        }
        ASSERT_EQ(error, fault.error);
        ASSERT_FALSE(committed) << "an earlier write's failure was past the commit point";

        std::optional<Record> record;
        const ErrorCode after = store->find(kMarker, record);
        if (after == kOk) {
            ASSERT_FALSE(refused) << "an earlier write's failure left the store refusing";
            ASSERT_EQ(store->endOperation(), kOk);
            ASSERT_TRUE(holdsRecords(*store, trace.before));
            ASSERT_EQ(store->endOperation(), kOk);
            std::unique_ptr<Store> other;
            ASSERT_EQ(test::openStore(disk, kPath, other), kOk);
            ASSERT_TRUE(holdsRecords(*other, trace.before)) << "in the file";
            other.reset();

            ASSERT_NO_FATAL_FAILURE(applyToStore(m_workload[commit], *store));
            ASSERT_EQ(store->endOperation(), kOk) << "the store took no further commit";
            store.reset();
            State found = State::Old;
            expectRecovered(disk, trace, true, found);
            return;
        }
        EXPECT_EQ(after, fault.error);
        EXPECT_EQ(store->beginWrite(), fault.error);
        store.reset();
        refused = true;
        State found = State::Old;
        expectRecovered(disk, trace, committed, found);
        committed |= found == State::New;
    }

    static void reportCuts(const std::string& what, int count) {
        std::cout << "[ cuts     ] " << count << " " << what << "\n";
    }

    std::vector<Commit> m_workload = test::buildCrashWorkload();
    std::vector<CommitTrace> m_traces;
};

TEST_F(CrashTest, PowerLossAfterAnyWriteOrFlushLeavesOneWholeState) {
    int cuts[2] = {0, 0};  // writes, flushes
    for (std::size_t k = 0; k < m_workload.size(); ++k) {
        const CommitTrace& trace = m_traces[k];
        for (const bool flush : {false, true}) {
            const std::uint64_t count = flush ? trace.flushes : trace.writes;
            bool committed = false;  // an earlier cut left the new state
            for (std::uint64_t n = 1; n <= count; ++n) {
                ++cuts[flush];
                const bool mustBeNew = committed || (flush && n == count);
                State found = State::Old;
                if (!cutSucceeds([&] { cutByPowerLoss(k, flush, n, mustBeNew, found); })) break;
                committed |= found == State::New;
            }
        }
    }
    reportCuts("writes cut by a power loss", cuts[0]);
    reportCuts("flushes cut by a power loss", cuts[1]);
}

TEST_F(CrashTest, HarshPowerLossAfterAnyWriteOrFlushLeavesOneWholeState) {
    int cuts = 0;
    for (std::size_t k = 0; k < m_workload.size(); ++k) {
        for (const bool flush : {false, true})
            harshCutsOfCommit(k, flush, cuts);
    }
    reportCuts("writes and flushes cut by a harsh power loss", cuts);
}

TEST_F(CrashTest, PowerLossDuringRecoveryStillCompletesTheCommit) {
    int cuts = 0;
    cutEveryRecovery(false, cuts);
    reportCuts("recovery writes and flushes cut by a power loss", cuts);
}

TEST_F(CrashTest, HarshPowerLossDuringRecoveryStillCompletesTheCommit) {
    int cuts = 0;
    cutEveryRecovery(true, cuts);
    reportCuts("recovery writes and flushes cut by a harsh power loss", cuts);
}

TEST_F(CrashTest, FailedWritesReportTheErrorAndKeepStatesWhole) {
    for (const WriteFault& fault : kWriteFaults) {
        int cuts = 0;
        for (std::size_t k = 0; k < m_workload.size(); ++k) {
            bool refused = false;
            bool committed = false;
            for (std::uint64_t n = 1; n <= m_traces[k].writes; ++n) {
                ++cuts;
                if (!cutSucceeds([&] { cutByWriteFault(fault, k, n, refused, committed); })) break;
            }
        }
        reportCuts(std::string(fault.name) + " cuts", cuts);
    }
}

}  // namespace
}  // namespace vtx
