// BrowseUsers, and what both user lists share.

#include <tuple>

#include "base/login_check.h"
#include "base/text_field.h"
#include "browse/browse_engine.h"
#include "browse/user_lists.h"
#include "forms/update_users.h"
#include "ui/browse_users_window.h"
#include "vtx/driver.h"

namespace browse {

namespace {

namespace us = travoken::users;

class UserBrowse final : public BrowseEngine {
public:
    explicit UserBrowse(rt::ThreadContext& context)
        : BrowseEngine(context, userBrowseLayout(forms::UpdateUsers)) {}

private:
    rt::Task<void> preparing() override {
        addDefaultUserIfEmpty(context());
        co_return;
    }
};

}  // namespace

void describeUsers(BrowseLayout& layout) {
    layout.file = app::DataFile::Users;
    layout.orders = {{.key = us::kKeyName, .stepField = us::kName}};
    layout.columns = {{.number = us::kName}};
}

BrowseLayout userBrowseLayout(rt::Procedure form) {
    BrowseLayout layout;
    describeUsers(layout);
    layout.description = ui::browseUsersWindow();
    layout.placementSection = "BrowseUsers";
    useUpdateBrowseControls(layout);
    layout.form = std::move(form);
    return layout;
}

void addDefaultUserIfEmpty(rt::ThreadContext& context) {
    vtx::TableHandle& users = app::table(context, app::DataFile::Users);
    std::uint32_t rows = 0;
    if (users.rowCount(rows) != vtx::kOk || rows != 0) return;
    app::clearRecord(context, app::DataFile::Users);
    app::textField(context, app::DataFile::Users, us::kName).set("Default User");
    app::textField(context, app::DataFile::Users, us::kPassword).set(app::kPassOmitted);
    app::textField(context, app::DataFile::Users, us::kConfirmPassword).set(app::kPassOmitted);
    std::ignore = users.add();  // the picker shows the empty file; the next start tries again
}

rt::Task<void> BrowseUsers(rt::ThreadContext& context) {
    UserBrowse list(context);
    co_await list.run();
}

}  // namespace browse
