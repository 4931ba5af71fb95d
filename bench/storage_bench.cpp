// Our store against SQLite on the same records, in the same run, on real files in a temporary
// directory:
//
//   (a) single-record commits with durable flushes (SQLite: synchronous=FULL), with a bare
//       512-byte write + fdatasync timed alongside, since each of our commits makes four
//   (b) the same commits without flushes (SQLite: synchronous=OFF)
//   (c) all records inserted in one commit, in random and in key order
//   (d) an ordered scan of them, (e) random point finds among them, after reopening
//   (f) bytes on disk per record after (c)
//
// SQLite runs once with journal_mode=DELETE and once with journal_mode=WAL. Each benchmark
// runs once with manual timing: the setup (files, loading for the reads) is not timed. The
// summary after the run gives the ratios ours/SQLite; below 1 means ours is faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_flush.h"
#include "bench/bench_db.h"
#include "bench/bench_run.h"
#include "bench/results.h"
#include "bench/workload.h"
#include "tests/support/temp_dir.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kSingleCommitCount = 10'000;
constexpr std::size_t kBulkRecordCount = 200'000;
constexpr std::size_t kFindCount = 100'000;
constexpr std::size_t kCommitsPerRound = 100;
constexpr std::size_t kBareFlushesPerRound = 50;
static_assert(kSingleCommitCount % kCommitsPerRound == 0);
// Our commit flushes after phase 1's writes, after announcing the shadow area, after phase
// 2's writes and after closing the shadow area.
constexpr double kFlushesPerCommit = 4;

constexpr Comparison kFlushedCommits{"(a)", "a_flushed_commits", "single-record commits, flushed",
                                     "us/commit", 1e6};
constexpr Comparison kUnflushedCommits{"(b)", "b_unflushed_commits",
                                       "single-record commits without flushes", "us/commit", 1e6};
constexpr Comparison kBulkRandom{"(c)", "c_bulk_insert_random",
                                 "inserts in one commit, random order", "us/record", 1e6};
constexpr Comparison kBulkSequential{"(c) key order", "c_bulk_insert_key_order",
                                     "inserts in one commit", "us/record", 1e6};
constexpr Comparison kScan{"(d)", "d_ordered_scan", "ordered scan of all records", "ns/record",
                           1e9};
constexpr Comparison kRandomFinds{"(e)", "e_random_finds", "random point finds", "us/find", 1e6};
constexpr Comparison kAllComparisons[] = {
    kFlushedCommits, kUnflushedCommits, kBulkRandom, kBulkSequential, kScan, kRandomFinds};

struct Engine {
    std::string name;
    bool durable;
    std::function<std::unique_ptr<BenchDb>(const std::string& path)> open;
};

// Ours first: the SQLite runs after it report their ratio to it.
std::vector<Engine> engines(bool durable) {
    const char* synchronous = durable ? "FULL" : "OFF";
    return {
        {kOurs, durable, [=](const std::string& path) { return openVtxDb(path, durable); }},
        {kSqliteEngines[0], durable,
         [=](const std::string& path) { return openSqliteDb(path, "DELETE", synchronous); }},
        {kSqliteEngines[1], durable,
         [=](const std::string& path) { return openSqliteDb(path, "WAL", synchronous); }},
    };
}

// Where a flushed commit run records the cost of the bare flushes measured alongside it.
std::string bareFlushName(const std::string& engine) {
    return benchmarkName(kFlushedCommits, engine) + "#bare-flush";
}

Results& results() {
    static Results measured;
    return measured;
}

const Workload& workload() {
    static const Workload records = makeWorkload(kBulkRecordCount, kFindCount);
    return records;
}

// Commits each record on its own. With durable flushes, bare flushes in the same directory are
// timed between rounds of commits, so that both see the same load on the disk (other programs
// flushing make a flush cost anything from one to several times its usual).
void runSingleCommits(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    const auto records = std::span(workload().shuffled).first(kSingleCommitCount);
    for (auto _ : state) {
        TempDir dir;
        const auto db = engine.open(dir.file("data"));
        BareFlushFile bare(dir.file("bare"));
        double seconds = 0;
        double bareSeconds = 0;
        std::size_t bareFlushes = 0;
        for (std::size_t at = 0; at < records.size(); at += kCommitsPerRound) {
            seconds += secondsOf([&] {
                for (const BenchRecord& record : records.subspan(at, kCommitsPerRound))
                    db->insertCommitted(record);
            });
            if (!engine.durable) continue;
            bareSeconds += secondsOf([&] { bare.writeAndFlush(kBareFlushesPerRound); });
            bareFlushes += kBareFlushesPerRound;
        }
        reportTime(state, results(), comparison, engine.name, seconds, records.size());
        if (!engine.durable) continue;
        const double perFlush = bareSeconds / static_cast<double>(bareFlushes);
        results().recordSeconds(bareFlushName(engine.name), perFlush);
        state.counters["bare_us/flush"] = perFlush * 1e6;
        state.counters["bare_flushes/commit"] =
            seconds / static_cast<double>(records.size()) / perFlush;
    }
}

void runBulkInsert(benchmark::State& state, const Comparison& comparison, const Engine& engine,
                   const std::vector<BenchRecord>& records) {
    for (auto _ : state) {
        TempDir dir;
        const auto db = engine.open(dir.file("data"));
        const double seconds = secondsOf([&] { db->insertAllCommitted(records); });
        reportTime(state, results(), comparison, engine.name, seconds, records.size());
        const double bytes =
            static_cast<double>(db->bytesOnDisk()) / static_cast<double>(records.size());
        reportBytes(state, results(), comparison, engine.name, bytes);
    }
}

// The shuffled records committed at path, then the database reopened, so that reads start
// from the file rather than from what the inserts left in memory.
std::unique_ptr<BenchDb> loadAndReopen(const Engine& engine, const std::string& path) {
    engine.open(path)->insertAllCommitted(workload().shuffled);
    return engine.open(path);
}

void runScan(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    for (auto _ : state) {
        TempDir dir;
        const auto db = loadAndReopen(engine, dir.file("data"));
        std::size_t count = 0;
        const double seconds = secondsOf([&] { count = db->scanInOrder(); });
        if (count != kBulkRecordCount)
            throw std::runtime_error(engine.name + ": scan missed records");
        reportTime(state, results(), comparison, engine.name, seconds, count);
    }
}

void runFinds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    for (auto _ : state) {
        TempDir dir;
        const auto db = loadAndReopen(engine, dir.file("data"));
        std::size_t found = 0;
        const double seconds = secondsOf([&] {
            for (const std::string& key : workload().findKeys)
                found += db->find(key) ? 1 : 0;
        });
        if (found != kFindCount) throw std::runtime_error(engine.name + ": finds missed records");
        reportTime(state, results(), comparison, engine.name, seconds, kFindCount);
    }
}

void registerBenchmarks() {
    registerForEngines(kFlushedCommits, engines(true), runSingleCommits);
    registerForEngines(kUnflushedCommits, engines(false), runSingleCommits);
    registerForEngines(kBulkRandom, engines(true), runBulkInsert, std::cref(workload().shuffled));
    registerForEngines(kBulkSequential, engines(true), runBulkInsert,
                       std::cref(workload().sequential));
    registerForEngines(kScan, engines(true), runScan);
    registerForEngines(kRandomFinds, engines(true), runFinds);
}

double payloadBytesPerRecord() {
    double total = 0;
    for (const BenchRecord& record : workload().sequential)
        total += static_cast<double>(record.key.size() + record.data.size());
    return total / kBulkRecordCount;
}

// Each engine's flushed commit in bare flushes timed alongside it, which cancels most of the
// noise of other programs' disk traffic; then ours against the four flushes its commit makes.
void printFlushCosts(const Results& measured) {
    const auto inBareFlushes = [&](const std::string& engine) -> std::optional<double> {
        const auto commit = measured.seconds(benchmarkName(kFlushedCommits, engine));
        const auto flush = measured.seconds(bareFlushName(engine));
        if (!commit || !flush) return std::nullopt;
        return *commit / *flush;
    };
    printComparison("(a) in bare flushes", "one commit", "bare write+fdatasync", inBareFlushes,
                    kOurs, kSqliteEngines);
    if (const auto ours = inBareFlushes(kOurs)) {
        std::printf("(a) ours per commit / (%.0f x bare write+fdatasync) = %.2f (target <= 1.2)\n",
                    kFlushesPerCommit, *ours / kFlushesPerCommit);
    }
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    std::printf("\nSummary: medians; ratio = ours/SQLite, below 1 means ours is faster\n");
    for (const Comparison& comparison : kAllComparisons)
        printTimes(measured, comparison, kOurs, kSqliteEngines);
    printFlushCosts(measured);
    std::printf("key + data: %.1f bytes per record\n", payloadBytesPerRecord());
    printBytes(measured, "(f)", kBulkRandom, kOurs, kSqliteEngines);
    printBytes(measured, "(f) key order", kBulkSequential, kOurs, kSqliteEngines);
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    return vtx::bench::runBenchmarks(argc, argv, "storage_bench", vtx::bench::registerBenchmarks,
                                     vtx::bench::printSummary);
}
