// The password-list reports as a person uses them, through the headless platform: the picker,
// the progress window ticking, the preview, and what reaches the printer.
#include "reports/password_list_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_field.h"
#include "data/data_dictionary.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "ui/progress_window.h"
#include "ui/report_preview_window.h"
#include "ui/select_users_window.h"
#include "vtx/store_registry.h"

namespace reports::test {
namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;
namespace preview = ui::report_preview;
using app::DataFile;
using rt::headless::HeadlessWindow;
using ui::ReportOrder;

constexpr const char* kPreview = "REPORTPREVIEW$PREVIEW:WINDOW";
// Where the columns' values print on the page: service, URL, name, password.
constexpr int kServiceX = 1050, kUrlX = 2550, kNameX = 4050, kPasswordX = 5550;

struct Entry {
    std::string user, service, url, name, password;
};

// Entry i of n: the services ascend with i, the URLs descend and the names are shuffled, so
// each order prints the entries differently.
Entry entry(int i, int n) {
    char service[16], url[16], name[16];
    std::snprintf(service, sizeof service, "S%03d", i);
    std::snprintf(url, sizeof url, "U%03d", n - 1 - i);
    std::snprintf(name, sizeof name, "N%03d", i * 7 % n);
    return {"Alice", service, url, name, "pw" + std::to_string(i)};
}

class PasswordListReport : public app::test::ProgramTest {
protected:
    PasswordListReport() { setenv("TMPDIR", m_temporary.path().c_str(), 1); }
    ~PasswordListReport() override { unsetenv("TMPDIR"); }

    void seed(const std::vector<Entry>& entries) {
        ASSERT_EQ(m_users.create(), vtx::kOk);
        ASSERT_EQ(m_users.open(), vtx::kOk);
        for (const char* user : {"Alice", "Bob"}) {
            setField(m_users, DataFile::Users, us::kName, user);
            setField(m_users, DataFile::Users, us::kPassword, "Pass Omitted");
            setField(m_users, DataFile::Users, us::kConfirmPassword, "Pass Omitted");
            ASSERT_EQ(m_users.add(), vtx::kOk);
        }
        ASSERT_EQ(m_entries.create(), vtx::kOk);
        ASSERT_EQ(m_entries.open(), vtx::kOk);
        std::vector<Entry> all = entries;
        all.push_back({"Bob", "Bobs", "Bobu", "Bobn", "bobpw"});
        for (const Entry& e : all) {
            setField(m_entries, DataFile::Passwords, pw::kUser, e.user);
            setField(m_entries, DataFile::Passwords, pw::kService, e.service);
            setField(m_entries, DataFile::Passwords, pw::kUrl, e.url);
            setField(m_entries, DataFile::Passwords, pw::kName, e.name);
            setField(m_entries, DataFile::Passwords, pw::kPassword, e.password);
            m_entries.buffer().memos.at(pw::kNotes) = "notes of " + e.service;
            ASSERT_EQ(m_entries.add(), vtx::kOk);
        }
    }
    void seed(int count) {
        std::vector<Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(entry(i, count));
        seed(entries);
    }

    HeadlessWindow* progress() const {
        for (HeadlessWindow* w : m_windows.windows())
            if (w->label().ends_with("$PROGRESSWINDOW")) return w;
        return nullptr;
    }

    // Starts the report and picks Alice (the picker's first line).
    void startReport(ReportOrder order) {
        start([order](rt::ThreadContext& context) { return PrintPasswords(context, order); });
        HeadlessWindow* users = window("SELECTUSERS$QUICKWINDOW");
        ASSERT_NE(users, nullptr);
        ASSERT_TRUE(users->highlight(ui::select_users::List, 1));
        ASSERT_TRUE(users->press(ui::select_users::Select));
        run();
    }
    // Lets the progress window's timer tick until it has closed.
    void generate() {
        for (int tick = 0; progress() && tick < 1000; ++tick) {
            m_windows.advance(1);
            run();
        }
        ASSERT_EQ(progress(), nullptr);
    }
    // Runs the report through to the preview and chooses Print there: the pages printed.
    std::vector<rt::PageDrawing> printReport(ReportOrder order) {
        startReport(order);
        generate();
        HeadlessWindow* shown = window(kPreview);
        if (!shown) return {};
        EXPECT_TRUE(shown->press(preview::Print));
        run();
        EXPECT_EQ(window(kPreview), nullptr);
        if (m_windows.printJobs().empty()) return {};
        return m_windows.printJobs().back().pages;
    }

    // The texts printed at x on a page, top to bottom, without the column's caption.
    static std::vector<std::string> column(const rt::PageDrawing& page, int x) {
        std::vector<std::string> texts;
        for (const rt::PageMark& m : page.marks)
            if (m.kind == rt::MarkKind::Text && m.rect.x == x && m.rect.y >= 1720)
                texts.push_back(m.text);
        return texts;
    }
    static std::vector<std::string> allRows(const std::vector<rt::PageDrawing>& pages, int x) {
        std::vector<std::string> rows;
        for (const rt::PageDrawing& page : pages)
            for (const std::string& text : column(page, x))
                rows.push_back(text);
        return rows;
    }
    // The name printed after "User:" in the page header.
    static std::string headerUser(const rt::PageDrawing& page) {
        for (const rt::PageMark& m : page.marks)
            if (m.rect.y == 1020 && m.rect.x == 1450) return m.text;
        return {};
    }
    static std::string footer(const rt::PageDrawing& page) {
        for (const rt::PageMark& m : page.marks)
            if (m.rect.y >= 9000) return m.text;
        return {};
    }

    bool temporaryFolderEmpty() const { return std::filesystem::is_empty(m_temporary.path()); }

    vtx::test::TempDir m_temporary;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_users{dataFiles().declaration(DataFile::Users), m_otherProgram,
                             m_data.path()};
    vtx::TableHandle m_entries{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                               m_data.path()};
};

class ReportPages : public PasswordListReport, public testing::WithParamInterface<int> {};

// Each order prints the user's entries once, in its key's order, fifteen to a page, with the
// user's name over every page and the page's number under it; the other user's entry never
// shows, and no page file is left. No entries: no preview and nothing printed.
TEST_P(ReportPages, PrintTheUsersEntriesInKeyOrderFifteenToAPage) {
    const int count = GetParam();
    seed(count);
    struct Order {
        ReportOrder order;
        std::string Entry::*field;
        int x;
    };
    for (const Order& o : {Order{ReportOrder::Service, &Entry::service, kServiceX},
                           Order{ReportOrder::Url, &Entry::url, kUrlX},
                           Order{ReportOrder::Name, &Entry::name, kNameX}}) {
        const std::size_t jobs = m_windows.printJobs().size();
        const std::vector<rt::PageDrawing> pages = printReport(o.order);
        EXPECT_TRUE(temporaryFolderEmpty());
        if (count == 0) {
            EXPECT_EQ(m_windows.printJobs().size(), jobs);
            continue;
        }
        ASSERT_EQ(pages.size(), static_cast<std::size_t>((count + 14) / 15));
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(entry(i, count).*o.field);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(allRows(pages, o.x), keys);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(column(pages[p], o.x).size(),
                      std::min<std::size_t>(15, static_cast<std::size_t>(count) - p * 15));
            char number[32];
            std::snprintf(number, sizeof number, "Page %4zu", p + 1);
            EXPECT_EQ(footer(pages[p]), number);
            EXPECT_EQ(headerUser(pages[p]), "Alice");
        }
    }
    EXPECT_TRUE(m_windows.messagesShown().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, ReportPages, testing::Values(0, 1, 30, 200));

// The bar measures against a fixed 500 entries, moving when the whole percentage changes: the
// first entry is read as the window opens, then 25 per tick.
TEST_F(PasswordListReport, TheProgressCountsAgainstFiveHundredEntriesAndStopsAtAHundred) {
    seed(600);
    startReport(ReportOrder::Service);
    HeadlessWindow* bar = progress();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), "Generating Report");
    EXPECT_EQ(bar->contents(ui::progress::Percentage), "  0% Completed");
    struct Tick {
        int ticks;
        const char* percentage;
        const char* bar;
    };
    int ticked = 0;
    for (const Tick& t : {Tick{1, "  5% Completed", "5"},        // 26 read
                          Tick{18, " 90% Completed", "90"},      // 451
                          Tick{20, "100% Completed", "100"},     // 501
                          Tick{23, "100% Completed", "100"}}) {  // 576
        for (; ticked < t.ticks; ++ticked) {
            m_windows.advance(1);
            run();
        }
        ASSERT_EQ(progress(), bar);
        EXPECT_EQ(bar->contents(ui::progress::Percentage), t.percentage) << t.ticks;
        EXPECT_EQ(bar->contents(ui::progress::Bar), t.bar);
    }
    generate();
    ASSERT_NE(window(kPreview), nullptr);
    ASSERT_TRUE(window(kPreview)->press(preview::Exit));
    run();
    EXPECT_TRUE(m_windows.printJobs().empty());
    EXPECT_TRUE(temporaryFolderEmpty());
}

// Cancel in the progress window after some pages, or the window closed another way (the
// program closing down): no preview of a partial report, nothing printed, no page left.
TEST_F(PasswordListReport, CancelOrCloseWhileGeneratingShowsNoPreview) {
    seed(200);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "closed");
        startReport(ReportOrder::Name);
        for (int tick = 0; tick < 3; ++tick) {
            m_windows.advance(1);
            run();
        }
        ASSERT_NE(progress(), nullptr);
        ASSERT_TRUE(cancel ? progress()->press(ui::progress::Cancel) : progress()->closeBox());
        run();
        EXPECT_EQ(progress(), nullptr);
        EXPECT_EQ(window(kPreview), nullptr);
        EXPECT_TRUE(m_windows.printJobs().empty());
        EXPECT_TRUE(temporaryFolderEmpty());
        EXPECT_EQ(m_runtime.threadCount(), 0u);
    }
}

// The user's entries are chosen without regard to case, under the chosen user's name; a
// password prints whole, all of its 30 characters.
TEST_F(PasswordListReport, EntriesOfTheUserInAnotherCaseAndLongPasswordsPrint) {
    seed({{"Alice", "Bank", "u1", "n1", "abcdefghijklmnopqrstuvwxyz0123"},
          {"ALICE", "Mail", "u2", "n2", "short"},
          {"alice", "Chat", "u3", "n3", "x"}});
    const std::vector<rt::PageDrawing> pages = printReport(ReportOrder::Service);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(column(pages[0], kServiceX), (std::vector<std::string>{"Bank", "Chat", "Mail"}));
    EXPECT_EQ(column(pages[0], kPasswordX)[0], "abcdefghijklmnop\nqrstuvwxyz0123");
    EXPECT_EQ(headerUser(pages[0]), "Alice");
    EXPECT_EQ(m_windows.printJobs().back().title, "Passwords by Service");
}

// Exit in the preview, or a printer that fails, prints nothing; the failure is told.
TEST_F(PasswordListReport, ExitInThePreviewOrAFailedPrinterPrintsNothing) {
    seed(3);
    startReport(ReportOrder::Url);
    generate();
    ASSERT_NE(window(kPreview), nullptr);
    ASSERT_TRUE(window(kPreview)->closeBox());
    run();
    EXPECT_TRUE(m_windows.printJobs().empty());

    m_windows.setPrintResult({rt::PrintOutcome::Failed, "Out of paper."});
    startReport(ReportOrder::Url);
    generate();
    ASSERT_TRUE(window(kPreview)->press(preview::PrintButton));
    run();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().text,
              "The report could not be printed: Out of paper.");
    answer(rt::button::Ok);
    EXPECT_TRUE(m_windows.printJobs().empty());
    EXPECT_TRUE(temporaryFolderEmpty());
}

// The picker cancelled: nothing is read or shown.
TEST_F(PasswordListReport, ACancelledPickerEndsTheReport) {
    seed(3);
    start([](rt::ThreadContext& context) { return PrintPasswords(context, ReportOrder::Service); });
    HeadlessWindow* users = window("SELECTUSERS$QUICKWINDOW");
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(users->closeBox());
    run();
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(m_runtime.threadCount(), 0u);
}

}  // namespace
}  // namespace reports::test
