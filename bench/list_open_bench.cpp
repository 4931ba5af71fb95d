// The password list as the user first sees it, on the real Qt window system (offscreen): from
// the "&Passwords" command until the list has painted its first page, on a password file of
// 1,000 entries and on one of 1,000,000 (1,000 users with 1,000 entries each, one user's
// entries spread over the whole file). Beside it, the program's cold start: the runtime, the
// start-up check and the frame, until the frame has painted.
//
// The Users file holds the one user whose list opens, without a login password, so that the
// picker takes that user at once as it does for a single user. Each round starts a fresh
// runtime, which opens the files anew. SQLite's first keyset page of the same user is timed
// in the same run for scale (browse_bench compares the pages themselves).
//
// Building the 1,000,000-entry file takes several minutes: `--small-only` runs the 1,000-entry
// file alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/data_files.h"
#include "bench/bench_run.h"
#include "bench/list_entries.h"
#include "bench/paged_list.h"
#include "bench/password_file.h"
#include "browse/password_list.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "runtime/runtime.h"
#include "shell/main_frame.h"
#include "tests/support/temp_dir.h"
#include "ui/browse_passwords_window.h"
#include "vtx/driver.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kEntriesPerUser = 1'000;
constexpr int kPageRows = 20;
constexpr int kWaitMs = 60'000;

struct FileSize {
    const char* name;
    std::size_t users;
    std::size_t rounds;
};
constexpr FileSize kSmall{"1k", 1, 20};
constexpr FileSize kBig{"1M", 1'000, 10};

bool g_smallOnly = false;

Results& results() {
    static Results measured;
    return measured;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void wait(const std::function<bool()>& done, const std::string& what) {
    if (!QTest::qWaitFor(done, kWaitMs)) throw std::runtime_error("timed out waiting for " + what);
}

// The file of `size`, with the middle user's entries listed; built on first use.
struct BuiltFile {
    TempDir dir;
    std::string user;
};

BuiltFile& builtFile(const FileSize& size) {
    static std::map<std::string, std::unique_ptr<BuiltFile>> built;
    auto& file = built[size.name];
    if (file) return *file;
    file = std::make_unique<BuiltFile>();
    file->user = listUserAt(size.users / 2);
    ListEntries source(size.users, kEntriesPerUser);
    std::fprintf(stderr, "building the file of %zu entries\n", source.size());
    const std::unique_ptr<PasswordFile> entries = openDriverPasswordFile(file->dir.path());
    entries->beginBulk();
    while (!source.done())
        entries->add(source.next());
    entries->endBulk();

    createSingleUserFile(file->dir.path(), file->user);
    return *file;
}

// Starts `procedure` on a fresh runtime over `directory` and answers the seconds until the
// window `label` has painted, once `ready` holds for it.
double secondsUntilPainted(const std::filesystem::path& directory, rt::Procedure procedure,
                           const char* label, const std::function<bool(rt::qt::QtWindow&)>& ready,
                           QWidget* (*painted)(rt::qt::QtWindow&)) {
    rt::qt::QtWindowSystem system;
    rt::Runtime runtime(system);
    PaintCounter counter;
    const double seconds = secondsOf([&] {
        app::installDataFiles(runtime, benchOwnerPasswords(), directory);
        system.drive(runtime.scheduler());
        runtime.start(std::move(procedure));
        rt::qt::QtWindow* window = nullptr;
        wait(
            [&] {
                window = system.find(label);
                return window && ready(*window);
            },
            label);
        painted(*window)->installEventFilter(&counter);
        painted(*window)->update();
        wait([&] { return counter.paints > 0; }, std::string(label) + " painted");
    });
    runtime.closeDown();
    wait([&] { return runtime.threadCount() == 0; }, "the procedures' end");
    return seconds;
}

QWidget* listViewport(rt::qt::QtWindow& window) {
    return window.list(ui::browse_passwords::List).view().viewport();
}

void runListOpen(benchmark::State& state, const FileSize& size) {
    BuiltFile& file = builtFile(size);
    for (auto _ : state) {
        double total = 0;
        for (std::size_t round = 0; round < size.rounds; ++round) {
            total += secondsUntilPainted(
                file.dir.path(), browse::BrowsePasswords, "BROWSEPASSWORDS$QUICKWINDOW",
                [](rt::qt::QtWindow& window) {
                    return window.list(ui::browse_passwords::List).rowCount() > 0;
                },
                listViewport);
        }
        const double perOpen = total / static_cast<double>(size.rounds);
        results().recordSeconds(std::string("open_") + size.name, perOpen);
        state.counters["ms/open"] = perOpen * 1e3;
        state.SetIterationTime(total);
    }
}

// The first keyset page of the same user, on SQLite's copy of the 1,000-entry file.
void runSqliteFirstPage(benchmark::State& state) {
    TempDir dir;
    {
        const std::unique_ptr<PasswordFile> sqlite = openSqlitePasswordFile(dir.path(), "DELETE");
        ListEntries source(kSmall.users, kEntriesPerUser);
        sqlite->beginBulk();
        while (!source.done())
            sqlite->add(source.next());
        sqlite->endBulk();
    }
    for (auto _ : state) {
        double total = 0;
        for (std::size_t round = 0; round < kSmall.rounds; ++round)
            total += secondsOf(
                [&] { openKeysetList(dir.path(), listUserAt(kSmall.users / 2), kPageRows); });
        const double perOpen = total / static_cast<double>(kSmall.rounds);
        results().recordSeconds("sqlite_first_page_1k", perOpen);
        state.counters["ms/open"] = perOpen * 1e3;
        state.SetIterationTime(total);
    }
}

// The program's start in an empty directory, up to its painted frame: once per process, as
// only the first is cold.
void runColdStart(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        const double seconds = secondsUntilPainted(
            dir.path(), app::Main, "MAIN$APPFRAME", [](rt::qt::QtWindow&) { return true; },
            [](rt::qt::QtWindow& window) { return window.topWidget(); });
        results().recordSeconds("cold_start", seconds);
        state.counters["ms"] = seconds * 1e3;
        state.SetIterationTime(seconds);
    }
}

void registerBenchmarks() {
    registerOnce("cold_start", runColdStart);
    registerOnce("list_open_1k", [](benchmark::State& state) { runListOpen(state, kSmall); });
    if (!g_smallOnly)
        registerOnce("list_open_1M", [](benchmark::State& state) { runListOpen(state, kBig); });
    registerOnce("sqlite_first_page_1k", runSqliteFirstPage);
}

void printSummary() {
    const Results& measured = results();
    const auto print = [&](const char* what, const std::string& name) {
        if (const auto seconds = measured.seconds(name))
            std::printf("  %-44s %8.2f ms\n", what, *seconds * 1e3);
    };
    std::printf("\nSummary\n");
    print("cold start to the painted frame", "cold_start");
    print("password list painted, 1,000 entries", "open_1k");
    print("password list painted, 1,000,000 entries", "open_1M");
    print("SQLite's first keyset page, 1,000 entries", "sqlite_first_page_1k");
    const auto small = measured.seconds("open_1k");
    const auto big = measured.seconds("open_1M");
    if (small && big) printTarget("list painted 1M / 1k", *big / *small, "<=", 2.0);
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    vtx::bench::g_smallOnly = vtx::bench::takeFlag(argc, argv, "--small-only");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto config = std::make_unique<vtx::test::TempDir>();
    setenv("XDG_CONFIG_HOME", config->path().c_str(), 1);
    QApplication application(argc, argv);
    return vtx::bench::runBenchmarks(argc, argv, "list_open_bench", vtx::bench::registerBenchmarks,
                                     vtx::bench::printSummary);
}
