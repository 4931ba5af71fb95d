// A report runs in three steps: the picker; the progress window, whose timer prints the detail
// band of up to 25 entries per tick into the page queue; then, when every entry was read, the
// preview and the printer. The page queue removes its files when the report ends, whichever
// way, so pages that show passwords never outlive it.
#include "reports/password_list_report.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/data_files.h"
#include "base/file_use.h"
#include "base/notices.h"
#include "base/procedure_call.h"
#include "base/progress_text.h"
#include "base/text_field.h"
#include "browse/user_lists.h"
#include "reports/report_preview.h"
#include "runtime/filter_bindings.h"
#include "runtime/message_box.h"
#include "runtime/page_queue.h"
#include "runtime/program.h"
#include "runtime/report.h"
#include "runtime/thread_context.h"
#include "runtime/view.h"
#include "runtime/window.h"
#include "ui/password_list_report.h"
#include "ui/progress_window.h"
#include "ui/report_progress_window.h"

namespace reports {

namespace {

namespace pw = travoken::passwords;
namespace field = ui::progress;
using app::DataFile;

constexpr const char* kUserFilter = "UPPER(P_:User) = UPPER(U_:Name)";

std::uint8_t keyOf(ui::ReportOrder order) {
    switch (order) {
        case ui::ReportOrder::Service:
            return pw::kKeyService;
        case ui::ReportOrder::Url:
            return pw::kKeyUrl;
        case ui::ReportOrder::Name:
            return pw::kKeyName;
    }
    return pw::kKeyService;
}

// A report that cannot go on says why.
rt::MessageBox failureBox(std::string text) {
    rt::MessageBox box;
    box.caption = "Travoken";
    box.text = std::move(text);
    box.icon = rt::MessageIcon::Exclamation;
    return box;
}

// One run of a report: the reading view over the chosen user's entries, the progress shown and
// the pages generated.
class ReportRun {
public:
    ReportRun(rt::ThreadContext& context, ui::ReportOrder order)
        : m_context(context),
          m_order(order),
          m_table(app::table(context, DataFile::Passwords)),
          m_view(m_table, app::dataFiles(context).declaration(DataFile::Passwords),
                 bindUsers(context, m_names)) {}

    // The progress window: the first entry when it opens, then the pages, a cycle of entries
    // per tick, until the last entry was printed (true), or Cancel, a closed window or a failed
    // page (false).
    rt::Task<bool> generate();
    rt::PageQueue& pages() noexcept { return m_pages; }
    std::int32_t percent() const noexcept { return m_percent; }

private:
    static rt::NameScope bindUsers(rt::ThreadContext& context, rt::FilterBindings& names) {
        names.bindRecord(app::dataFiles(context).declaration(DataFile::Users),
                         app::table(context, DataFile::Users).buffer());
        return names.scope();
    }

    // Starts the view at the user's first entry in the report's key; its errors are notices.
    rt::Task<void> openView();
    // Reads the next entry; true when there is one. A failure other than the end of the entries
    // is shown.
    rt::Task<bool> readNextEntry();
    void showProgress();
    enum class Cycle { More, End, Failed };
    // Prints up to a cycle of entries, reading the next after each.
    rt::Task<Cycle> printCycle();
    rt::Report& report();

    rt::ThreadContext& m_context;
    ui::ReportOrder m_order;
    vtx::TableHandle& m_table;
    rt::FilterBindings m_names;
    rt::View m_view;
    rt::PageQueue m_pages;
    std::optional<rt::Report> m_report;
    std::optional<rt::Window> m_window;
    std::int32_t m_processed = 0;
    std::int32_t m_percent = 0;
    std::int32_t m_bar = 0;
};

rt::Task<void> ReportRun::openView() {
    app::textField(m_context, DataFile::Passwords, pw::kUser)
        .set(app::textField(m_context, DataFile::Users, travoken::users::kName).value());
    vtx::ErrorCode error = m_view.orderFromStart(keyOf(m_order));
    // Only the user's entries are read: the key begins with the user, without regard to case
    // as the filter compares.
    if (error == vtx::kOk) error = m_view.limitToLeadingFields(1);
    if (error == vtx::kOk) error = m_view.setFilter(kUserFilter);
    if (error != vtx::kOk) co_await app::ShowNotice(m_context, app::notice::ViewOpen, error);
    error = m_view.open();
    if (error != vtx::kOk) co_await app::ShowNotice(m_context, app::notice::ViewOpen, error);
}

rt::Task<bool> ReportRun::readNextEntry() {
    const vtx::ErrorCode error = m_view.next();
    if (error != vtx::kOk) {
        if (error != vtx::kRecordNotAvailable)
            co_await app::ShowNotice(m_context, app::notice::RecordRetrieval, error, "Passwords");
        co_return false;
    }
    ++m_processed;
    showProgress();
    co_return true;
}

void ReportRun::showProgress() {
    if (m_percent >= 100) return;
    m_percent = std::min<std::int32_t>(m_processed * 100 / kRecordsToProcess, 100);
    if (m_percent == m_bar) return;
    m_bar = m_percent;
    m_window->display(field::Bar);
    m_window->setText(field::Percentage, app::percentCompleted(m_percent));
}

rt::Report& ReportRun::report() {
    if (!m_report) {
        vtx::Row& row = m_table.buffer();
        auto text = [this](int number) {
            return app::textField(m_context, DataFile::Passwords, number).binding();
        };
        m_report.emplace(
            m_context.windows(), ui::passwordListReport(m_order),
            std::vector<rt::Binding>{
                app::textField(m_context, DataFile::Users, travoken::users::kName).binding(),
                text(pw::kService), text(pw::kUrl), text(pw::kName), text(pw::kPassword),
                app::memoBinding(row, pw::kNotes)},
            m_pages);
    }
    return *m_report;
}

rt::Task<ReportRun::Cycle> ReportRun::printCycle() {
    for (int i = 0; i < kRecordsPerCycle; ++i) {
        if (!report().print(ui::password_list_report::Detail)) co_return Cycle::Failed;
        const bool more = co_await readNextEntry();
        if (!more) co_return report().endPage() ? Cycle::End : Cycle::Failed;
    }
    co_return Cycle::More;
}

rt::Task<bool> ReportRun::generate() {
    const rt::WindowDescription description = ui::reportProgressWindow(m_order);
    m_window.emplace(m_context, description, std::vector<rt::Binding>{rt::bind(m_bar)});
    rt::Window& window = *m_window;
    window.display(field::Bar);
    window.setText(field::Percentage, app::percentCompleted(0));
    window.setText(0, "Generating Report");
    window.setText(field::Heading, "");
    app::QuickScan(m_context, true);

    // Closing the window any other way (the user's close, the program's end) prints nothing.
    Cycle cycle = Cycle::More;
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::OpenWindow) {
            co_await openView();
            const bool first = co_await readNextEntry();
            if (!first) break;
        } else if (ev.kind == rt::EventKind::Timer) {
            cycle = co_await printCycle();
            if (cycle != Cycle::More) break;
        } else if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown ||
                   (ev.kind == rt::EventKind::Accepted && ev.field == field::Cancel)) {
            break;
        }
    }
    m_window.reset();
    app::QuickScan(m_context, false);
    m_view.close();
    if (cycle == Cycle::Failed) {
        const rt::MessageBox box =
            failureBox("The report's pages could not be written: " + m_pages.error());
        co_await m_context.message(box);
    }
    co_return cycle == Cycle::End;
}

}  // namespace

rt::Task<void> PrintPasswords(rt::ThreadContext& context, ui::ReportOrder order) {
    app::ProcedureCall call(context);
    app::FileUse use(context, {DataFile::Passwords, DataFile::Users});
    const bool filesOpen = co_await use.open();
    if (!filesOpen) co_return;

    rt::Program& program = context.program();
    program.callRequest = rt::CallSelect;
    co_await browse::SelectUsers(context);
    const std::int32_t picked = program.callResponse;
    program.callResponse = rt::CallCancelled;
    if (picked != rt::CallCompleted) co_return;

    ReportRun run(context, order);
    const bool generated = co_await run.generate();
    if (!generated) co_return;
    call.respond(rt::CallCompleted);
    co_await ReportPreview(context, run.pages().files());
    if (program.callResponse != rt::CallCompleted) co_return;
    program.callResponse = rt::CallCancelled;
    const std::string title = ui::passwordListTitle(order);
    const rt::PrintResult printed = co_await context.print(run.pages().files(), title);
    if (printed.outcome == rt::PrintOutcome::Failed) {
        const rt::MessageBox box =
            failureBox("The report could not be printed: " + printed.failure);
        co_await context.message(box);
    }
}

rt::Task<void> PrintPasswordsByService(rt::ThreadContext& context) {
    co_await PrintPasswords(context, ui::ReportOrder::Service);
}

rt::Task<void> PrintPasswordsByUrl(rt::ThreadContext& context) {
    co_await PrintPasswords(context, ui::ReportOrder::Url);
}

rt::Task<void> PrintPasswordsByName(rt::ThreadContext& context) {
    co_await PrintPasswords(context, ui::ReportOrder::Name);
}

}  // namespace reports
