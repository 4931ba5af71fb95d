// Crash safety of a commit over two data files. The commit is cut by a power loss after
// every write and after every flush it makes, in both data files and the control file
// alike, and fails at every write in turn. Whatever the cut, both files verify, and after
// reopening (recovery) either both show the transaction or neither does; a commit that
// reported success shows it in both. Harsh power losses (fault_file_io.h), which keep or
// tear some of the writes not yet flushed, cut it at every point too, with seeds 1 to
// kHarshSeeds; a failure names the cut point, the seed and what became of each write.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fault_file_io.h"
#include "tests/support/memory_disk_env.h"
#include "tests/support/name_list_table.h"
#include "tests/support/store_fixture.h"
#include "tests/support/temp_dir.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace vtx {
namespace {

using test::FaultPlan;
using test::MemoryDisk;
using test::nameListDeclaration;
using test::nameOf;
using test::setName;

using Names = std::vector<std::string>;

// One program's view of the disk: its registry and the two tables.
struct Program {
    Program(MemoryDisk disk, const std::filesystem::path& dir, const Declaration& alphaDeclaration,
            const Declaration& betaDeclaration)
        : env(std::move(disk)),
          alpha(alphaDeclaration, registry, dir),
          beta(betaDeclaration, registry, dir) {}

    test::MemoryDiskEnv env;
    StoreRegistry registry{env};
    TableHandle alpha;
    TableHandle beta;
};

ErrorCode addNames(TableHandle& table, const Names& names) {
    for (const std::string& name : names) {
        setName(table.buffer(), name);
        if (const ErrorCode error = table.add(); error != kOk) return error;
    }
    return kOk;
}

Names namesIn(TableHandle& table) {
    Names names;
    if (table.open() != kOk || table.startOfTable() != kOk) return {"(cannot open)"};
    while (table.next() == kOk)
        names.push_back(nameOf(table.buffer()));
    return names;
}

// The commit makes few writes: many seeds per cut point cost little.
constexpr std::uint64_t kHarshSeeds = 256;

FaultPlan powerLossAfter(bool flush, std::uint64_t n) {
    FaultPlan plan;
    (flush ? plan.powerLossAfterFlush : plan.powerLossAfterWrite) = n;
    return plan;
}

const Names kAlphaBefore = {"a1", "a2"};
const Names kAlphaAfter = {"a1", "a2", "a3", "a4"};
const Names kBetaBefore = {"b1"};
const Names kBetaAfter = {"b1", "b2"};

class TransactionCrashTest : public testing::Test {
protected:
    // Makes both files with their rows before, begins the transaction and adds the rows
    // after, leaving its commit to the caller.
    std::unique_ptr<Program> prepare(MemoryDisk& disk) {
        auto program = std::make_unique<Program>(disk, m_dir.path(), m_alpha, m_beta);
        for (TableHandle* table : {&program->alpha, &program->beta}) {
            EXPECT_EQ(table->create(), kOk);
            EXPECT_EQ(table->open(), kOk);
        }
        EXPECT_EQ(addNames(program->alpha, {"a1", "a2"}), kOk);
        EXPECT_EQ(addNames(program->beta, {"b1"}), kOk);
        EXPECT_EQ(program->alpha.beginTransaction(), kOk);
        EXPECT_EQ(program->beta.beginTransaction(), kOk);
        EXPECT_EQ(addNames(program->alpha, {"a3", "a4"}), kOk);
        EXPECT_EQ(addNames(program->beta, {"b2"}), kOk);
        return program;
    }

    std::string pathOf(const Declaration& declaration) {
        TableName name;
        EXPECT_EQ(parseTableName(declaration.fileName, m_dir.path(), name), kOk);
        return name.path;
    }

    // Commits under the plan; the program then ends, as a crash ends it.
    ErrorCode cutCommit(MemoryDisk& disk, const FaultPlan& plan) {
        std::unique_ptr<Program> program = prepare(disk);
        disk.setFaultPlan(plan);
        const ErrorCode error = program->alpha.commitTransaction();
        program.reset();
        if (disk.poweredOff()) disk.restart();
        disk.setFaultPlan({});
        return error;
    }

    // The writes and flushes of the commit without faults.
    void traceCommit() {
        MemoryDisk disk;
        std::unique_ptr<Program> program = prepare(disk);
        const std::uint64_t writes = disk.writeCount();
        const std::uint64_t flushes = disk.flushCount();
        ASSERT_EQ(program->alpha.commitTransaction(), kOk);
        m_writes = disk.writeCount() - writes;
        m_flushes = disk.flushCount() - flushes;
        // Two data files and the control file, each committed.
        ASSERT_GT(m_flushes, 8u);
    }

    // Both files verify as they stand; reopened by another program, they show the
    // transaction in both or in neither. Tells whether they show it.
    void expectAllOrNothing(MemoryDisk& disk, bool& committed) {
        EXPECT_TRUE(test::fileVerifies(disk, pathOf(m_alpha)));
        EXPECT_TRUE(test::fileVerifies(disk, pathOf(m_beta)));
        Program reopened(disk, m_dir.path(), m_alpha, m_beta);
        const Names alpha = namesIn(reopened.alpha);
        const Names beta = namesIn(reopened.beta);
        committed = alpha == kAlphaAfter;
        if (committed) {
            EXPECT_EQ(beta, kBetaAfter);
        } else {
            EXPECT_EQ(alpha, kAlphaBefore);
            EXPECT_EQ(beta, kBetaBefore);
        }
    }

    std::uint64_t m_writes = 0;
    std::uint64_t m_flushes = 0;
    test::TempDir m_dir;
    Declaration m_alpha = nameListDeclaration("alpha\\!users");
    Declaration m_beta = nameListDeclaration("beta\\!users");
};

TEST_F(TransactionCrashTest, PowerLossAtEveryWriteAndFlush) {
    ASSERT_NO_FATAL_FAILURE(traceCommit());
    for (const bool flush : {false, true}) {
        const std::uint64_t count = flush ? m_flushes : m_writes;
        bool wasCommitted = false;
        for (std::uint64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE((flush ? "power loss after flush " : "power loss after write ") +
                         std::to_string(n) + " of " + std::to_string(count));
            MemoryDisk disk;
            std::ignore = cutCommit(disk, powerLossAfter(flush, n));  // the files tell
            bool committed = false;
            ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(disk, committed));
            if (HasFailure()) return;
            EXPECT_TRUE(n > 1 || !committed) << "the first cut cannot reach the commit point";
            EXPECT_TRUE(committed || !wasCommitted) << "a later cut lost the transaction";
            wasCommitted = committed;
        }
        EXPECT_TRUE(wasCommitted) << "a cut after the last flush keeps the transaction";
    }
}

// The power loss that drops what is unflushed tells whether the transaction had reached the
// disk at that point; a harsh one at the same point must then keep it as well.
TEST_F(TransactionCrashTest, HarshPowerLossAtEveryWriteAndFlush) {
    ASSERT_NO_FATAL_FAILURE(traceCommit());
    for (const bool flush : {false, true}) {
        const std::uint64_t count = flush ? m_flushes : m_writes;
        for (std::uint64_t n = 1; n <= count; ++n) {
            const std::string cut =
                (flush ? "power loss after flush " : "power loss after write ") +
                std::to_string(n) + " of " + std::to_string(count);
            MemoryDisk dropping;
            std::ignore = cutCommit(dropping, powerLossAfter(flush, n));  // the files tell
            bool durable = false;
            ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(dropping, durable)) << cut;
            for (std::uint64_t seed = 1; seed <= kHarshSeeds; ++seed) {
                SCOPED_TRACE("harsh " + cut + ", seed " + std::to_string(seed));
                MemoryDisk disk;
                FaultPlan plan = powerLossAfter(flush, n);
                plan.harshPowerLoss = true;
                plan.harshSeed = seed;
                std::ignore = cutCommit(disk, plan);  // the files tell
                SCOPED_TRACE("unflushed when the power went:\n" +
                             test::describe(disk.lastPowerLoss()));
                bool committed = false;
                ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(disk, committed));
                if (HasFailure()) return;
                EXPECT_TRUE(committed || !durable) << "the transaction was lost";
            }
        }
    }
}

TEST_F(TransactionCrashTest, FailedWriteAtEveryWrite) {
    ASSERT_NO_FATAL_FAILURE(traceCommit());
    for (std::uint64_t n = 1; n <= m_writes; ++n) {
        SCOPED_TRACE("failed write " + std::to_string(n) + " of " + std::to_string(m_writes));
        MemoryDisk disk;
        const ErrorCode error = cutCommit(disk, FaultPlan{.failWrite = n});
        bool committed = false;
        ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(disk, committed));
        if (HasFailure()) return;
        EXPECT_TRUE(error != kOk || committed) << "a commit that succeeded was lost";
    }
}

}  // namespace
}  // namespace vtx
