#include "forms/update_passwords.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/clipboard_entry.h"
#include "base/text_field.h"
#include "forms/record_form.h"
#include "forms/record_writes.h"
#include "runtime/clock.h"
#include "runtime/message_box.h"
#include "runtime/picture_format.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "runtime/window_system.h"
#include "text/ascii.h"
#include "ui/update_passwords_window.h"
#include "vtx/driver.h"

namespace forms {

namespace {

namespace field = ui::update_passwords;
namespace pw = travoken::passwords;
namespace us = travoken::users;
using app::DataFile;

// "Added December 5, 2026  9:05 PM": when an entry was added.
std::string addedNote(rt::LocalTime now) {
    const rt::PictureLocale locale;
    const std::string time = rt::formatTime(rt::minutesOf(now), locale);
    std::string_view shown = time;
    shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
    return "Added " + rt::formatDate(rt::dateOf(now), locale) + "  " +
           std::string(txt::trimmedRight(shown));
}

// The size of the variable a control of the description is bound to.
std::size_t boundSize(const rt::WindowDescription& description, int control) {
    const auto found =
        std::ranges::find(description.controls, control, &rt::ControlDescription::field);
    return static_cast<std::size_t>(found->size);
}

class PasswordForm final : public RecordForm {
public:
    explicit PasswordForm(rt::ThreadContext& context)
        : RecordForm(context, {.file = DataFile::Passwords,
                               .description = ui::updatePasswordsWindow(),
                               .placementSection = "UpdatePasswords",
                               .insertTitle = "Add Password Information",
                               .changeTitle = "Change Password Information",
                               .uniqueKeys = {{pw::kKeyService, "Service"}, {pw::kKeyName, "Name"}},
                               .sheet = field::Sheet,
                               .firstPrompt = field::ServicePrompt,
                               .ok = field::Ok,
                               .cancel = field::Cancel}) {}

private:
    app::TextField text(int number) {
        return app::textField(context(), DataFile::Passwords, number);
    }
    vtx::Row& record() { return app::table(context(), DataFile::Passwords).buffer(); }

    std::vector<rt::Binding> bindings() override {
        return {text(pw::kService).binding(),
                text(pw::kUrl).binding(),
                text(pw::kName).binding(),
                text(pw::kPassword).binding(),
                text(pw::kConfirmPassword).binding(),
                app::memoBinding(record(), pw::kNotes),
                app::memoBinding(record(), pw::kMoreNotes),
                rt::bind(context().program().clipboardText)};
    }

    // A new entry belongs to the list's user and notes when it was added.
    rt::Task<bool> prime() override {
        text(pw::kUser).set(app::textField(context(), DataFile::Users, us::kName).value());
        record().memos.at(pw::kMoreNotes) = addedNote(context().runtime().clock().now());
        co_return true;
    }

    rt::Task<void> opened() override {
        showClipboard();
        co_return;
    }

    // The list's user may have been renamed or deleted since the list chose it, in another
    // window or by another copy of the program. The user is read again by its record, the
    // Users file's current one where the list keeps it, so that a new entry goes under the
    // user's present name, and under none once the user is gone.
    rt::Task<void> saveInsert() override {
        vtx::TableHandle& users = app::table(context(), DataFile::Users);
        std::string position;
        vtx::ErrorCode error = users.recordPosition(position);
        if (error == vtx::kOk) error = users.regetByRecordPosition(position);
        if (error == vtx::kRecordNotAvailable || error == vtx::kRecordNotFound) {
            co_await userGone();
            co_return;
        }
        if (error != vtx::kOk) {
            co_await insertFailed(error);
            co_return;
        }
        text(pw::kUser).set(app::textField(context(), DataFile::Users, us::kName).value());
        co_await RecordForm::saveInsert();
    }

    // Nothing is written; the form stays, so that what was typed can still be copied.
    rt::Task<void> userGone() {
        const std::string user = app::textField(context(), DataFile::Users, us::kName).value();
        const rt::MessageBox box{"The user " + user +
                                     " no longer exists: it has been deleted in another window "
                                     "or by another copy of the program. The entry has not been "
                                     "saved.",
                                 "User Not Found", rt::MessageIcon::Exclamation};
        co_await context().message(box);
        window().select(layout().firstPrompt);
    }

    std::string recordNamed() override {
        return "Service: " + text(pw::kService).value() + "|Name: " + text(pw::kName).value();
    }

    rt::Task<bool> okAllowed() override {
        if (text(pw::kPassword) == text(pw::kConfirmPassword).value()) co_return true;
        rt::MessageBox mismatch;
        mismatch.text = "Passwords do not match.";
        mismatch.caption = "Cannot Save Changes";
        co_await context().message(mismatch);
        window().select(field::Ok);
        co_return false;
    }

    // The clipboard is shown afresh before and after every event but the clipboard entry's own.
    bool takeEvent(const rt::Event& event) override {
        if (event.field != field::Clipboard) showClipboard();
        if (event.kind != rt::EventKind::Accepted) return false;
        switch (event.field) {
            case field::PasteService:
            case field::PasteUrl:
            case field::PasteName:
            case field::PastePassword:
            case field::PasteNotes:
            case field::PasteMoreNotes:
                paste(event.field - 1);
                return true;
            case field::CopyService:
            case field::CopyUrl:
            case field::CopyName:
            case field::CopyPassword:
            case field::CopyNotes:
            case field::CopyMoreNotes:
                copy(event.field - 2);
                return true;
            case field::Clipboard:
                // OK's accept-all pass walks this entry too; only the user's own edit goes onto
                // the clipboard, or OK would replace the clipboard with what the entry shows:
                // its first 90 characters, or bullets for a secret.
                if (!window().inAcceptAll()) app::acceptClipboardEntry(context());
                return true;
            default:
                return false;
        }
    }

    void eventHandled(const rt::Event& event) override {
        if (event.field != field::Clipboard) showClipboard();
    }

    void showClipboard() { app::showClipboard(context(), window(), field::Clipboard); }

    // The clipboard's text into the control; pasting a password leaves its confirmation as it
    // is. A text longer than the field, or with a character Windows-1252 lacks, is refused with
    // a beep as typing it is: what reached the field would not be what was copied (a password
    // cut short, say).
    void paste(int control) {
        rt::WindowSystem& windows = context().windows();
        const std::string pasted = windows.clipboardText();
        if (windows.clipboardTextIncomplete() ||
            pasted.size() > boundSize(layout().description, control)) {
            windows.beep();
            return;
        }
        window().change(control, pasted);
    }

    void copy(int control) {
        const rt::ClipboardContent content =
            control == field::Password ? rt::ClipboardContent::Secret : rt::ClipboardContent::Plain;
        app::copyToClipboard(context(), window().contents(control), content);
    }

    rt::Task<int> deleteRecord() override { return app::DeletePassword(context()); }
    rt::Task<int> updateRecord() override { return app::UpdatePassword(context()); }
};

}  // namespace

rt::Task<void> UpdatePasswords(rt::ThreadContext& context) {
    PasswordForm form(context);
    co_await form.run();
}

}  // namespace forms
