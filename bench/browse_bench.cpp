// The program's page-loaded list against SQLite reading the same pages as keyset queries, in
// the same run, on a password file of 1,000 entries and on one of 1,000,000:
//
//   open   open the list of one user's entries and show its first page of 20 rows
//   down   PageDown, 50 times: the user's next pages (1,000 entries make 50 pages, so the
//          last PageDown finds the end of the user's entries)
//   bottom ScrollBottom: the user's last page
//   top    ScrollTop: the user's first page again
//
// Ours is the browse engine with the password list's window, service order, user range and
// columns, in a headless runtime with the program's data files installed on the directory
// that holds the file (Travo_P, built through the driver with the bench's owner passwords).
// SQLite reads each page with one query through its service index:
//   WHERE user=? AND (service, name) > (?, ?) ORDER BY service, name LIMIT 20
// the first page without the bound, the last page in descending order. Both read the
// service, URL and name of every row shown, and must show the same rows.
//
// The file of N entries holds N / 1,000 users with 1,000 entries each, added in a shuffled
// order; the list shows the middle user's. Every step runs in several rounds, each from a
// fresh open (a new runtime, a new connection); the summary gives ms per page, the ratios
// ours/SQLite beside their target, and ours on the large file against ours on the small one.
//
// Building the 1,000,000-entry files takes most of an hour: `--small-only` runs the
// 1,000-entry file alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_run.h"
#include "bench/list_entries.h"
#include "bench/paged_list.h"
#include "bench/password_file.h"
#include "bench/results.h"
#include "tests/support/temp_dir.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr int kPageRows = 20;
constexpr std::size_t kPageDowns = 50;
constexpr std::size_t kEntriesPerUser = 1'000;
constexpr std::size_t kProgressEvery = 100'000;

enum Step : std::size_t { kOpen, kDown, kBottom, kTop, kStepCount };
constexpr std::array<const char*, kStepCount> kStepNames = {"open", "down", "bottom", "top"};

struct FileSize {
    const char* name;
    std::size_t users;
    std::size_t rounds;
    std::array<Comparison, kStepCount> steps;
};

constexpr FileSize kSmall{
    "1k",
    1,
    200,
    {{{"open 1k", "open_1k", "open + first page, 1,000 entries", "ms/page", 1e3},
      {"down 1k", "page_down_1k", "PageDown, 1,000 entries", "ms/page", 1e3},
      {"bottom 1k", "scroll_bottom_1k", "ScrollBottom, 1,000 entries", "ms/page", 1e3},
      {"top 1k", "scroll_top_1k", "ScrollTop, 1,000 entries", "ms/page", 1e3}}}};
constexpr FileSize kBig{
    "1M",
    1'000,
    3,
    {{{"open 1M", "open_1m", "open + first page, 1,000,000 entries", "ms/page", 1e3},
      {"down 1M", "page_down_1m", "PageDown, 1,000,000 entries", "ms/page", 1e3},
      {"bottom 1M", "scroll_bottom_1m", "ScrollBottom, 1,000,000 entries", "ms/page", 1e3},
      {"top 1M", "scroll_top_1m", "ScrollTop, 1,000,000 entries", "ms/page", 1e3}}}};

const std::string& kSqlite = kSqliteEngines[0];

struct Engine {
    std::string name;
    std::function<std::unique_ptr<PasswordFile>(const std::filesystem::path&)> create;
    std::function<std::unique_ptr<PagedList>(const std::filesystem::path&, const std::string&, int)>
        open;
};

std::vector<Engine> engines() {
    return {
        {kOurs, [](const std::filesystem::path& dir) { return openDriverPasswordFile(dir); },
         openBrowsedList},
        {kSqlite,
         [](const std::filesystem::path& dir) { return openSqlitePasswordFile(dir, "DELETE"); },
         openKeysetList},
    };
}

Results& results() {
    static Results measured;
    return measured;
}

// The rows ours showed after each step, by file size and step: the rows SQLite must show.
std::map<std::string, std::string>& oursShown() {
    static std::map<std::string, std::string> shown;
    return shown;
}

// Directories holding an engine's file, by engine and file size; emptied at the end of the run.
std::map<std::pair<std::string, std::string>, std::unique_ptr<TempDir>>& builtDirs() {
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<TempDir>> dirs;
    return dirs;
}

// The directory of the engine's file of this size, built in one bulk load on first use.
const std::filesystem::path& builtDir(const Engine& engine, const FileSize& size) {
    auto found = builtDirs().find({engine.name, size.name});
    if (found != builtDirs().end()) return found->second->path();
    ListEntries source(size.users, kEntriesPerUser);
    std::fprintf(stderr, "building the %s file of %zu entries\n", engine.name.c_str(),
                 source.size());
    auto dir = std::make_unique<TempDir>();
    const std::unique_ptr<PasswordFile> file = engine.create(dir->path());
    file->beginBulk();
    for (std::size_t added = 1; !source.done(); ++added) {
        file->add(source.next());
        if (added % kProgressEvery == 0)
            std::fprintf(stderr, "  %s: %zu of %zu entries\n", engine.name.c_str(), added,
                         source.size());
    }
    file->endBulk();
    return builtDirs()
        .emplace(std::pair{engine.name, size.name}, std::move(dir))
        .first->second->path();
}

// Every step shows a full page, and SQLite the rows ours showed.
void checkShown(const Engine& engine, const FileSize& size, Step step, const PagedList& list) {
    const ShownRows rows = list.shown();
    const std::string where = engine.name + " after " + kStepNames[step] + " on " + size.name;
    if (rows.size() != kPageRows)
        throw std::runtime_error(where + ": " + std::to_string(rows.size()) + " rows shown");
    const std::string key = std::string(size.name) + kStepNames[step];
    const std::string described = describeRows(rows);
    if (engine.name == kOurs) {
        oursShown()[key] = described;
    } else if (const auto ours = oursShown().find(key);
               ours != oursShown().end() && ours->second != described) {
        throw std::runtime_error(where + ": other rows than ours: " + described);
    }
}

void runList(benchmark::State& state, const FileSize& size, const Engine& engine) {
    const std::filesystem::path& dir = builtDir(engine, size);
    const std::string user = listUserAt(size.users / 2);
    for (auto _ : state) {
        std::array<double, kStepCount> seconds{};
        for (std::size_t round = 0; round < size.rounds; ++round) {
            std::unique_ptr<PagedList> list;
            seconds[kOpen] += secondsOf([&] { list = engine.open(dir, user, kPageRows); });
            checkShown(engine, size, kOpen, *list);
            for (std::size_t page = 0; page < kPageDowns; ++page)
                seconds[kDown] += secondsOf([&] { list->pageDown(); });
            checkShown(engine, size, kDown, *list);
            seconds[kBottom] += secondsOf([&] { list->scrollBottom(); });
            checkShown(engine, size, kBottom, *list);
            seconds[kTop] += secondsOf([&] { list->scrollTop(); });
            checkShown(engine, size, kTop, *list);
        }
        double total = 0;
        for (std::size_t step = 0; step < kStepCount; ++step) {
            const std::size_t pages = size.rounds * (step == kDown ? kPageDowns : 1);
            const double perPage = seconds[step] / static_cast<double>(pages);
            results().recordSeconds(benchmarkName(size.steps[step], engine.name), perPage);
            state.counters[std::string(kStepNames[step]) + " ms/page"] = perPage * 1e3;
            total += seconds[step];
        }
        state.SetIterationTime(total);
    }
}

bool g_smallOnly = false;

std::vector<const FileSize*> fileSizes() {
    if (g_smallOnly) return {&kSmall};
    return {&kSmall, &kBig};
}

void registerBenchmarks() {
    for (const FileSize* size : fileSizes())
        for (const Engine& engine : engines())
            registerOnce(
                std::string("browse_") + size->name + "/" + engine.name,
                [size, engine](benchmark::State& state) { runList(state, *size, engine); });
}

void printSummary() {
    const Results& measured = results();
    if (measured.empty()) return;
    const std::vector<std::string> sqlite = {kSqlite};
    std::printf("\nSummary: ms per page; ratio = ours/SQLite, below 1 means ours is faster\n");
    for (const FileSize* size : fileSizes()) {
        for (const Comparison& step : size->steps) {
            printTimes(measured, step, kOurs, sqlite);
            printTarget(std::string(step.label) + " ours/" + kSqlite,
                        ratioTo(measured, step, kOurs, kSqlite), "<=", 1.0);
        }
    }
    for (std::size_t step = 0; step < kStepCount; ++step) {
        const auto big = measured.seconds(benchmarkName(kBig.steps[step], kOurs));
        const auto small = measured.seconds(benchmarkName(kSmall.steps[step], kOurs));
        if (big && small)
            printTarget(std::string(kStepNames[step]) + " ours 1M / ours 1k", *big / *small,
                        "<=", 2.0);
    }
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    vtx::bench::g_smallOnly = vtx::bench::takeFlag(argc, argv, "--small-only");
    // The lists keep their window placement in a configuration directory of the run's own.
    auto config = std::make_unique<vtx::test::TempDir>();
    setenv("XDG_CONFIG_HOME", config->path().c_str(), 1);
    const int status = vtx::bench::runBenchmarks(
        argc, argv, "browse_bench", vtx::bench::registerBenchmarks, vtx::bench::printSummary);
    vtx::bench::builtDirs().clear();
    return status;
}
