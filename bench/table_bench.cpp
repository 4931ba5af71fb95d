// Our table layer against SQLite on a table shaped like the program's password entries (six
// fixed strings, two text memos, four case-insensitive keys; see entry_workload.h), in the
// same run, on real files in a temporary directory:
//
//   (1) all entries added in one commit
//   (2) a walk in each key's order, reading every row with its fields and memos
//   (3) random gets by KEYSERVICE, each with its memos and an operation of its own
//   (4) bytes on disk per row after (1)
//
// SQLite runs once with journal_mode=DELETE and once with journal_mode=WAL, both with the
// default synchronous setting. The reads reopen the file that an engine's first adds left,
// so that they start from the file rather than from what the adds left in memory. Each
// benchmark runs once with manual timing; the summary after the run gives the ratios
// ours/SQLite, below 1 means ours is faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_run.h"
#include "bench/entry_db.h"
#include "bench/entry_workload.h"
#include "bench/results.h"
#include "tests/support/temp_dir.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kEntryCount = 100'000;
constexpr std::size_t kGetCount = 100'000;

constexpr Comparison kAdds{"(1)", "1_adds_one_commit", "adds in one commit", "us/row", 1e6};
constexpr Comparison kWalks[] = {
    {"(2) KEYSERVICE", "2_walk_keyservice", "walk in key order with memos", "us/row", 1e6},
    {"(2) KEYNAME", "2_walk_keyname", "walk in key order with memos", "us/row", 1e6},
    {"(2) KEYURL", "2_walk_keyurl", "walk in key order with memos", "us/row", 1e6},
    {"(2) KEYPASSWORD", "2_walk_keypassword", "walk in key order with memos", "us/row", 1e6},
};
static_assert(std::size(kWalks) == kEntryKeys.size());
constexpr Comparison kGets{"(3)", "3_gets_keyservice", "gets by KEYSERVICE with memos", "us/get",
                           1e6};

struct Engine {
    std::string name;
    std::function<std::unique_ptr<EntryDb>(const std::string& path)> open;
};

std::vector<Engine> engines() {
    return {
        {kOurs, [](const std::string& path) { return openVtxEntryDb(path); }},
        {kSqliteEngines[0],
         [](const std::string& path) { return openSqliteEntryDb(path, "DELETE"); }},
        {kSqliteEngines[1], [](const std::string& path) { return openSqliteEntryDb(path, "WAL"); }},
    };
}

Results& results() {
    static Results measured;
    return measured;
}

const EntryWorkload& workload() {
    static const EntryWorkload entries = makeEntryWorkload(kEntryCount, kGetCount);
    return entries;
}

// Directories holding a file with all entries committed, by engine; removed at exit.
std::map<std::string, std::unique_ptr<TempDir>>& loadedDirs() {
    static std::map<std::string, std::unique_ptr<TempDir>> dirs;
    return dirs;
}

// The engine's file with all entries: the one its adds left, or one loaded now when the adds
// did not run.
std::string loadedFile(const Engine& engine) {
    auto found = loadedDirs().find(engine.name);
    if (found == loadedDirs().end()) {
        auto dir = std::make_unique<TempDir>();
        engine.open(dir->file("data"))->addAllCommitted(workload().entries);
        found = loadedDirs().emplace(engine.name, std::move(dir)).first;
    }
    return found->second->file("data");
}

void runAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    const std::vector<PasswordEntry>& entries = workload().entries;
    for (auto _ : state) {
        auto dir = std::make_unique<TempDir>();
        {
            const auto db = engine.open(dir->file("data"));
            const double seconds = secondsOf([&] { db->addAllCommitted(entries); });
            reportTime(state, results(), comparison, engine.name, seconds, entries.size());
            const double bytes =
                static_cast<double>(db->bytesOnDisk()) / static_cast<double>(entries.size());
            reportBytes(state, results(), comparison, engine.name, bytes);
        }
        loadedDirs().try_emplace(engine.name, std::move(dir));
    }
}

void runWalk(benchmark::State& state, const Comparison& comparison, const Engine& engine,
             std::size_t key) {
    for (auto _ : state) {
        const auto db = engine.open(loadedFile(engine));
        std::size_t count = 0;
        const double seconds = secondsOf([&] { count = db->walkInKeyOrder(key); });
        if (count != kEntryCount)
            throw std::runtime_error(engine.name + ": walk missed rows of " + kEntryKeys[key].name);
        reportTime(state, results(), comparison, engine.name, seconds, count);
    }
}

void runGets(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    const EntryWorkload& entries = workload();
    for (auto _ : state) {
        const auto db = engine.open(loadedFile(engine));
        std::size_t found = 0;
        const double seconds = secondsOf([&] {
            for (const std::size_t entry : entries.gets)
                found += db->getByService(entries.entries[entry]) ? 1 : 0;
        });
        if (found != kGetCount) throw std::runtime_error(engine.name + ": gets missed rows");
        reportTime(state, results(), comparison, engine.name, seconds, kGetCount);
    }
}

void registerBenchmarks() {
    registerForEngines(kAdds, engines(), runAdds);
    for (std::size_t key = 0; key < kEntryKeys.size(); ++key)
        registerForEngines(kWalks[key], engines(), runWalk, key);
    registerForEngines(kGets, engines(), runGets);
}

// Field and memo values without their padding.
double payloadBytesPerRow() {
    double total = 0;
    for (const PasswordEntry& entry : workload().entries) {
        for (const std::string& field : entry.fields)
            total += static_cast<double>(field.size());
        for (const std::string& memo : entry.memos)
            total += static_cast<double>(memo.size());
    }
    return total / kEntryCount;
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    std::printf("\nSummary: medians; ratio = ours/SQLite, below 1 means ours is faster\n");
    printTimes(measured, kAdds, kOurs, kSqliteEngines);
    for (const Comparison& walk : kWalks)
        printTimes(measured, walk, kOurs, kSqliteEngines);
    printTimes(measured, kGets, kOurs, kSqliteEngines);
    std::printf("fields + memos without padding: %.1f bytes per row\n", payloadBytesPerRow());
    printBytes(measured, "(4)", kAdds, kOurs, kSqliteEngines);
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    return vtx::bench::runBenchmarks(argc, argv, "table_bench", vtx::bench::registerBenchmarks,
                                     vtx::bench::printSummary);
}
