// The program's page-loaded list under benchmark: a list of one user's password entries on the
// browse engine, as the password list describes it (its window, the service order with the
// user's range, the service, URL and name columns), without a form. It runs in a headless
// runtime with the program's data files installed on the benchmark's directory, and is driven
// as a user drives it: scroll events sent to the list, then the scheduler run until the
// procedure waits again.
#include <stdexcept>
#include <utility>

#include "base/data_files.h"
#include "base/text_field.h"
#include "bench/paged_list.h"
#include "bench/password_file.h"
#include "browse/browse_engine.h"
#include "data/data_dictionary.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/binding.h"
#include "runtime/runtime.h"
#include "ui/browse_passwords_window.h"

namespace vtx::bench {

namespace {

namespace pw = travoken::passwords;
namespace field = ui::browse_passwords;
using app::DataFile;

// The headless list shows one row per 10 dialog units of its described height.
constexpr int kDialogUnitsPerRow = 10;

class EntryList final : public browse::BrowseEngine {
public:
    EntryList(rt::ThreadContext& context, std::string user, int rows)
        : BrowseEngine(context, layout(rows)), m_user(std::move(user)) {}

private:
    static browse::BrowseLayout layout(int rows) {
        browse::BrowseLayout layout{.file = DataFile::Passwords};
        layout.description = ui::browsePasswordsWindow();
        // The list is as tall as the page, so that the first display reads the whole page.
        for (rt::ControlDescription& control : layout.description.controls)
            if (control.field == field::List) control.height = rows * kDialogUnitsPerRow;
        layout.placementSection = "BrowseBench";
        layout.list = field::List;
        layout.sheet = field::Sheet;
        layout.close = field::Close;
        layout.orders = {
            {.key = pw::kKeyService,
             .stepField = pw::kService,
             .locatorBlanks = pw::kName,
             .filter = "UPPER(P_:User) = UPPER(Sort1:Save:P_:User)",
             .range = browse::Range{.field = pw::kUser, .name = "Sort1:Save:P_:User"}}};
        layout.columns = {{.number = pw::kService}, {.number = pw::kUrl}, {.number = pw::kName}};
        return layout;
    }

    // The window's one bound control: the clipboard's text.
    std::vector<rt::Binding> bindings() override { return {rt::bind(m_clipboard)}; }

    // The range takes the user from the buffer when the order is first chosen.
    rt::Task<void> preparing() override {
        app::textField(context(), DataFile::Passwords, pw::kUser).set(m_user);
        co_return;
    }

    std::string m_user;
    std::string m_clipboard;
};

rt::Task<void> RunEntryList(rt::ThreadContext& context, std::string user, int rows) {
    EntryList list(context, std::move(user), rows);
    co_await list.run();
}

class BrowsedList final : public PagedList {
public:
    BrowsedList(const std::filesystem::path& directory, std::string user, int rows) {
        app::installDataFiles(m_runtime, benchOwnerPasswords(), directory);
        m_runtime.start(
            [user, rows](rt::ThreadContext& context) { return RunEntryList(context, user, rows); });
        m_runtime.scheduler().runReady();
        m_window = m_windows.find(ui::browsePasswordsWindow().label);
        if (m_window == nullptr) throw std::runtime_error("the list did not open");
        list().setVisibleRows(rows);
    }
    ~BrowsedList() override {
        if (m_window->closeBox()) m_runtime.scheduler().runReady();
    }
    BrowsedList(const BrowsedList&) = delete;
    BrowsedList& operator=(const BrowsedList&) = delete;

    void pageDown() override { send(rt::EventKind::PageDown); }
    void scrollBottom() override { send(rt::EventKind::ScrollBottom); }
    void scrollTop() override { send(rt::EventKind::ScrollTop); }
    ShownRows shown() const override { return m_window->list(field::List).rows(); }

private:
    rt::headless::HeadlessList& list() { return m_window->list(field::List); }

    void send(rt::EventKind kind) {
        if (!m_window->send({kind, field::List})) throw std::runtime_error("the list refused");
        m_runtime.scheduler().runReady();
    }

    rt::headless::HeadlessWindowSystem m_windows;
    rt::Runtime m_runtime{m_windows};
    rt::headless::HeadlessWindow* m_window = nullptr;
};

}  // namespace

std::unique_ptr<PagedList> openBrowsedList(const std::filesystem::path& directory,
                                           const std::string& user, int rows) {
    return std::make_unique<BrowsedList>(directory, user, rows);
}

}  // namespace vtx::bench
