// The program's password file through our driver (its own declaration, enciphered, driven
// through a table handle) against SQLite on the same schema, in the same run, on real files
// in a temporary directory:
//
//   (0) a bare write and fdatasync of one block on the same disk: the floor of a commit
//   (1) single adds, each committed and on disk when it returns; ours also against four
//       bare flushes
//   (2) adds in bulk: ours in stream mode and ours in one transaction, SQLite in one
//       transaction
//   (3) one user's entries read in each order of the password list, from the user's first
//       entry until the user changes, every row with its memos
//   (4) the first page of the list: open the file and read the first 20 rows of one user's
//       entries in service order, in a file of 1,000 entries and in one of 1,000,000
//
// SQLite runs once with journal_mode=DELETE and once with journal_mode=WAL, both with the
// default synchronous setting. Every file holds the users' entries in equal shares
// (user_entries.h). The reads open their file afresh (a new registry and table handle, a new
// connection) so that they start from the file; only (4) counts the opening. Each benchmark
// runs once with manual timing; the summary after the run gives the ratios ours/SQLite
// (below 1 means ours is faster) beside their targets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bare_flush.h"
#include "bench/bench_run.h"
#include "bench/entry_values.h"
#include "bench/password_file.h"
#include "bench/results.h"
#include "bench/user_entries.h"
#include "tests/support/temp_dir.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kBareFlushCount = 1'000;
constexpr std::size_t kDurableAddCount = 10'000;  // and the file the walks read
constexpr std::size_t kStreamAddCount = 100'000;
constexpr std::size_t kSmallFileCount = 1'000;
constexpr std::size_t kBigFileCount = 1'000'000;
constexpr std::size_t kPageRows = 20;
constexpr std::size_t kPageReads = 100;  // each from a fresh open
constexpr std::size_t kProgressEvery = 100'000;

// Key numbers of the password list's orders.
constexpr std::size_t kKeyService = 0, kKeyName = 1, kKeyUrl = 2;

constexpr Comparison kBareFlush{"(0)", "0_bare_write_flush", "bare write + fdatasync of a block",
                                "us/flush", 1e6};
constexpr Comparison kDurableAdds{"(1)", "1_durable_adds", "single adds, each committed", "us/add",
                                  1e6};
constexpr Comparison kStreamAdds{"(2)", "2_stream_adds", "adds in stream mode / one transaction",
                                 "us/add", 1e6};

struct Walk {
    Comparison comparison;
    std::size_t key;
};
constexpr Walk kWalks[] = {
    {{"(3) Service", "3_walk_service", "one user's entries in service order", "us/row", 1e6},
     kKeyService},
    {{"(3) URL", "3_walk_url", "one user's entries in URL order", "us/row", 1e6}, kKeyUrl},
    {{"(3) Name", "3_walk_name", "one user's entries in name order", "us/row", 1e6}, kKeyName},
};

struct PageRead {
    Comparison comparison;
    std::size_t entryCount;
};
constexpr PageRead kPageReadSmall{
    {"(4) 1k", "4_page_read_1k", "open + first 20 rows, 1,000 entries", "us/page", 1e6},
    kSmallFileCount};
constexpr PageRead kPageReadBig{
    {"(4) 1M", "4_page_read_1m", "open + first 20 rows, 1,000,000 entries", "us/page", 1e6},
    kBigFileCount};

const std::string kDisk = "disk";
const std::string kOursTransaction = "ours-transaction";

struct Engine {
    std::string name;
    std::function<std::unique_ptr<PasswordFile>(const std::filesystem::path& directory)> open;
};

std::vector<Engine> engines() {
    return {
        {kOurs, [](const std::filesystem::path& dir) { return openDriverPasswordFile(dir); }},
        {kSqliteEngines[0],
         [](const std::filesystem::path& dir) { return openSqlitePasswordFile(dir, "DELETE"); }},
        {kSqliteEngines[1],
         [](const std::filesystem::path& dir) { return openSqlitePasswordFile(dir, "WAL"); }},
    };
}

// (2) also runs ours with the adds in one transaction instead of stream mode.
std::vector<Engine> bulkEngines() {
    std::vector<Engine> all = engines();
    all.push_back({kOursTransaction, [](const std::filesystem::path& dir) {
                       return openDriverPasswordFile(dir, BulkMode::Transaction);
                   }});
    return all;
}

Results& results() {
    static Results measured;
    return measured;
}

const std::vector<PasswordEntry>& durableAddEntries() {
    static const std::vector<PasswordEntry> entries = makeUserEntries(kDurableAddCount);
    return entries;
}

// Directories holding an engine's file of a number of entries, by engine and that number;
// emptied at the end of the run.
std::map<std::pair<std::string, std::size_t>, std::unique_ptr<TempDir>>& loadedDirs() {
    static std::map<std::pair<std::string, std::size_t>, std::unique_ptr<TempDir>> dirs;
    return dirs;
}

// Writes every entry of a UserEntries of entryCount in one bulk load.
void loadInBulk(PasswordFile& file, const std::string& engine, std::size_t entryCount) {
    UserEntries source(entryCount);
    file.beginBulk();
    for (std::size_t added = 1; !source.done(); ++added) {
        file.add(source.next());
        if (added % kProgressEvery == 0)
            std::fprintf(stderr, "  %s: %zu of %zu entries\n", engine.c_str(), added, entryCount);
    }
    file.endBulk();
}

// The directory of the engine's file of entryCount entries: the one the single adds left,
// or one loaded in bulk now.
const std::filesystem::path& loadedDir(const Engine& engine, std::size_t entryCount) {
    auto found = loadedDirs().find({engine.name, entryCount});
    if (found == loadedDirs().end()) {
        std::fprintf(stderr, "building the %s file of %zu entries\n", engine.name.c_str(),
                     entryCount);
        auto dir = std::make_unique<TempDir>();
        loadInBulk(*engine.open(dir->path()), engine.name, entryCount);
        found = loadedDirs().emplace(std::pair{engine.name, entryCount}, std::move(dir)).first;
    }
    return found->second->path();
}

void runBareFlush(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        BareFlushFile file(dir.file("bare"));
        const double seconds = secondsOf([&] { file.writeAndFlush(kBareFlushCount); });
        reportTime(state, results(), kBareFlush, kDisk, seconds, kBareFlushCount);
    }
}

void runDurableAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    const std::vector<PasswordEntry>& entries = durableAddEntries();
    for (auto _ : state) {
        auto dir = std::make_unique<TempDir>();
        {
            const auto file = engine.open(dir->path());
            const double seconds = secondsOf([&] {
                for (const PasswordEntry& entry : entries)
                    file->add(entry);
            });
            reportTime(state, results(), comparison, engine.name, seconds, entries.size());
        }
        loadedDirs().try_emplace({engine.name, kDurableAddCount}, std::move(dir));
    }
}

void runStreamAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    static const std::vector<PasswordEntry> entries = makeUserEntries(kStreamAddCount);
    for (auto _ : state) {
        TempDir dir;
        const auto file = engine.open(dir.path());
        const double seconds = secondsOf([&] {
            file->beginBulk();
            for (const PasswordEntry& entry : entries)
                file->add(entry);
            file->endBulk();
        });
        reportTime(state, results(), comparison, engine.name, seconds, entries.size());
    }
}

// Every user's entries, each user's walk from a fresh open; only the reading is timed.
void runWalk(benchmark::State& state, const Comparison& comparison, const Engine& engine,
             std::size_t key) {
    const std::filesystem::path& dir = loadedDir(engine, kDurableAddCount);
    const std::size_t perUser = kDurableAddCount / kUserCount;
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t user = 0; user < kUserCount; ++user) {
            const auto file = engine.open(dir);
            std::size_t rows = 0;
            seconds +=
                secondsOf([&] { rows = file->readUserEntries(key, userAt(user), SIZE_MAX); });
            if (rows != perUser)
                throw std::runtime_error(engine.name + ": a walk read " + std::to_string(rows) +
                                         " of " + std::to_string(perUser) + " rows");
        }
        reportTime(state, results(), comparison, engine.name, seconds, kDurableAddCount);
    }
}

// The opening and the page are timed; closing is not.
void runPageRead(benchmark::State& state, const Comparison& comparison, const Engine& engine,
                 std::size_t entryCount) {
    const std::filesystem::path& dir = loadedDir(engine, entryCount);
    for (auto _ : state) {
        double seconds = 0;
        for (std::size_t read = 0; read < kPageReads; ++read) {
            std::unique_ptr<PasswordFile> file;
            std::size_t rows = 0;
            seconds += secondsOf([&] {
                file = engine.open(dir);
                rows = file->readUserEntries(kKeyService, userAt(read % kUserCount), kPageRows);
            });
            if (rows != kPageRows) throw std::runtime_error(engine.name + ": a page came short");
        }
        reportTime(state, results(), comparison, engine.name, seconds, kPageReads);
    }
}

void registerBenchmarks() {
    registerOnce(benchmarkName(kBareFlush, kDisk), runBareFlush);
    registerForEngines(kDurableAdds, engines(), runDurableAdds);
    registerForEngines(kStreamAdds, bulkEngines(), runStreamAdds);
    for (const Walk& walk : kWalks)
        registerForEngines(walk.comparison, engines(), runWalk, walk.key);
    for (const PageRead& page : {kPageReadSmall, kPageReadBig})
        registerForEngines(page.comparison, engines(), runPageRead, page.entryCount);
}

// The ratios ours/SQLite of a comparison against its target.
void printSqliteTargets(const Comparison& comparison, double limit) {
    for (const std::string& engine : kSqliteEngines)
        printTarget(std::string(comparison.label) + " ours/" + engine,
                    ratioTo(results(), comparison, kOurs, engine), "<=", limit);
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    std::printf("\nSummary: medians; ratio = ours/SQLite, below 1 means ours is faster\n");
    printTimes(measured, kBareFlush, kDisk, {});

    printTimes(measured, kDurableAdds, kOurs, kSqliteEngines);
    const auto perAdd = measured.seconds(benchmarkName(kDurableAdds, kOurs));
    const auto perFlush = measured.seconds(benchmarkName(kBareFlush, kDisk));
    if (perAdd && perFlush)
        printTarget("(1) ours per add / (4 x bare flush)", *perAdd / (4 * *perFlush), "<=", 1.2);

    printTimes(measured, kStreamAdds, kOurs, kSqliteEngines);
    printSqliteTargets(kStreamAdds, 1.0);
    std::printf("(2) ours in one transaction:\n");
    printTimes(measured, kStreamAdds, kOursTransaction, kSqliteEngines);
    for (const Walk& walk : kWalks) {
        printTimes(measured, walk.comparison, kOurs, kSqliteEngines);
        printSqliteTargets(walk.comparison, 1.0);
    }
    for (const PageRead& page : {kPageReadSmall, kPageReadBig}) {
        printTimes(measured, page.comparison, kOurs, kSqliteEngines);
        printSqliteTargets(page.comparison, 1.0);
    }
    const auto big = measured.seconds(benchmarkName(kPageReadBig.comparison, kOurs));
    const auto small = measured.seconds(benchmarkName(kPageReadSmall.comparison, kOurs));
    if (big && small) printTarget("(4) ours 1M / ours 1k", *big / *small, "<", 2.0);
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    const int status = vtx::bench::runBenchmarks(
        argc, argv, "driver_bench", vtx::bench::registerBenchmarks, vtx::bench::printSummary);
    vtx::bench::loadedDirs().clear();
    return status;
}
