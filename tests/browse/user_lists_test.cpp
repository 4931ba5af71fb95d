// The two lists over the Users file: the user list with the real user form and the default
// user, and the picker's paths (one user, several, the login check, Cancel).
#include "browse/user_lists.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/login_check.h"
#include "base/text_field.h"
#include "runtime/program.h"
#include "tests/browse/user_list_fixture.h"
#include "ui/confirm_password_window.h"
#include "ui/select_users_window.h"
#include "ui/update_users_window.h"

namespace browse::test {
namespace {

namespace picker = ui::select_users;
namespace us = travoken::users;

struct Pick {
    int response = 0;
    std::string chosen;
};

// Calls the picker as the password list does: the current user's name in the buffer.
rt::Task<void> CallPicker(rt::ThreadContext& ctx, std::string current, Pick* pick) {
    app::textField(ctx, app::DataFile::Users, us::kName).set(current);
    ctx.program().callRequest = rt::CallSelect;
    co_await SelectUsers(ctx);
    pick->response = ctx.program().callResponse;
    pick->chosen = app::textField(ctx, app::DataFile::Users, us::kName).value();
}

class UserLists : public UserListTest {
protected:
    void addUser(const std::string& name, const std::string& password) {
        setName(name);
        app::TextField(m_users.buffer(), dataFiles().declaration(app::DataFile::Users),
                       us::kPassword)
            .set(password);
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }

    const Pick& pick(std::string current) {
        Pick* result = &m_picks.emplace_back();
        start([&](rt::ThreadContext& ctx) { return CallPicker(ctx, current, result); });
        return *result;
    }

    rt::headless::HeadlessWindow* pickerWindow() const { return window("SELECTUSERS$QUICKWINDOW"); }
    rt::headless::HeadlessWindow* loginWindow() const { return window("CONFIRMPASSWORD$WINDOW"); }
    void login(const std::string& typed) {
        ASSERT_NE(loginWindow(), nullptr);
        loginWindow()->type(ui::confirm_password::Password, typed);
        loginWindow()->press(ui::confirm_password::Ok);
        run();
    }
    std::string pickerHighlight() const {
        const auto& list = pickerWindow()->list(picker::List);
        return list.rows().at(list.selectedLine() - 1).at(0);
    }

    std::deque<Pick> m_picks;
};

TEST_F(UserLists, TheUserListStartsWithTheDefaultUserAndAddsThroughTheForm) {
    start(BrowseUsers);
    ASSERT_NE(win(), nullptr);
    EXPECT_EQ(page(), "Default User");

    press(field::Insert);
    rt::headless::HeadlessWindow* form = window("UPDATEUSERS$QUICKWINDOW");
    ASSERT_NE(form, nullptr);
    form->type(ui::update_users::Name, "Zoe");
    form->type(ui::update_users::Password, "pw");
    form->type(ui::update_users::ConfirmPassword, "pw");
    form->press(ui::update_users::Ok);
    run();
    EXPECT_EQ(window("UPDATEUSERS$QUICKWINDOW"), nullptr);
    EXPECT_EQ(page(), "Default User,Zoe");
    EXPECT_EQ(highlighted(), "Zoe");
}

TEST_F(UserLists, TheOnlyUserWithoutALoginIsPickedAtOnce) {
    const Pick& picked = pick("");
    EXPECT_EQ(pickerWindow(), nullptr);
    EXPECT_TRUE(m_windows.messagesShown().empty());
    EXPECT_EQ(picked.response, rt::CallCompleted);
    EXPECT_EQ(picked.chosen, "Default User");
}

TEST_F(UserLists, TheOnlyUserWithAPasswordIsAskedForItAtOnce) {
    seed(0);
    addUser("Anna", "secret");
    const Pick& picked = pick("");
    ASSERT_NE(loginWindow(), nullptr);
    login("secret");
    EXPECT_EQ(picked.response, rt::CallCompleted);
    EXPECT_EQ(picked.chosen, "Anna");
}

TEST_F(UserLists, APickerChoiceNeedsTheChosenUsersPassword) {
    seed(0);
    addUser("Anna", "a");
    addUser("Bert", "b");
    addUser("Cleo", app::kPassOmitted.data());
    const Pick& picked = pick("Bert");
    ASSERT_NE(pickerWindow(), nullptr);
    EXPECT_EQ(pickerHighlight(), "Bert") << "the list opens on the caller's user";

    // Wrong, then cancelled: the picker stays on Bert.
    pickerWindow()->press(picker::Select);
    run();
    login("B");
    ASSERT_NE(pickerWindow(), nullptr);
    pickerWindow()->press(picker::Select);
    run();
    ASSERT_NE(loginWindow(), nullptr);
    loginWindow()->press(ui::confirm_password::Cancel);
    run();
    ASSERT_NE(pickerWindow(), nullptr);
    EXPECT_EQ(pickerWindow()->focus(), picker::Select);

    // A double click chooses as Select does.
    ASSERT_TRUE(
        pickerWindow()->send({rt::EventKind::AlertKey, picker::List, rt::key::MouseLeftDouble}));
    run();
    login("b");
    EXPECT_EQ(pickerWindow(), nullptr);
    EXPECT_EQ(picked.response, rt::CallCompleted);
    EXPECT_EQ(picked.chosen, "Bert");
}

TEST_F(UserLists, CancelLeavesThePickerWithNoChoice) {
    seed(0);
    addUser("Anna", "a");
    addUser("Bert", "b");
    const Pick& picked = pick("Anna");
    ASSERT_NE(pickerWindow(), nullptr);
    ASSERT_TRUE(pickerWindow()->highlight(picker::List, 2));
    run();
    pickerWindow()->press(picker::Cancel);
    run();
    EXPECT_EQ(pickerWindow(), nullptr);
    EXPECT_EQ(picked.response, rt::CallCancelled);
}

}  // namespace
}  // namespace browse::test
