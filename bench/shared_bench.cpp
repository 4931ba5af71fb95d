// Four processes adding rows to one shared file at once, each add committed and followed by
// two random reads by ID (the shared table of tests/support/shared_rows.h):
//
//   ours           four vtx_worker processes on one data file, read and write, deny none
//   sqlite-delete  four forked processes on one database, journal_mode=DELETE
//   sqlite-wal     the same with journal_mode=WAL
//
// SQLite runs with synchronous=FULL and a busy time-out, so that its writers wait for each
// other as ours do. Each run times from the start of the first process to the end of the
// last, on a new file, and checks afterwards that every row arrived. The summary gives the
// total adds per second of each engine and the ratios ours/SQLite of the time per add
// (below 1 means ours is faster).
//
//   shared_bench [--adds=N] [benchmark options]     N adds per process, 200 by default
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_run.h"
#include "bench/results.h"
#include "bench/sqlite_shared_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/shared_table.h"
#include "tests/support/temp_dir.h"
#include "vtx/driver.h"

namespace vtx::bench {

namespace {

using test::ChildProcess;
using test::TempDir;

constexpr int kProcesses = 4;
constexpr int kReadsPerAdd = 2;
constexpr std::int32_t kWriterSpacing = 1'000'000;  // between the first IDs of two writers
constexpr auto kWorkerDeadline = std::chrono::minutes(10);
constexpr const char* kAddsOption = "--adds=";

constexpr Comparison kSharedAdds{"(1)", "1_shared_adds",
                                 "four processes adding, each add committed", "us/add", 1e6};

int& addsPerProcess() {
    static int adds = 200;
    return adds;
}

std::size_t totalAdds() {
    return static_cast<std::size_t>(kProcesses * addsPerProcess());
}

Results& results() {
    static Results measured;
    return measured;
}

void expectRows(const std::string& engine, std::int64_t rows) {
    if (rows != static_cast<std::int64_t>(totalAdds()))
        throw std::runtime_error(engine + ": " + std::to_string(rows) + " rows of " +
                                 std::to_string(totalAdds()) + " arrived");
}

// Ours: the table is created here, the adds run in vtx_worker processes.
double runOurs(const TempDir& dir) {
    const std::string file = dir.file("SHARED.VTX");
    {
        test::SharedTable shared(file);
        if (const ErrorCode error = shared.handle.create(); error != kOk)
            throw std::runtime_error("ours: create failed with " + std::to_string(error));
    }
    std::vector<std::unique_ptr<ChildProcess>> workers;
    const double seconds = secondsOf([&] {
        for (int p = 0; p < kProcesses; ++p) {
            workers.push_back(std::make_unique<ChildProcess>(
                VTX_WORKER_PATH,
                std::vector<std::string>{
                    "add", "--file", file, "--from", std::to_string(p * kWriterSpacing), "--count",
                    std::to_string(addsPerProcess()), "--seed", std::to_string(p + 1), "--reads",
                    std::to_string(kReadsPerAdd)},
                dir.file("worker" + std::to_string(p) + ".log")));
        }
        const auto deadline = std::chrono::steady_clock::now() + kWorkerDeadline;
        for (const auto& worker : workers) {
            if (worker->waitUntil(deadline) != 0)
                throw std::runtime_error("ours: a worker failed: " + worker->log());
        }
    });
    test::SharedTable shared(file);
    std::uint32_t rows = 0;
    if (shared.handle.open() != kOk || shared.handle.rowCount(rows) != kOk)
        throw std::runtime_error("ours: the file cannot be read back");
    expectRows(kOurs, rows);
    return seconds;
}

// A forked SQLite writer's whole life; never returns.
[[noreturn]] void sqliteWriter(const std::string& path, int process) {
    int status = 0;
    try {
        addSqliteSharedRows(path, process * kWriterSpacing, addsPerProcess(),
                            static_cast<std::uint32_t>(process + 1), kReadsPerAdd);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sqlite writer %d: %s\n", process, error.what());
        status = 1;
    }
    _exit(status);
}

double runSqlite(const TempDir& dir, const std::string& journalMode) {
    const std::string path = dir.file("shared.db");
    createSqliteSharedRows(path, journalMode);
    bool failed = false;
    const double seconds = secondsOf([&] {
        std::vector<pid_t> writers;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t pid = fork();
            if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
            if (pid == 0) sqliteWriter(path, p);
            writers.push_back(pid);
        }
        for (const pid_t pid : writers) {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
                continue;
            failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
    });
    if (failed) throw std::runtime_error("sqlite-" + journalMode + ": a writer failed");
    expectRows("sqlite-" + journalMode, countSqliteSharedRows(path));
    return seconds;
}

struct Engine {
    std::string name;
    std::function<double(const TempDir&)> run;  // seconds for all adds
};

std::vector<Engine> engines() {
    return {
        {kOurs, runOurs},
        {kSqliteEngines[0], [](const TempDir& dir) { return runSqlite(dir, "DELETE"); }},
        {kSqliteEngines[1], [](const TempDir& dir) { return runSqlite(dir, "WAL"); }},
    };
}

// A failing engine skips its run with the reason, so that the others still run.
void runSharedAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    for (auto _ : state) {
        TempDir dir;
        try {
            const double seconds = engine.run(dir);
            reportTime(state, results(), comparison, engine.name, seconds, totalAdds());
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
}

void registerBenchmarks() {
    registerForEngines(kSharedAdds, engines(), runSharedAdds);
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    std::printf(
        "\nSummary: %d processes x %d adds; ratio = ours/SQLite, below 1 means ours is "
        "faster\n",
        kProcesses, addsPerProcess());
    printTimes(measured, kSharedAdds, kOurs, kSqliteEngines);
    std::vector<std::string> all{kOurs};
    all.insert(all.end(), kSqliteEngines.begin(), kSqliteEngines.end());
    for (const std::string& engine : all) {
        if (const auto perAdd = measured.seconds(benchmarkName(kSharedAdds, engine)))
            std::printf("  %-14s %8.0f adds/s in total\n", engine.c_str(), 1.0 / *perAdd);
    }
}

// Takes --adds=N out of the arguments.
void takeAddsOption(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kAddsOption, std::strlen(kAddsOption)) == 0)
            addsPerProcess() = std::atoi(argv[i] + std::strlen(kAddsOption));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    vtx::bench::takeAddsOption(argc, argv);
    return vtx::bench::runBenchmarks(argc, argv, "shared_bench", vtx::bench::registerBenchmarks,
                                     vtx::bench::printSummary);
}
