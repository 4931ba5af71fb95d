// Several real processes on one shared data file: writers that add rows at once, each add
// committed, lose none and leave a valid file; a reader walking a key while writers add
// never sees a torn row, a half-committed add or keys out of order. The processes are
// vtx_worker (multi_process/); every wait has a deadline, after which the workers are
// killed and the test fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/driver.h"
#include "tests/support/child_process.h"
#include "tests/support/shared_table.h"
#include "tests/support/temp_dir.h"

namespace vtx {
namespace {

using test::ChildProcess;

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

}  // namespace
}  // namespace vtx
