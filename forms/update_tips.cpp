#include "forms/update_tips.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

#include "base/notices.h"
#include "base/record_field.h"
#include "base/text_field.h"
#include "forms/record_form.h"
#include "forms/record_writes.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "runtime/window_system.h"
#include "text/ascii.h"
#include "ui/update_tips_window.h"

namespace forms {

namespace {

namespace field = ui::update_tips;
namespace tp = travoken::tips;
using app::DataFile;

// Adds that may fail in a row before the user is asked whether to go on trying.
constexpr int kAddAttempts = 3;
// The characters of a tip that name it in a delete's confirmation.
constexpr std::size_t kNamedLength = 60;

class TipForm final : public RecordForm {
public:
    explicit TipForm(rt::ThreadContext& context)
        : RecordForm(context, {.file = DataFile::Tips,
                               .description = ui::updateTipsWindow(),
                               .placementSection = "UpdateTips",
                               .insertTitle = "Add Tip",
                               .changeTitle = "Change Tip",
                               .uniqueKeys = {{tp::kKeyTipId, "TIP:KeyTipID"}},
                               .sheet = field::Sheet,
                               .firstPrompt = field::TipPrompt,
                               .ok = field::Ok,
                               .cancel = field::Cancel}) {}

private:
    vtx::TableHandle& tips() { return app::table(context(), DataFile::Tips); }
    app::DecimalField number() { return app::decimalField(context(), DataFile::Tips, tp::kTipId); }

    std::vector<rt::Binding> bindings() override {
        return {app::memoBinding(tips().buffer(), tp::kTipDesc)};
    }

    // A tip is named by the start of its first line.
    std::string recordNamed() override {
        const std::string& tip = tips().buffer().memos.at(tp::kTipDesc);
        const std::string line = tip.substr(0, std::min(tip.find_first_of("\r\n"), kNamedLength));
        return "Tip: " + std::string(txt::trimmedRight(line));
    }

    // Each new tip starts from the tip the call was given (blank for an insert from the list).
    void starting() override { m_saved = tips().buffer(); }

    rt::Task<bool> prime() override { return addPlaceholder(); }

    // Numbers a new tip one past the highest in the file and adds it with the saved text, so
    // that the number is taken before the user types. True once the placeholder is in the
    // file; a failed read closes the form, and failed adds ask whether to try again.
    rt::Task<bool> addPlaceholder() {
        for (;;) {
            vtx::ErrorCode error = vtx::kOk;
            for (int attempt = 0; attempt < kAddAttempts; ++attempt) {
                vtx::ErrorCode read = tips().startOfKey(tp::kKeyTipId);
                if (read == vtx::kOk) read = tips().previous();
                if (read != vtx::kOk && read != vtx::kRecordNotAvailable) {
                    co_await app::ShowNotice(context(), app::notice::RecordRetrieval, read,
                                             app::label(DataFile::Tips));
                    closeWindow();
                    co_return false;
                }
                const std::int64_t next = read == vtx::kOk ? number().value() + 1 : 1;
                tips().buffer() = m_saved;
                number().set(next);
                m_saved = tips().buffer();
                error = tips().add();
                std::uint32_t record = 0;
                if (error == vtx::kOk) error = tips().recordNumber(record);
                if (error == vtx::kOk) {
                    m_placeholder = record;
                    co_return true;
                }
            }
            const int answer =
                co_await app::ShowNotice(context(), app::notice::AutoIncrementError, error);
            if (answer != rt::button::Retry) {
                respond(rt::CallCancelled);
                co_return false;
            }
        }
    }

    // Without a placeholder (its numbering failed) this call has no record to write: OK is
    // refused rather than writing over another tip.
    rt::Task<bool> okAllowed() override {
        if (request() != rt::CallInsert || m_placeholder) co_return true;
        context().windows().beep();
        co_return false;
    }

    // The placeholder is filled in and the next tip started at once: the form stays open.
    rt::Task<void> saveInsert() override {
        const vtx::ErrorCode error = tips().putAtRecordNumber(*m_placeholder);
        if (error != vtx::kOk) {
            co_await insertFailed(error);
            co_return;
        }
        m_lastSaved = m_placeholder;
        m_placeholder.reset();
        co_await addPlaceholder();
        window().display();
        window().select(layout().firstPrompt);
    }

    // Cancelling removes the placeholder not yet filled in; when tips were saved the call
    // still completes, with the last of them in the buffer.
    rt::Task<void> closing() override {
        if (response() == rt::CallCompleted) co_return;
        if (request() == rt::CallInsert && m_placeholder) removePlaceholder();
        if (m_lastSaved) {
            respond(rt::CallCompleted);
            // The tip is saved; a failed read only leaves the buffer as the form had it.
            std::ignore = tips().getByRecordNumber(*m_lastSaved);
        }
    }

    // The user's text stays in the buffer, as after any cancel.
    void removePlaceholder() {
        const vtx::Row typed = tips().buffer();
        // A placeholder that stays is a blank tip the list shows, to be deleted there.
        if (tips().getByRecordNumber(*m_placeholder) == vtx::kOk) std::ignore = tips().removeRow();
        tips().buffer() = typed;
        m_placeholder.reset();
    }

    rt::Task<int> deleteRecord() override { return app::DeleteTip(context()); }
    rt::Task<int> updateRecord() override { return app::UpdateTip(context()); }

    vtx::Row m_saved;                            // the text and number a new tip starts from
    std::optional<std::uint32_t> m_placeholder;  // the record added and not yet filled in
    std::optional<std::uint32_t> m_lastSaved;    // the last tip this call filled in
};

}  // namespace

rt::Task<void> UpdateTips(rt::ThreadContext& context) {
    TipForm form(context);
    co_await form.run();
}

}  // namespace forms
