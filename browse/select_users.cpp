// SelectUsers: the user picker, always in select mode.
#include "base/login_check.h"
#include "base/text_field.h"
#include "browse/browse_engine.h"
#include "browse/user_lists.h"
#include "runtime/program.h"
#include "runtime/window.h"
#include "ui/select_users_window.h"
#include "vtx/driver.h"

namespace browse {

namespace {

namespace us = travoken::users;
namespace field = ui::select_users;

class UserPicker final : public BrowseEngine {
public:
    explicit UserPicker(rt::ThreadContext& context) : BrowseEngine(context, layout()) {}

private:
    static BrowseLayout layout() {
        BrowseLayout layout;
        describeUsers(layout);
        layout.description = ui::selectUsersWindow();
        layout.placementSection = "SelectUsers";
        layout.keepsFormat = false;
        layout.list = field::List;
        layout.sheet = field::Sheet;
        layout.alertKeys = {rt::key::MouseLeftDouble};
        return layout;
    }

    rt::Task<void> preparing() override {
        addDefaultUserIfEmpty(context());
        co_return;
    }

    // The only user is chosen at once, with the password check of a choice. The list opens
    // on the user the caller left in the buffer, whatever the caller asked for.
    rt::Task<void> opened() override {
        std::uint32_t rows = 0;
        const vtx::ErrorCode counted = app::table(context(), app::DataFile::Users).rowCount(rows);
        if (counted == vtx::kOk && rows == 1) window().post(rt::EventKind::Accepted, field::Select);
        selectMode();
        co_return;
    }

    rt::Task<bool> handle(rt::Event event) override {
        if (event.kind != rt::EventKind::Accepted) co_return false;
        if (event.field == field::Select) {
            co_await select();
            co_return true;
        }
        if (event.field == field::Cancel) {
            getHighlighted();
            respond(rt::CallCancelled);
            closeWindow();
            co_return true;
        }
        co_return false;
    }

    rt::Task<void> rowPopup() override {
        const int item = co_await context().popup(pageEmpty() ? "~&Select" : "&Select");
        if (item == 1) window().post(rt::EventKind::Accepted, field::Select);
    }

    rt::Task<void> alertKey(rt::Event event) override {
        if (!pageEmpty() && event.key == rt::key::MouseLeftDouble) {
            window().post(rt::EventKind::Accepted, field::Select);
            co_return;
        }
        if (const char typed = event.character(); !pageEmpty() && typed != '\0' && typed != ' ')
            locate(std::string(1, typed));
        queueNewSelection();
    }

    // The highlighted user is accepted when it needs no login or its password is typed right;
    // otherwise the picker stays open on it.
    rt::Task<void> select() {
        if (pageEmpty()) co_return;
        const bool current = co_await highlightedForAction();
        if (!current) co_return;
        if (!app::passwordOmitted(context())) {
            co_await app::ConfirmPassword(context());
            const bool typed =
                context().program().callResponse == rt::CallCompleted &&
                app::textField(context(), app::DataFile::Users, us::kPassword) ==
                    app::textField(context(), app::DataFile::Users, us::kConfirmPassword).value();
            if (!typed) {
                window().select(field::Select);
                co_return;
            }
        }
        getHighlighted();
        respond(rt::CallCompleted);
        closeWindow();
    }
};

}  // namespace

rt::Task<void> SelectUsers(rt::ThreadContext& context) {
    UserPicker picker(context);
    co_await picker.run();
}

}  // namespace browse
