// Several real processes on one shared data file: writers that add rows at once, each add
// committed, lose none and leave a valid file; a reader walking a key while writers add
// never sees a torn row, a half-committed add or keys out of order. Held rows, watched rows
// and table locks keep processes apart: a timed hold or table lock gives up while another
// process keeps the row or the table, and a watched row changed by another process is not
// overwritten. vtxtool shares the file under the same rules: its check and export read one
// committed state while another program commits changes to two files at once, and imports
// started together while the program has the file open each store every row once. The
// processes are vtx_worker (multi_process/) and vtxtool; every wait has a deadline, after
// which the processes are killed and the test fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/shared_table.h"
#include "tests/support/temp_dir.h"
#include "vtx/driver.h"

namespace vtx {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr auto kDeadline = std::chrono::seconds(50);

// A writer's rows: IDs from .. from + count - 1.
struct Writer {
    std::int32_t from;
    std::int32_t count;
};

class MultiProcessTest : public testing::Test {
protected:
    void SetUp() override {
        test::SharedTable shared(m_file);
        ASSERT_EQ(shared.handle.create(), kOk);
    }

    // Starts a worker process whose output goes to a log named after it.
    void start(const std::string& name, const std::vector<std::string>& arguments) {
        m_names.push_back(name);
        m_workers.push_back(
            std::make_unique<ChildProcess>(VTX_WORKER_PATH, arguments, m_dir.file(name + ".log")));
    }

    void startWriter(const Writer& writer) {
        start("add-" + std::to_string(writer.from),
              {"add", "--file", m_file, "--from", std::to_string(writer.from), "--count",
               std::to_string(writer.count), "--seed", std::to_string(writer.from + 1)});
    }

    // Waits for every worker started so far; each must end by itself with status 0.
    void expectWorkersSucceed() {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        for (std::size_t i = 0; i < m_workers.size(); ++i) {
            const auto status = m_workers[i]->waitUntil(deadline);
            if (!status)
                ADD_FAILURE() << m_names[i] << " was still running after " << kDeadline.count()
                              << " s and was killed:\n"
                              << m_workers[i]->log();
            else
                EXPECT_EQ(*status, 0) << m_names[i] << " failed:\n" << m_workers[i]->log();
        }
        m_workers.clear();
        m_names.clear();
    }

    // The table holds exactly the writers' rows, each whole and once, its counts agree, and
    // the file passes vtxtool check.
    void expectTableHolds(const std::vector<Writer>& writers) {
        std::vector<std::int32_t> expected;
        for (const Writer& writer : writers)
            for (std::int32_t id = writer.from; id < writer.from + writer.count; ++id)
                expected.push_back(id);

        std::vector<std::int32_t> ids;
        {
            test::SharedTable shared(m_file);
            TableHandle& table = shared.handle;
            ASSERT_EQ(table.open(), kOk);
            ASSERT_EQ(table.startOfKey(test::kSharedIdKey), kOk);
            while (table.next() == kOk) {
                const auto problem = test::rowProblem(table.buffer());
                ASSERT_FALSE(problem) << *problem;
                ids.push_back(test::sharedRowOf(table.buffer()).id);
            }
            std::uint32_t rows = 0, byId = 0, byWriter = 0;
            ASSERT_EQ(table.rowCount(rows), kOk);
            ASSERT_EQ(table.keyEntryCount(test::kSharedIdKey, byId), kOk);
            ASSERT_EQ(table.keyEntryCount(test::kSharedWriterKey, byWriter), kOk);
            EXPECT_EQ(rows, expected.size());
            EXPECT_EQ(byId, expected.size());
            EXPECT_EQ(byWriter, expected.size());
        }
        EXPECT_EQ(ids, expected) << "every row present exactly once, in ID order";

        ChildProcess check(VTXTOOL_PATH, {"check", m_file}, m_dir.file("check.log"));
        EXPECT_EQ(check.waitUntil(std::chrono::steady_clock::now() + kDeadline), 0) << check.log();
    }

    // Waits until the worker started n-th (from 0) has printed this line.
    ::testing::AssertionResult printed(std::size_t n, const std::string& line) {
        const auto deadline = Clock::now() + 10s;
        for (;;) {
            const std::string log = "\n" + m_workers.at(n)->log();
            if (log.find("\n" + line + "\n") != std::string::npos)
                return ::testing::AssertionSuccess();
            if (Clock::now() >= deadline)
                return ::testing::AssertionFailure()
                       << m_names[n] << " did not print \"" << line << "\":" << log;
            std::this_thread::sleep_for(5ms);
        }
    }

    test::TempDir m_dir;
    std::string m_file = m_dir.file("SHARED.VTX");
    std::vector<std::unique_ptr<ChildProcess>> m_workers;
    std::vector<std::string> m_names;
};

TEST_F(MultiProcessTest, FourWritersLoseNoRowAndLeaveAValidFile) {
    const std::vector<Writer> writers = {{0, 500}, {1000, 500}, {2000, 500}, {3000, 500}};
    for (const Writer& writer : writers)
        startWriter(writer);
    expectWorkersSucceed();
    expectTableHolds(writers);
}

TEST_F(MultiProcessTest, AReaderWalkingWhileTwoWritersAddSeesNoTornState) {
    const Writer existing{0, 200};
    startWriter(existing);
    expectWorkersSucceed();

    const std::vector<Writer> writers = {{10000, 300}, {20000, 300}};
    const std::int32_t total = existing.count + 2 * 300;
    start("walk",
          {"walk", "--file", m_file, "--rounds", "1000", "--until-rows", std::to_string(total)});
    for (const Writer& writer : writers)
        startWriter(writer);
    expectWorkersSucceed();
    expectTableHolds({existing, writers[0], writers[1]});
}

// The walk's checks find a row whose checksum does not match its fields.
TEST_F(MultiProcessTest, TheWalkReportsADamagedRow) {
    {
        test::SharedTable shared(m_file);
        TableHandle& table = shared.handle;
        ASSERT_EQ(table.open(), kOk);
        table.buffer().image = test::sharedRowImage({0, 0, 0});
        ASSERT_EQ(table.add(), kOk);
        table.buffer().image = test::sharedRowImage({1, 0, 1});
        table.buffer().image[20] ^= 1;  // a payload byte
        ASSERT_EQ(table.add(), kOk);
    }
    ChildProcess walk(VTX_WORKER_PATH, {"walk", "--file", m_file, "--rounds", "1"},
                      m_dir.file("walk.log"));
    EXPECT_EQ(walk.waitUntil(std::chrono::steady_clock::now() + kDeadline), 1);
    EXPECT_NE(walk.log().find("row 1: checksum does not match"), std::string::npos) << walk.log();
}

// ---- vtxtool among the programs -----------------------------------------------------

class VtxtoolAmongProgramsTest : public MultiProcessTest {
protected:
    // Runs vtxtool to its end: its exit status and what it printed.
    std::pair<int, std::string> vtxtool(const std::vector<std::string>& arguments) {
        ChildProcess tool(VTXTOOL_PATH, arguments, m_dir.file("vtxtool.log"));
        const std::optional<int> status = tool.waitUntil(Clock::now() + kDeadline);
        return {status.value_or(-1), tool.log()};
    }

    // The table in path (created unless it is m_file) with the rows 0, step, 2 * step, ...
    // below `rows`, each with the payload "generation 0".
    void fillFirstGeneration(const std::string& path, std::int32_t rows, std::int32_t step) {
        test::SharedTable shared(path);
        TableHandle& table = shared.handle;
        if (path != m_file) {
            ASSERT_EQ(table.create(), kOk);
        }
        ASSERT_EQ(table.open(), kOk);
        ASSERT_EQ(table.stream(), kOk);
        for (std::int32_t id = 0; id < rows; id += step) {
            table.buffer().image = test::sharedRowImage({id, 0, id});
            test::setSharedPayload(table.buffer(), "generation 0");
            ASSERT_EQ(table.add(), kOk);
        }
        ASSERT_EQ(table.flush(), kOk);
    }

    // A CSV of the writer's rows, as export writes them.
    std::string csvOf(const Writer& writer) {
        const std::string path = m_dir.file("import-" + std::to_string(writer.from) + ".csv");
        std::ofstream csv(path, std::ios::binary);
        csv << "ID,WRITER,SERIAL,PAYLOAD,CHECKSUM\r\n";
        for (std::int32_t serial = 0; serial < writer.count; ++serial) {
            const test::SharedRow row{writer.from + serial, writer.from, serial};
            csv << row.id << ',' << row.writer << ',' << row.serial << ",\""
                << test::sharedPayload(row) << "\","
                << static_cast<std::int32_t>(test::sharedChecksum(row)) << "\r\n";
        }
        return path;
    }

    // The rounds the rename worker (started first) has committed.
    int committedRounds() const {
        std::istringstream log(m_workers.at(0)->log());
        int rounds = 0;
        for (std::string line; std::getline(log, line);)
            rounds += line == "renamed" ? 1 : 0;
        return rounds;
    }
};

// The payloads of the rows whose ID is a multiple of step in an export's CSV (no payload of
// these holds a comma or a quote).
std::set<std::string> payloadsOf(const std::string& csv, std::int32_t step) {
    std::set<std::string> payloads;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, writer, serial, payload;
        std::getline(fields, id, ',');
        std::getline(fields, writer, ',');
        std::getline(fields, serial, ',');
        std::getline(fields, payload, ',');
        if (std::stoi(id) % step == 0) payloads.insert(payload);
    }
    return payloads;
}

// The renamed rows are spread over every page of the first file, whose reading takes longer
// than a round of changes, so that a reading that a commit lands in sees rows of two
// generations.
TEST_F(VtxtoolAmongProgramsTest, ReadsOneCommittedStateWhileAnotherProgramChangesTwoFiles) {
    constexpr std::int32_t kRows = 20000;
    constexpr std::int32_t kStep = 100;
    constexpr int kRounds = 40;
    constexpr int kReads = 10;
    const std::string second = m_dir.file("SECOND.VTX");
    ASSERT_NO_FATAL_FAILURE(fillFirstGeneration(m_file, kRows, 1));
    ASSERT_NO_FATAL_FAILURE(fillFirstGeneration(second, kRows, kStep));

    start("rename",
          {"rename", "--file", m_file, "--second", second, "--rows", std::to_string(kRows),
           "--step", std::to_string(kStep), "--rounds", std::to_string(kRounds), "--pause", "10"});
    const auto deadline = Clock::now() + kDeadline;
    int reads = 0;
    for (; reads < kReads && committedRounds() < kRounds && Clock::now() < deadline; ++reads) {
        const auto [checked, checkLog] = vtxtool({"check", m_file});
        EXPECT_EQ(checked, 0) << checkLog;
        EXPECT_NE(checkLog.find(m_file + ": valid\n"), std::string::npos) << checkLog;

        const auto [exported, csv] = vtxtool({"export", m_file, "--csv"});
        EXPECT_EQ(exported, 0) << csv.substr(0, 1000);
        const std::set<std::string> payloads = payloadsOf(csv, kStep);
        EXPECT_EQ(payloads.size(), 1u) << "rows of " << payloads.size() << " generations";
        if (testing::Test::HasFailure()) break;
    }
    RecordProperty("reads", reads);
    RecordProperty("rounds", committedRounds());
    expectWorkersSucceed();
}

// The test process holds the table open as the program does while four imports run.
TEST_F(VtxtoolAmongProgramsTest,
       ImportsStartedTogetherWhileTheProgramHasTheFileOpenStoreEachRowOnce) {
    const Writer existing{0, 1};
    startWriter(existing);
    expectWorkersSucceed();
    const std::vector<Writer> imports = {{1000, 200}, {2000, 200}, {3000, 200}, {4000, 200}};
    std::vector<std::string> csvs;
    for (const Writer& writer : imports)
        csvs.push_back(csvOf(writer));

    test::SharedTable program(m_file);
    ASSERT_EQ(program.handle.open(), kOk);
    for (std::size_t i = 0; i < imports.size(); ++i)
        m_workers.push_back(std::make_unique<ChildProcess>(
            VTXTOOL_PATH, std::vector<std::string>{"import", m_file, "--csv", csvs[i]},
            m_dir.file("import-" + std::to_string(i) + ".log")));
    for (std::size_t i = 0; i < imports.size(); ++i)
        m_names.push_back("import of " + csvs[i]);
    expectWorkersSucceed();

    std::uint32_t rows = 0;
    EXPECT_EQ(program.handle.rowCount(rows), kOk);
    EXPECT_EQ(rows, 801u) << "the program sees the imported rows";
    ASSERT_EQ(program.handle.close(), kOk);
    expectTableHolds({existing, imports[0], imports[1], imports[2], imports[3]});
}

// The test process is program B, with the shared table open and rows 0 to 9 in it; the
// workers are the other programs.
class SharedRowLocksTest : public MultiProcessTest {
protected:
    static constexpr std::int32_t kRow = 7;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MultiProcessTest::SetUp());
        ASSERT_EQ(m_b.open(), kOk);
        for (std::int32_t id = 0; id < 10; ++id) {
            m_b.buffer().image = test::sharedRowImage({id, 0, id});
            ASSERT_EQ(m_b.add(), kOk);
        }
    }

    // B's read of the row by its ID, with the hold or watch asked for before it.
    ErrorCode readRow() {
        test::setSharedId(m_b.buffer(), kRow);
        return m_b.getByKey(test::kSharedIdKey);
    }

    // The row's payload as committed, read by a program of its own.
    std::string storedPayload() {
        test::SharedTable reader(m_file);
        EXPECT_EQ(reader.handle.open(), kOk);
        test::setSharedId(reader.handle.buffer(), kRow);
        EXPECT_EQ(reader.handle.getByKey(test::kSharedIdKey), kOk);
        return test::sharedPayloadOf(reader.handle.buffer());
    }

    test::SharedTable m_shared{m_file};
    TableHandle& m_b = m_shared.handle;
};

TEST_F(SharedRowLocksTest, ATimedHoldGivesUpWhileAnotherProcessHoldsTheRow) {
    start("hold", {"hold", "--file", m_file, "--id", std::to_string(kRow), "--timeout", "2",
                   "--keep", "1500"});
    ASSERT_TRUE(printed(0, "held"));

    ASSERT_EQ(m_b.hold(1), kOk);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(readRow(), kRecordIsAlreadyHeld);
    const Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 1500ms) << "well before the holder lets go";

    ASSERT_TRUE(printed(0, "released"));
    ASSERT_EQ(m_b.hold(1), kOk);
    ASSERT_EQ(readRow(), kOk);
    EXPECT_EQ(test::sharedRowOf(m_b.buffer()).id, kRow);
    EXPECT_EQ(m_b.releaseRow(), kOk);
    expectWorkersSucceed();
}

TEST_F(SharedRowLocksTest, AWaitingHoldReadsTheHoldersChange) {
    start("hold", {"hold", "--file", m_file, "--id", std::to_string(kRow), "--timeout", "2",
                   "--keep", "300", "--change", "CHANGED BY A"});
    ASSERT_TRUE(printed(0, "held"));

    ASSERT_EQ(m_b.hold(), kOk);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(readRow(), kOk);
    EXPECT_GE(Clock::now() - start, 200ms) << "the read waited for the holder";
    EXPECT_EQ(test::sharedPayloadOf(m_b.buffer()), "CHANGED BY A");
    EXPECT_EQ(m_b.releaseRow(), kOk);
    expectWorkersSucceed();
}

// The operating system drops a dead process's locks, and the engine keeps none of its own.
TEST_F(SharedRowLocksTest, AHoldEndsWithItsProcess) {
    start("hold", {"hold", "--file", m_file, "--id", std::to_string(kRow), "--timeout", "2",
                   "--keep", "60000"});
    ASSERT_TRUE(printed(0, "held"));
    ASSERT_EQ(m_b.hold(0), kOk);
    ASSERT_EQ(readRow(), kRecordIsAlreadyHeld);

    EXPECT_FALSE(m_workers[0]->waitUntil(Clock::now())) << "killed while holding the row";
    m_workers.clear();
    m_names.clear();
    ASSERT_EQ(m_b.hold(0), kOk);
    EXPECT_EQ(readRow(), kOk);
}

TEST_F(SharedRowLocksTest, AWatchedRowChangedByAnotherProcessIsNotOverwritten) {
    ASSERT_EQ(m_b.watch(), kOk);
    ASSERT_EQ(readRow(), kOk);
    start("change",
          {"change", "--file", m_file, "--id", std::to_string(kRow), "--payload", "CHANGED BY A"});
    expectWorkersSucceed();

    test::setSharedPayload(m_b.buffer(), "CHANGED BY B");
    EXPECT_EQ(m_b.put(), kRecordChangedByAnotherStation);
    EXPECT_EQ(test::sharedPayloadOf(m_b.buffer()), "CHANGED BY B") << "the buffer is kept";
    EXPECT_EQ(storedPayload(), "CHANGED BY A");

    ASSERT_EQ(m_b.watch(), kOk);
    ASSERT_EQ(readRow(), kOk);
    EXPECT_EQ(test::sharedPayloadOf(m_b.buffer()), "CHANGED BY A");
    test::setSharedPayload(m_b.buffer(), "CHANGED BY B");
    EXPECT_EQ(m_b.put(), kOk);
    EXPECT_EQ(storedPayload(), "CHANGED BY B");
}

TEST_F(SharedRowLocksTest, ATimedTableLockGivesUpWhileAnotherProcessHoldsIt) {
    start("lock", {"lock", "--file", m_file, "--timeout", "2", "--keep", "1500"});
    ASSERT_TRUE(printed(0, "locked"));
    ASSERT_EQ(readRow(), kOk) << "a locked table can still be read and changed";
    test::setSharedPayload(m_b.buffer(), "CHANGED BY B");
    EXPECT_EQ(m_b.put(), kOk);

    const Clock::time_point start = Clock::now();
    EXPECT_EQ(m_b.lockTable(1), kFileIsAlreadyLocked);
    const Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 1500ms) << "well before the other process unlocks";

    expectWorkersSucceed();
    EXPECT_EQ(m_b.lockTable(1), kOk);
    EXPECT_EQ(m_b.unlockTable(), kOk);
}

}  // namespace
}  // namespace vtx
