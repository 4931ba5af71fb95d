#include "shell/upgrade_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/file_use.h"
#include "base/notices.h"
#include "base/procedure_call.h"
#include "base/progress_text.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "shell/upgrade_files_copy.h"
#include "text/windows1252.h"
#include "ui/progress_window.h"
#include "ui/upgrade_progress_window.h"

namespace app {

namespace {

namespace field = ui::progress;
using Step = UpgradeCopy::Step;

constexpr const char* kUpgrading = "Upgrading Files";
constexpr std::uint64_t kBytesPerTick = 1000;

enum class Outcome { Upgraded, Cancelled, Failed };

// The percentage of the source's bytes read, fraction dropped; a source of no rows counts as
// read whole.
std::int32_t percentRead(std::uint64_t bytesRead, std::uint64_t sourceBytes) {
    if (sourceBytes == 0) return 100;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(bytesRead * 100 / sourceBytes, 100));
}

// The bar, bound to the percentage, and the text under it.
class Progress {
public:
    explicit Progress(std::uint64_t sourceBytes) : m_sourceBytes(sourceBytes) {}

    rt::Binding binding() { return rt::bind(m_percentage); }

    // Shows the percentage when its whole number changed.
    void show(rt::Window& window, std::uint64_t bytesRead) {
        const std::int32_t percentage = percentRead(bytesRead, m_sourceBytes);
        if (percentage == m_percentage) return;
        m_percentage = percentage;
        window.display(field::Bar);
        window.setText(field::Percentage, percentCompleted(percentage));
    }

    void completed(rt::Window& window) {
        m_percentage = 100;
        window.display(field::Bar);
        window.setText(field::Percentage, "Process Completed");
    }

private:
    std::uint64_t m_sourceBytes;
    std::int32_t m_percentage = 0;
};

// Copies records, showing the progress, until `budget` bytes have been read in this call or
// the copying has ended.
Step copyRecords(UpgradeCopy& copy, Progress& progress, rt::Window& window, std::uint64_t budget) {
    const std::uint64_t start = copy.bytesRead();
    while (copy.bytesRead() - start < budget) {
        const Step step = copy.copyNext();
        if (step != Step::Copied) return step;
        progress.show(window, copy.bytesRead());
    }
    return Step::Copied;
}

bool closes(const rt::Event& ev) {
    return ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown ||
           (ev.kind == rt::EventKind::Accepted && ev.field == field::Cancel);
}

// The progress window over the copying: the first record when it opens, then a tick's
// worth of bytes per timer tick until the end, a failure or Cancel.
rt::Task<Outcome> CopyInWindow(rt::ThreadContext& context, UpgradeCopy& copy) {
    const rt::WindowDescription description = ui::upgradeProgressWindow();
    Progress progress(copy.sourceBytes());
    rt::Window window(context, description, {progress.binding()});
    window.setText(0, kUpgrading);
    window.setText(field::Percentage, "0% Completed");
    window.setText(field::Heading, kUpgrading);
    QuickScan(context, true);

    Step step = Step::Copied;
    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::OpenWindow)
            step = copyRecords(copy, progress, window, 1);
        else if (ev.kind == rt::EventKind::Timer)
            step = copyRecords(copy, progress, window, kBytesPerTick);
        else if (closes(ev))
            break;
        if (step != Step::Copied) break;
    }
    QuickScan(context, false);

    switch (step) {
        case Step::Copied:  // cancelled, or the window is gone
            co_return Outcome::Cancelled;
        case Step::End:
            if (!copy.replace()) co_return Outcome::Failed;
            progress.completed(window);
            co_return Outcome::Upgraded;
        case Step::ReadFailed:
            co_await ShowNotice(context, notice::RecordRetrieval, copy.error(), "Passwords");
            co_return Outcome::Failed;
        case Step::AddFailed:
            break;
    }
    co_return Outcome::Failed;
}

// Where the previous file is kept, told once, on the start that upgraded: it still holds every
// entry as it was, passwords included.
rt::MessageBox backupBox(const std::filesystem::path& backup) {
    const std::string path = std::filesystem::absolute(backup).string();
    // Box texts are Windows-1252; a path that has no such spelling is shown as it is.
    const txt::Windows1252Text shown = txt::windows1252FromUtf8(path);
    rt::MessageBox box;
    box.caption = "File Upgrade";
    box.icon = rt::MessageIcon::Information;
    box.text =
        "The password file has been upgraded. The previous file, which still holds all "
        "the old entries, is kept as|" +
        (shown.ok() ? shown.bytes : path) +
        "|You may delete it once you have checked your entries.";
    return box;
}

rt::MessageBox failureBox(rt::ThreadContext& context, vtx::ErrorCode error) {
    const std::string why =
        error == vtx::kOk ? "" : " (" + errorDescription(context.program(), error) + ")";
    rt::MessageBox box;
    box.caption = "File Upgrade";
    box.icon = rt::MessageIcon::Exclamation;
    box.text = "The password file could not be upgraded" + why +
               " and was left as it was; the upgrade will be offered again at the next start.";
    return box;
}

}  // namespace

rt::Task<void> UpgradeFiles(rt::ThreadContext& context) {
    ProcedureCall call(context);
    Outcome outcome = Outcome::Failed;
    vtx::ErrorCode error = vtx::kOk;
    std::filesystem::path backup;
    {
        UpgradeCopy copy(context);
        if (copy.start()) {
            const Outcome copied = co_await CopyInWindow(context, copy);
            outcome = copied;
        }
        error = copy.error();
        backup = copy.backup();
    }  // the files closed, a partial copy removed

    if (outcome == Outcome::Upgraded) {
        call.respond(rt::CallCompleted);
        const rt::MessageBox box = backupBox(backup);
        co_await context.message(box);
        co_return;
    }
    if (outcome != Outcome::Failed) co_return;
    const rt::MessageBox box = failureBox(context, error);
    co_await context.message(box);
}

}  // namespace app
