// The password-list report of a user with 10,000 entries, on the real Qt window system
// (offscreen):
//   - from the "by Service" command to the preview's first page painted. The progress window
//     reads 25 entries per timer tick of a hundredth of a second and the preview opens once
//     every page is made, so this time grows with the entries: about 4 s of ticks for 10,000;
//   - the pages the report engine lays out, renders and writes per second without the timer's
//     pace, and the same per second inside the paced run;
//   - reading the user's 10,000 entries in service order, with their memos, as the report's
//     view does, beside SQLite's ordered select of the same entries (journal_mode=DELETE).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/data_files.h"
#include "bench/bench_run.h"
#include "bench/list_entries.h"
#include "bench/password_file.h"
#include "data/data_dictionary.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "reports/password_list_report.h"
#include "runtime/page_queue.h"
#include "runtime/report.h"
#include "runtime/runtime.h"
#include "tests/support/temp_dir.h"
#include "ui/password_list_report.h"
#include "vtx/driver.h"

namespace vtx::bench {

namespace {

using test::TempDir;

constexpr std::size_t kEntries = 10'000;
constexpr int kRowsPerPage = 15;
constexpr int kWaitMs = 120'000;
constexpr const char* kPreview = "REPORTPREVIEW$PREVIEW:WINDOW";
constexpr int kFirstCellImage = 204;

Results& results() {
    static Results measured;
    return measured;
}

void wait(const std::function<bool()>& done, const std::string& what) {
    if (!QTest::qWaitFor(done, kWaitMs)) throw std::runtime_error("timed out waiting for " + what);
}

// One user's 10,000 entries, in our file and in SQLite's; the Users file holds that user alone,
// without a login password, so the picker takes the user at once.
struct BuiltFiles {
    TempDir ours;
    TempDir sqlite;
    std::string user = listUserAt(0);
};

BuiltFiles& builtFiles() {
    static std::unique_ptr<BuiltFiles> files;
    if (files) return *files;
    files = std::make_unique<BuiltFiles>();
    for (const bool sqlite : {false, true}) {
        const std::unique_ptr<PasswordFile> entries =
            sqlite ? openSqlitePasswordFile(files->sqlite.path(), "DELETE")
                   : openDriverPasswordFile(files->ours.path());
        ListEntries source(1, kEntries);
        entries->beginBulk();
        while (!source.done())
            entries->add(source.next());
        entries->endBulk();
    }
    createSingleUserFile(files->ours.path(), files->user);
    return *files;
}

// The command to the first page painted in the preview; and the pages per second while the
// progress window made them.
void runReportToPreview(benchmark::State& state) {
    BuiltFiles& files = builtFiles();
    for (auto _ : state) {
        rt::qt::QtWindowSystem system;
        rt::Runtime runtime(system);
        double generating = 0;
        const double seconds = secondsOf([&] {
            app::installDataFiles(runtime, benchOwnerPasswords(), files.ours.path());
            system.drive(runtime.scheduler());
            runtime.start(reports::PrintPasswordsByService);
            wait([&] { return system.windows().size() > 0; }, "the progress window");
            generating = secondsOf([&] { wait([&] { return system.find(kPreview); }, kPreview); });
            rt::qt::QtWindow* preview = system.find(kPreview);
            wait([&] { return preview->imageSize(kFirstCellImage).width > 0; }, "the first page");
            QWidget* page = preview->widget(kFirstCellImage);
            page->repaint();
        });
        const double pages = static_cast<double>((kEntries + kRowsPerPage - 1) / kRowsPerPage);
        results().recordSeconds("first_page_shown", seconds);
        results().recordSeconds("paced_page", generating / pages);
        state.counters["s to first page"] = seconds;
        state.counters["pages/s paced"] = pages / generating;
        state.SetIterationTime(seconds);
        runtime.closeDown();
        wait([&] { return runtime.threadCount() == 0; }, "the report's end");
    }
}

// The report engine alone: 10,000 detail bands laid out, rendered as page pictures and written
// to the private page folder.
void runUnpacedPages(benchmark::State& state) {
    namespace pw = travoken::passwords;
    for (auto _ : state) {
        rt::qt::QtWindowSystem system;
        rt::PageQueue pages;
        std::string user = "Bench", service, url, name, password, notes;
        rt::Report report(system, ui::passwordListReport(ui::ReportOrder::Service),
                          {rt::bind(user), rt::bind(service), rt::bind(url), rt::bind(name),
                           rt::bind(password), rt::bind(notes)},
                          pages);
        ListEntries source(1, kEntries);
        const double seconds = secondsOf([&] {
            while (!source.done()) {
                const PasswordEntry entry = source.next();
                service = entry.fields[pw::kService];
                url = entry.fields[pw::kUrl];
                name = entry.fields[pw::kName];
                password = entry.fields[pw::kPassword];
                notes = entry.memos[pw::kNotes];
                if (!report.print(ui::password_list_report::Detail))
                    throw std::runtime_error(pages.error());
            }
            if (!report.endPage()) throw std::runtime_error(pages.error());
        });
        results().recordSeconds("unpaced_page", seconds / static_cast<double>(pages.size()));
        state.counters["pages/s"] = static_cast<double>(pages.size()) / seconds;
        state.SetIterationTime(seconds);
    }
}

// The report's reading: the user's entries in service order with their memos.
void runRead(benchmark::State& state, bool sqlite) {
    BuiltFiles& files = builtFiles();
    for (auto _ : state) {
        const double seconds = secondsOf([&] {
            const std::unique_ptr<PasswordFile> entries =
                sqlite ? openSqlitePasswordFile(files.sqlite.path(), "DELETE")
                       : openDriverPasswordFile(files.ours.path());
            const std::size_t read =
                entries->readUserEntries(0, files.user, std::numeric_limits<std::size_t>::max());
            if (read != kEntries) throw std::runtime_error("read " + std::to_string(read));
        });
        results().recordSeconds(sqlite ? "read_sqlite" : "read_ours", seconds);
        state.counters["ms"] = seconds * 1e3;
        state.SetIterationTime(seconds);
    }
}

void registerBenchmarks() {
    registerOnce("report_unpaced_pages_10k", runUnpacedPages);
    registerOnce("report_read_10k/ours", [](benchmark::State& s) { runRead(s, false); });
    registerOnce("report_read_10k/sqlite-delete", [](benchmark::State& s) { runRead(s, true); });
    registerOnce("report_to_preview_10k", runReportToPreview);
}

void printSummary() {
    const Results& measured = results();
    const auto print = [&](const char* what, const std::string& name, double scale,
                           const char* unit) {
        if (const auto seconds = measured.seconds(name))
            std::printf("  %-52s %10.2f %s\n", what,
                        scale < 0 ? -scale / *seconds : *seconds * scale, unit);
    };
    std::printf("\nSummary (a user with 10,000 entries, 667 pages)\n");
    print("pages made per second, unpaced", "unpaced_page", -1, "pages/s");
    print("pages made per second, inside the progress window", "paced_page", -1, "pages/s");
    print("command to the first page shown in the preview", "first_page_shown", 1, "s");
    print("reading the entries in service order, ours", "read_ours", 1e3, "ms");
    print("reading the entries in service order, SQLite", "read_sqlite", 1e3, "ms");
    const auto ours = measured.seconds("read_ours");
    const auto sqlite = measured.seconds("read_sqlite");
    if (ours && sqlite)
        std::printf("  %-52s %10.2f\n", "ratio reading ours / SQLite", *ours / *sqlite);
}

}  // namespace

}  // namespace vtx::bench

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto config = std::make_unique<vtx::test::TempDir>();
    setenv("XDG_CONFIG_HOME", config->path().c_str(), 1);
    QApplication application(argc, argv);
    return vtx::bench::runBenchmarks(argc, argv, "report_bench", vtx::bench::registerBenchmarks,
                                     vtx::bench::printSummary);
}
