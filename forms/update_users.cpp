#include "forms/update_users.h"

#include <string>

#include "base/login_check.h"
#include "base/text_field.h"
#include "forms/record_form.h"
#include "forms/user_writes.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "ui/update_users_window.h"

namespace forms {

namespace {

namespace field = ui::update_users;
namespace us = travoken::users;
using app::DataFile;

class UserForm final : public RecordForm {
public:
    explicit UserForm(rt::ThreadContext& context)
        : RecordForm(context, {.file = DataFile::Users,
                               .description = ui::updateUsersWindow(),
                               .placementSection = "UpdateUsers",
                               .insertTitle = "Adding User",
                               .changeTitle = "Changing User",
                               .uniqueKeys = {{us::kKeyName, "Name"}},
                               .sheet = field::Sheet,
                               .firstPrompt = field::NamePrompt,
                               .ok = field::Ok,
                               .cancel = field::Cancel}) {}

private:
    app::TextField text(int number) { return app::textField(context(), DataFile::Users, number); }

    std::vector<rt::Binding> bindings() override {
        return {text(us::kName).binding(), text(us::kPassword).binding(),
                text(us::kConfirmPassword).binding()};
    }

    // The name as it was, for renaming the user's entries: this call's own copy.
    void starting() override { m_oldUserName = app::RememberUserName(context()); }

    // A user with a login password is changed or deleted only by someone who types it.
    rt::Task<bool> loginChecked() {
        if (app::passwordOmitted(context())) co_return true;
        co_await app::ConfirmPassword(context());
        co_return context().program().callResponse == rt::CallCompleted;
    }

    rt::Task<void> opened() override {
        if (request() != rt::CallChange) co_return;
        const bool checked = co_await loginChecked();
        if (!checked) closeWindow();
    }

    rt::Task<bool> deleteAllowed() override { return loginChecked(); }

    std::string recordNamed() override { return "User: " + text(us::kName).value(); }

    rt::Task<bool> okAllowed() override {
        if (text(us::kPassword) == text(us::kConfirmPassword).value()) co_return true;
        rt::MessageBox mismatch;
        mismatch.text = "Passwords do not match.";
        mismatch.caption = "Warning";
        co_await context().message(mismatch);
        window().select(field::Password);
        co_return false;
    }

    rt::Task<int> deleteRecord() override { return app::DeleteUser(context()); }
    rt::Task<int> updateRecord() override { return app::UpdateUser(context(), m_oldUserName); }

    std::string m_oldUserName;
};

}  // namespace

rt::Task<void> UpdateUsers(rt::ThreadContext& context) {
    UserForm form(context);
    co_await form.run();
}

}  // namespace forms
