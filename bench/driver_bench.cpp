// The program's password file through our driver (its own declaration, enciphered, driven
// through a table handle) against SQLite on the same schema, in the same run, on real files
// in a temporary directory:
//
//   (0) a bare write and fdatasync of one block on the same disk: the floor of a commit
//   (1) single adds, each committed and on disk when it returns; ours also against four
//       bare flushes, each batch of adds against flushes timed right after it
//   (2) adds in bulk: ours in stream mode and ours in one transaction, SQLite in one
//       transaction; then the bytes on disk per entry of the file they leave, closed
//   (3) one user's entries read in each order of the password list, from the user's first
//       entry until the user changes, every row with its memos
//   (4) the first page of the list: open the file and read the first 20 rows of one user's
//       entries in service order, in a file of 1,000 entries and in one of 1,000,000
//
// SQLite runs once with journal_mode=DELETE and once with journal_mode=WAL, both with the
// default synchronous setting and cache size. Every file holds the users' entries in equal
// shares (user_entries.h); a file the single adds did not leave is loaded in bulk, ours in
// transactions of 100,000 entries. The reads open their file afresh (a new registry and table
// handle, a new connection) so that they start from the file; only (4) counts the opening. The
// files are read with the system's file cache warm: each was just written or read.
//
// Short work is timed many times and the summary gives the median and the 10th and 90th
// percentiles: (3) each user's walk, several rounds over all users; (4) each open and page,
// from a fresh open every time. (0) and (1) are timed in batches; (2) once, since it lasts
// seconds. After the timing, each read benchmark runs once more in a child process of its own
// (peak_memory.h), which gives its peak resident memory beside that of an idle child.
//
// (0) also times what every operation of ours makes the system do (operation_floor.h), and
// each read of ours runs once more with its system calls counted and timed where they are
// made (counting_env.h): the summary ends with the least each read could take with those
// calls alone.
//
// --quick leaves out the file of 1,000,000 entries (about ten minutes to build) and makes the
// bulk adds 10,000. Every run ends with the ratios ours/SQLite (below 1 means ours is faster)
// and the table of targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bare_flush.h"
#include "bench/bench_run.h"
#include "bench/counting_env.h"
#include "bench/entry_values.h"
#include "bench/operation_floor.h"
#include "bench/password_file.h"
#include "bench/peak_memory.h"
#include "bench/results.h"
#include "bench/user_entries.h"
#include "tests/support/temp_dir.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kBareFlushCount = 1'000;
constexpr std::size_t kDurableAddCount = 10'000;  // and the file the walks read
constexpr std::size_t kBatches = 10;              // of the flushes and of the durable adds
constexpr std::size_t kStreamAddCount = 100'000;
constexpr std::size_t kQuickStreamAddCount = 10'000;
constexpr std::size_t kSmallFileCount = 1'000;
constexpr std::size_t kBigFileCount = 1'000'000;
constexpr std::size_t kPageRows = 20;
constexpr std::size_t kPageReads = 200;  // each from a fresh open
constexpr std::size_t kWalkRounds = 5;   // over all users, each walk from a fresh open
constexpr std::size_t kProgressEvery = 100'000;

bool g_quick = false;

// Key numbers of the password list's orders.
constexpr std::size_t kKeyService = 0, kKeyName = 1, kKeyUrl = 2;

constexpr Comparison kBareFlush{"(0)", "0_bare_write_flush", "bare write + fdatasync of a block",
                                "us/flush", 1e6};
constexpr Comparison kOperationFloor{"(0) floor", "0_operation_floor",
                                     "header lock, header read and unlock of one operation",
                                     "us/op", 1e6};
constexpr Comparison kDurableAdds{"(1)", "1_durable_adds", "single adds, each committed", "us/add",
                                  1e6};
// Ours per durable add over four bare flushes, batch by batch: a ratio, not a time.
constexpr Comparison kAddsOverFlushes{"(1) paired", "1_adds_over_flushes",
                                      "ours per add / (4 x bare flush), each batch of adds "
                                      "against flushes right after it",
                                      "ratio", 1};
constexpr std::size_t kPairedFlushes = 100;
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
const std::string kMemoryChild = "--memory-child";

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

const Engine& engineNamed(const std::string& name) {
    static const std::vector<Engine> all = engines();
    for (const Engine& engine : all) {
        if (engine.name == name) return engine;
    }
    throw std::runtime_error("no engine " + name);
}

Results& results() {
    static Results measured;
    return measured;
}

// Peak memory of the read benchmarks, by benchmark name; "idle" for a child that reads nothing.
std::map<std::string, PeakMemory>& peaks() {
    static std::map<std::string, PeakMemory> measured;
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

// Writes every entry of a UserEntries of entryCount in bulk loads of kProgressEvery entries:
// ours in transactions, since stream mode commits, and flushes, every 40 changed pages.
void loadInBulk(const Engine& engine, const std::filesystem::path& dir, std::size_t entryCount) {
    const auto file = engine.name == kOurs ? openDriverPasswordFile(dir, BulkMode::Transaction)
                                           : engine.open(dir);
    UserEntries source(entryCount);
    file->beginBulk();
    for (std::size_t added = 1; !source.done(); ++added) {
        file->add(source.next());
        if (added % kProgressEvery != 0) continue;
        std::fprintf(stderr, "  %s: %zu of %zu entries\n", engine.name.c_str(), added, entryCount);
        file->endBulk();
        file->beginBulk();
    }
    file->endBulk();
}

// The directory of the engine's file of entryCount entries: the one the single adds left,
// or one loaded in bulk now.
const std::filesystem::path& loadedDir(const Engine& engine, std::size_t entryCount) {
    auto found = loadedDirs().find({engine.name, entryCount});
    if (found == loadedDirs().end()) {
        std::fprintf(stderr, "building the %s file of %zu entries\n", engine.name.c_str(),
                     entryCount);
        auto dir = std::make_unique<TempDir>();
        loadInBulk(engine, dir->path(), entryCount);
        found = loadedDirs().emplace(std::pair{engine.name, entryCount}, std::move(dir)).first;
    }
    return found->second->path();
}

std::uint64_t bytesInDirectory(const std::filesystem::path& directory) {
    std::uint64_t bytes = 0;
    for (const auto& file : std::filesystem::directory_iterator(directory))
        bytes += file.is_regular_file() ? file.file_size() : 0;
    return bytes;
}

// --- The reads, timed in this process and run again in a memory child ------------------

// Seconds per row of each user's walk in the key's order, each from a fresh open, rounds
// times over all users; opening is not timed.
std::vector<double> walkEveryUser(const Engine& engine, const std::filesystem::path& dir,
                                  std::size_t key, std::size_t rounds) {
    const std::size_t perUser = kDurableAddCount / kUserCount;
    std::vector<double> samples;
    for (std::size_t round = 0; round < rounds; ++round) {
        for (std::size_t user = 0; user < kUserCount; ++user) {
            const auto file = engine.open(dir);
            std::size_t rows = 0;
            const double seconds =
                secondsOf([&] { rows = file->readUserEntries(key, userAt(user), SIZE_MAX); });
            if (rows != perUser)
                throw std::runtime_error(engine.name + ": a walk read " + std::to_string(rows) +
                                         " of " + std::to_string(perUser) + " rows");
            samples.push_back(seconds / static_cast<double>(perUser));
        }
    }
    return samples;
}

// Seconds of each open and first page, reads times from a fresh open; closing is not timed.
std::vector<double> readFirstPages(const Engine& engine, const std::filesystem::path& dir,
                                   std::size_t reads) {
    std::vector<double> samples;
    for (std::size_t read = 0; read < reads; ++read) {
        std::unique_ptr<PasswordFile> file;
        std::size_t rows = 0;
        samples.push_back(secondsOf([&] {
            file = engine.open(dir);
            rows = file->readUserEntries(kKeyService, userAt(read % kUserCount), kPageRows);
        }));
        if (rows != kPageRows) throw std::runtime_error(engine.name + ": a page came short");
    }
    return samples;
}

// What one read of ours asks of the file system (counting_env.h), per row of a walk or per
// page, by benchmark name.
std::map<std::string, SystemCalls>& systemCalls() {
    static std::map<std::string, SystemCalls> counted;
    return counted;
}

// Counts the calls of a read of ours, repeated from a fresh open each time, the open itself
// only when it is part of what is timed; read answers how many rows or pages it read.
void countSystemCalls(const Comparison& comparison, const std::filesystem::path& dir, bool withOpen,
                      std::size_t repeats, const std::function<std::size_t(PasswordFile&)>& read) {
    CountingEnv env;
    SystemCalls opening;  // the calls of the opens, when they are not counted
    std::size_t units = 0;
    for (std::size_t repeat = 0; repeat < repeats; ++repeat) {
        const SystemCalls before = env.counted();
        const auto file = openDriverPasswordFile(dir, BulkMode::Stream, env);
        if (!withOpen) opening = opening + (env.counted() - before);
        units += read(*file);
    }
    systemCalls()[benchmarkName(comparison, kOurs)] =
        (env.counted() - opening) / static_cast<double>(units);
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (const double value : values)
        total += value;
    return total;
}

// Runs the read again in a child: "walk <engine> <dir> <key>" or "page <engine> <dir>".
void measurePeak(const Comparison& comparison, const std::string& engine,
                 std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kMemoryChild);
    peaks()[benchmarkName(comparison, engine)] = measureInChild(arguments);
    if (!peaks().contains("idle")) peaks()["idle"] = measureInChild({kMemoryChild, "idle"});
}

// The child's side of measurePeak; returns the exit status. Run by hand, it also serves to
// profile one read on its own: "build <engine> <dir> <entries>" loads a file in bulk, and an
// optional last argument repeats a walk (rounds) or a page read (reads).
int runMemoryChild(int argc, char** argv) {
    const double start = residentKibNow();
    const std::string what = argc > 2 ? argv[2] : "";
    std::vector<double> samples;
    if (what == "walk" && (argc == 6 || argc == 7)) {
        samples = walkEveryUser(engineNamed(argv[3]), argv[4], std::stoul(argv[5]),
                                argc == 7 ? std::stoul(argv[6]) : 1);
    } else if (what == "page" && (argc == 5 || argc == 6)) {
        samples = readFirstPages(engineNamed(argv[3]), argv[4],
                                 argc == 6 ? std::stoul(argv[5]) : kPageReads);
    } else if (what == "build" && argc == 6) {
        loadInBulk(engineNamed(argv[3]), argv[4], std::stoul(argv[5]));
    } else if (what != "idle") {
        std::fprintf(stderr, "driver_bench: unknown memory child %s\n", what.c_str());
        return 1;
    }
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        std::printf("median %.2f us (per row of a walk, per page)\n",
                    samples[samples.size() / 2] * 1e6);
    }
    printPeakMemory(start);
    return 0;
}

// --- The benchmarks --------------------------------------------------------------------

void runBareFlush(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        BareFlushFile file(dir.file("bare"));
        constexpr std::size_t perBatch = kBareFlushCount / kBatches;
        std::vector<double> samples;
        for (std::size_t batch = 0; batch < kBatches; ++batch) {
            const double seconds = secondsOf([&] { file.writeAndFlush(perBatch); });
            samples.push_back(seconds / static_cast<double>(perBatch));
        }
        reportSamples(state, results(), kBareFlush, kDisk, samples,
                      sum(samples) * static_cast<double>(perBatch));
    }
}

// On ours' file of the walks, which the durable adds left (or one loaded now).
void runOperationFloor(benchmark::State& state) {
    const std::filesystem::path& dir = loadedDir(engineNamed(kOurs), kDurableAddCount);
    const std::filesystem::path file = std::filesystem::directory_iterator(dir)->path();
    OperationFloor floor(file.string(), benchOwnerPasswords().passwords);
    constexpr std::size_t perBatch = 1'000;
    for (auto _ : state) {
        std::vector<double> samples;
        for (std::size_t batch = 0; batch < kBatches; ++batch)
            samples.push_back(secondsOf([&] { floor.run(perBatch); }) / perBatch);
        reportSamples(state, results(), kOperationFloor, kOurs, samples,
                      sum(samples) * static_cast<double>(perBatch));
    }
}

void runDurableAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    const std::vector<PasswordEntry>& entries = durableAddEntries();
    const std::size_t perBatch = entries.size() / kBatches;
    for (auto _ : state) {
        auto dir = std::make_unique<TempDir>();
        {
            // Ours counts its system calls as it goes (counting_env.h): two clock readings
            // a call, against the hundreds of microseconds of an add.
            CountingEnv counting;
            const auto file = engine.name == kOurs
                                  ? openDriverPasswordFile(dir->path(), BulkMode::Stream, counting)
                                  : engine.open(dir->path());
            const SystemCalls opened = counting.counted();
            TempDir flushDir;
            BareFlushFile flushes(flushDir.file("bare"));
            std::vector<double> samples;
            for (std::size_t batch = 0; batch < kBatches; ++batch) {
                const double seconds = secondsOf([&] {
                    for (std::size_t i = batch * perBatch; i < (batch + 1) * perBatch; ++i)
                        file->add(entries[i]);
                });
                samples.push_back(seconds / static_cast<double>(perBatch));
                if (engine.name != kOurs) continue;
                // The disk's pace drifts over minutes: each batch is set against flushes
                // timed right after it.
                const double flush =
                    secondsOf([&] { flushes.writeAndFlush(kPairedFlushes); }) / kPairedFlushes;
                results().recordSeconds(benchmarkName(kAddsOverFlushes, kOurs),
                                        samples.back() / (4 * flush));
            }
            reportSamples(state, results(), comparison, engine.name, samples,
                          sum(samples) * static_cast<double>(perBatch));
            if (engine.name == kOurs)
                systemCalls()[benchmarkName(comparison, kOurs)] =
                    (counting.counted() - opened) / static_cast<double>(entries.size());
        }
        loadedDirs().try_emplace({engine.name, kDurableAddCount}, std::move(dir));
    }
}

// The bulk load is timed; the bytes on disk are counted once the file is closed.
void runStreamAdds(benchmark::State& state, const Comparison& comparison, const Engine& engine) {
    static const std::vector<PasswordEntry> entries =
        makeUserEntries(g_quick ? kQuickStreamAddCount : kStreamAddCount);
    for (auto _ : state) {
        TempDir dir;
        auto file = engine.open(dir.path());
        const double seconds = secondsOf([&] {
            file->beginBulk();
            for (const PasswordEntry& entry : entries)
                file->add(entry);
            file->endBulk();
        });
        reportTime(state, results(), comparison, engine.name, seconds, entries.size());
        file.reset();
        reportBytes(state, results(), comparison, engine.name,
                    static_cast<double>(bytesInDirectory(dir.path())) /
                        static_cast<double>(entries.size()));
    }
}

void runWalk(benchmark::State& state, const Comparison& comparison, const Engine& engine,
             std::size_t key) {
    const std::filesystem::path& dir = loadedDir(engine, kDurableAddCount);
    for (auto _ : state) {
        const std::vector<double> samples = walkEveryUser(engine, dir, key, kWalkRounds);
        reportSamples(state, results(), comparison, engine.name, samples,
                      sum(samples) * static_cast<double>(kDurableAddCount / kUserCount));
    }
    if (engine.name == kOurs)
        countSystemCalls(comparison, dir, false, 1, [&](PasswordFile& file) {
            return file.readUserEntries(key, userAt(0), SIZE_MAX);
        });
    measurePeak(comparison, engine.name, {"walk", engine.name, dir.string(), std::to_string(key)});
}

void runPageRead(benchmark::State& state, const Comparison& comparison, const Engine& engine,
                 std::size_t entryCount) {
    const std::filesystem::path& dir = loadedDir(engine, entryCount);
    for (auto _ : state) {
        const std::vector<double> samples = readFirstPages(engine, dir, kPageReads);
        reportSamples(state, results(), comparison, engine.name, samples, sum(samples));
    }
    if (engine.name == kOurs)
        countSystemCalls(comparison, dir, true, kPageReads, [&](PasswordFile& file) {
            file.readUserEntries(kKeyService, userAt(0), kPageRows);
            return std::size_t{1};
        });
    measurePeak(comparison, engine.name, {"page", engine.name, dir.string()});
}

std::vector<PageRead> pageReads() {
    if (g_quick) return {kPageReadSmall};
    return {kPageReadSmall, kPageReadBig};
}

void registerBenchmarks() {
    registerOnce(benchmarkName(kBareFlush, kDisk), runBareFlush);
    registerForEngines(kDurableAdds, engines(), runDurableAdds);
    registerForEngines(kStreamAdds, bulkEngines(), runStreamAdds);
    registerOnce(benchmarkName(kOperationFloor, kOurs), runOperationFloor);
    for (const Walk& walk : kWalks)
        registerForEngines(walk.comparison, engines(), runWalk, walk.key);
    for (const PageRead& page : pageReads())
        registerForEngines(page.comparison, engines(), runPageRead, page.entryCount);
}

// --- The summary -----------------------------------------------------------------------

std::optional<double> ratioToSqlite(const Comparison& comparison) {
    return ratioTo(results(), comparison, kOurs, kSqliteEngines[0]);
}

// Peak resident memory of a read benchmark on each engine, and ours over SQLite's.
std::optional<double> printPeaks(const Comparison& comparison) {
    const auto peakOf = [&](const std::string& engine) -> std::optional<PeakMemory> {
        const auto found = peaks().find(benchmarkName(comparison, engine));
        if (found == peaks().end()) return std::nullopt;
        return found->second;
    };
    const auto ours = peakOf(kOurs);
    if (!ours) return std::nullopt;
    std::printf("  peak resident MiB (child process): ours %.1f", ours->peakKib / 1024);
    for (const std::string& engine : kSqliteEngines) {
        if (const auto theirs = peakOf(engine))
            std::printf("  %s %.1f", engine.c_str(), theirs->peakKib / 1024);
    }
    std::printf("\n");
    const auto sqlite = peakOf(kSqliteEngines[0]);
    if (!sqlite) return std::nullopt;
    return ours->peakKib / sqlite->peakKib;
}

// The least each read could take with its operations' system calls alone, against SQLite:
// a walk makes one operation per row, a first page one to open, one to start and one per row;
// then the system calls each read of ours made, timed in place.
void printFloors() {
    const auto floor = results().seconds(benchmarkName(kOperationFloor, kOurs));
    if (!floor) return;
    std::printf("\nFloors: %s, %.2f us each\n", kOperationFloor.what, *floor * 1e6);
    const auto printFloor = [&](const Comparison& comparison, std::size_t operations) {
        const auto sqlite = results().seconds(benchmarkName(comparison, kSqliteEngines[0]));
        if (!sqlite) return;
        const double least = *floor * static_cast<double>(operations);
        std::printf("%s: %zu operation(s), at least %.2f %s = %.2f x %s\n", comparison.label,
                    operations, least * comparison.unitsPerSecond, comparison.unit, least / *sqlite,
                    kSqliteEngines[0].c_str());
        const auto counted = systemCalls().find(benchmarkName(comparison, kOurs));
        if (counted == systemCalls().end()) return;
        const SystemCalls& calls = counted->second;
        std::printf(
            "  system calls in place: %.1f reads (%.1f KiB), %.1f lock calls, %.1f opens "
            "take %.2f %s = %.2f x %s\n",
            calls.reads, calls.bytesRead / 1024, calls.locks, calls.opens,
            calls.seconds * comparison.unitsPerSecond, comparison.unit, calls.seconds / *sqlite,
            kSqliteEngines[0].c_str());
    };
    for (const Walk& walk : kWalks)
        printFloor(walk.comparison, 1);
    for (const PageRead& page : pageReads())
        printFloor(page.comparison, kPageRows + 2);
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    TargetTable targets;
    const std::string vsSqlite = " ours/" + kSqliteEngines[0];
    std::printf("\nSummary: medians; ratio = ours/SQLite, below 1 means ours is faster\n");
    printTimes(measured, kBareFlush, kDisk, {});
    printTimes(measured, kOperationFloor, kOurs, {});

    printTimes(measured, kDurableAdds, kOurs, kSqliteEngines);
    const auto perAdd = measured.seconds(benchmarkName(kDurableAdds, kOurs));
    const auto perFlush = measured.seconds(benchmarkName(kBareFlush, kDisk));
    std::printf("(1) ours per add / (4 x bare flush): %.2f from the medians; batch by batch:\n",
                perAdd && perFlush ? *perAdd / (4 * *perFlush) : 0.0);
    printTimes(measured, kAddsOverFlushes, kOurs, {});
    const auto counted = systemCalls().find(benchmarkName(kDurableAdds, kOurs));
    if (counted != systemCalls().end() && perFlush)
        std::printf(
            "(1) flushes in place: %.1f per add take %.2f us = %.2f x (4 x bare flush); "
            "its %.1f writes and other calls %.2f us\n",
            counted->second.flushes, counted->second.flushSeconds * 1e6,
            counted->second.flushSeconds / (4 * *perFlush), counted->second.writes,
            counted->second.seconds * 1e6);
    targets.add("(1) durable add, ours / (4 x bare flush), paired",
                measured.seconds(benchmarkName(kAddsOverFlushes, kOurs)), "<=", 1.2);
    targets.add("(1) durable add," + vsSqlite, ratioToSqlite(kDurableAdds), "<=", 1.0);

    printTimes(measured, kStreamAdds, kOurs, kSqliteEngines);
    std::printf("(2) ours in one transaction:\n");
    printTimes(measured, kStreamAdds, kOursTransaction, kSqliteEngines);
    const std::size_t bulkCount = g_quick ? kQuickStreamAddCount : kStreamAddCount;
    const std::string label = "(2) " + std::to_string(bulkCount) + " entries";
    printBytes(measured, label.c_str(), kStreamAdds, kOurs, kSqliteEngines);
    printBytes(measured, label.c_str(), kStreamAdds, kOursTransaction, kSqliteEngines);
    const auto ourBytes = measured.bytes(benchmarkName(kStreamAdds, kOurs));
    const auto sqliteBytes = measured.bytes(benchmarkName(kStreamAdds, kSqliteEngines[0]));
    targets.add("(2) bytes on disk per entry," + vsSqlite,
                ourBytes && sqliteBytes ? std::optional(*ourBytes / *sqliteBytes) : std::nullopt,
                "<=", 1.0);

    if (const auto idle = peaks().find("idle"); idle != peaks().end())
        std::printf("idle child process: peak resident %.1f MiB\n", idle->second.peakKib / 1024);
    for (const Walk& walk : kWalks) {
        printTimes(measured, walk.comparison, kOurs, kSqliteEngines);
        const auto memory = printPeaks(walk.comparison);
        targets.add(std::string(walk.comparison.label) + " walk," + vsSqlite,
                    ratioToSqlite(walk.comparison), "<=", 1.0);
        targets.add(std::string(walk.comparison.label) + " peak memory," + vsSqlite, memory,
                    "<=", 1.5);
    }
    for (const PageRead& page : pageReads()) {
        printTimes(measured, page.comparison, kOurs, kSqliteEngines);
        const auto memory = printPeaks(page.comparison);
        targets.add(std::string(page.comparison.label) + " first page," + vsSqlite,
                    ratioToSqlite(page.comparison), "<=", 1.0);
        targets.add(std::string(page.comparison.label) + " peak memory," + vsSqlite, memory,
                    "<=", 1.5);
    }
    const auto big = measured.seconds(benchmarkName(kPageReadBig.comparison, kOurs));
    const auto small = measured.seconds(benchmarkName(kPageReadSmall.comparison, kOurs));
    if (big && small) targets.add("(4) ours 1M / ours 1k", *big / *small, "<", 2.0);
    targets.print();
    printFloors();
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    if (argc > 1 && argv[1] == vtx::bench::kMemoryChild)
        return vtx::bench::runMemoryChild(argc, argv);
    vtx::bench::g_quick = vtx::bench::takeFlag(argc, argv, "--quick");
    const int status = vtx::bench::runBenchmarks(
        argc, argv, "driver_bench", vtx::bench::registerBenchmarks, vtx::bench::printSummary);
    vtx::bench::loadedDirs().clear();
    return status;
}
