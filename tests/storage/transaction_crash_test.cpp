// Crash safety of a commit over two data files. The commit is cut by a power loss after
// every write and after every flush it makes, in both data files and the control file
// alike, and fails at every write in turn. Whatever the cut, both files verify, and after
// reopening (recovery) either both show the transaction or neither does; a commit that
// reported success shows it in both. Harsh power losses (fault_file_io.h), which keep or
// tear some of the writes not yet flushed, cut it at every point too, with seeds 1 to
// kHarshSeeds; a failure names the cut point, the seed and what became of each write.
//
// Every opener of a cut file sees the same whole state: a reader that may not write, a
// program that settles one file before the other opens, the folder moved elsewhere. With
// the control file deleted, a file whose interrupted share of the transaction it alone
// could decide is refused, never shown half. Failed writes and flushes report the truth:
// a commit that failed is not there, one that succeeded is.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "storage/transaction.h"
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

const Names kCannotOpen = {"(cannot open)"};
constexpr std::uint8_t kReadOnlyDenyNone = 0x40;

Names namesIn(TableHandle& table, std::uint8_t accessMode = kReadWriteDenyNone) {
    Names names;
    if (table.open(accessMode) != kOk || table.startOfTable() != kOk) return kCannotOpen;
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

    // A disk of its own holding the files of `from` (the folder of the test's files) under
    // the folder `to`, leaving out the file named `without`.
    MemoryDisk copyFiles(MemoryDisk& disk, const std::string& to, const std::string& without = {}) {
        MemoryDisk copy;
        for (const std::string& name : disk.fileNames(m_dir.path().string()))
            if (name != without)
                copy.setContents((std::filesystem::path(to) / name).string(),
                                 disk.contents(m_dir.file(name)));
        return copy;
    }

    // What a program of the folder `dir` shows of the two files: Old, New, or neither.
    std::pair<Names, Names> shownIn(MemoryDisk& disk, const std::string& dir,
                                    std::uint8_t accessMode = kReadWriteDenyNone) {
        Program program(disk, dir, m_alpha, m_beta);
        Names alpha = namesIn(program.alpha, accessMode);
        Names beta = namesIn(program.beta, accessMode);
        return {std::move(alpha), std::move(beta)};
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

TEST_F(TransactionCrashTest, FailedWriteOrFlushAnswersTruly) {
    ASSERT_NO_FATAL_FAILURE(traceCommit());
    for (const bool flush : {false, true}) {
        const std::uint64_t count = flush ? m_flushes : m_writes;
        for (std::uint64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE((flush ? "failed flush " : "failed write ") + std::to_string(n) + " of " +
                         std::to_string(count));
            MemoryDisk disk;
            const ErrorCode error =
                cutCommit(disk, flush ? FaultPlan{.failFlush = n} : FaultPlan{.failWrite = n});
            bool committed = false;
            ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(disk, committed));
            if (HasFailure()) return;
            EXPECT_EQ(error == kOk, committed) << "error " << error;
        }
    }
}

TEST_F(TransactionCrashTest, EveryOpenerOfACutCommitSeesTheSameWholeState) {
    ASSERT_NO_FATAL_FAILURE(traceCommit());
    const std::string dir = m_dir.path().string();
    const std::string moved = (m_dir.path() / "restored elsewhere").string();
    const auto stateOf = [](bool committed) {
        return committed ? std::pair(kAlphaAfter, kBetaAfter)
                         : std::pair(kAlphaBefore, kBetaBefore);
    };
    for (const bool flush : {false, true}) {
        const std::uint64_t count = flush ? m_flushes : m_writes;
        for (std::uint64_t n = 1; n <= count; ++n) {
            SCOPED_TRACE((flush ? "power loss after flush " : "power loss after write ") +
                         std::to_string(n) + " of " + std::to_string(count));
            MemoryDisk cut;
            std::ignore = cutCommit(cut, powerLossAfter(flush, n));  // the files tell
            bool committed = false;
            {
                MemoryDisk disk = copyFiles(cut, dir);
                ASSERT_NO_FATAL_FAILURE(expectAllOrNothing(disk, committed));
            }
            const auto expected = stateOf(committed);
            {
                MemoryDisk disk = copyFiles(cut, dir);
                EXPECT_EQ(shownIn(disk, dir, kReadOnlyDenyNone), expected) << "a reader";
                EXPECT_EQ(disk.contents(pathOf(m_alpha)), cut.contents(pathOf(m_alpha)))
                    << "a reader wrote";
            }
            {
                MemoryDisk disk = copyFiles(cut, dir);
                {
                    Program first(disk, dir, m_alpha, m_beta);
                    EXPECT_EQ(namesIn(first.beta), expected.second) << "beta settled first";
                }
                EXPECT_EQ(shownIn(disk, dir), expected) << "then both";
            }
            {
                MemoryDisk disk = copyFiles(cut, moved);
                EXPECT_EQ(shownIn(disk, moved), expected) << "the folder moved";
            }
            {
                MemoryDisk disk = copyFiles(cut, dir, Transaction::kDefaultControlFileName);
                const auto [alpha, beta] = shownIn(disk, dir);
                EXPECT_TRUE(alpha == expected.first || alpha == kCannotOpen) << "alpha, no TCF";
                EXPECT_TRUE(beta == expected.second || beta == kCannotOpen) << "beta, no TCF";
            }
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace vtx
