// The user form on the form engine: insert with its checks (required fields, the password
// typed twice, a duplicate name), change behind the login check with the rename cascade,
// and delete behind the same login check, with its confirmation and retries.
#include "forms/update_users.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/file_use.h"
#include "base/text_field.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "ui/confirm_password_window.h"
#include "ui/update_users_window.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace forms {
namespace {

namespace field = ui::update_users;
namespace login = ui::confirm_password;
namespace us = travoken::users;
namespace pw = travoken::passwords;
using app::DataFile;

struct Call {
    int response = 0;
    int requestSeenInside = -1;
};

// Calls the form as the user list does: the request in CallRequest and, for a change or a
// delete, the user read into the buffer.
rt::Task<void> CallUserForm(rt::ThreadContext& ctx, int request, std::string user, Call* call) {
    if (!user.empty()) {
        app::textField(ctx, DataFile::Users, us::kName).set(user);
        app::FileUse use(ctx, {DataFile::Users});
        co_await use.open();
        EXPECT_EQ(app::table(ctx, DataFile::Users).getByKey(us::kKeyName), vtx::kOk);
        ctx.program().callRequest = request;
        co_await UpdateUsers(ctx);
    } else {
        app::clearRecord(ctx, DataFile::Users);
        ctx.program().callRequest = request;
        co_await UpdateUsers(ctx);
    }
    call->response = ctx.program().callResponse;
}

class UserForm : public app::test::ProgramTest {
protected:
    void SetUp() override {
        for (vtx::TableHandle* file : {&m_users, &m_passwords}) {
            ASSERT_EQ(file->create(), vtx::kOk);
            ASSERT_EQ(file->open(), vtx::kOk);
        }
    }

    void addUser(const std::string& name, const std::string& password) {
        setField(m_users, DataFile::Users, us::kName, name);
        setField(m_users, DataFile::Users, us::kPassword, password);
        setField(m_users, DataFile::Users, us::kConfirmPassword, password);
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }

    void addEntry(const std::string& user, const std::string& service) {
        setField(m_passwords, DataFile::Passwords, pw::kUser, user);
        setField(m_passwords, DataFile::Passwords, pw::kService, service);
        ASSERT_EQ(m_passwords.add(), vtx::kOk);
    }

    // The users in name order, as another program reads them: "name/password".
    std::vector<std::string> users() {
        std::vector<std::string> found;
        EXPECT_EQ(m_users.startOfKey(us::kKeyName), vtx::kOk);
        while (m_users.next() == vtx::kOk)
            found.push_back(fieldText(m_users, DataFile::Users, us::kName) + "/" +
                            fieldText(m_users, DataFile::Users, us::kPassword));
        return found;
    }

    std::string entryOwner() {
        EXPECT_EQ(m_passwords.startOfKey(pw::kKeyService), vtx::kOk);
        EXPECT_EQ(m_passwords.next(), vtx::kOk);
        return fieldText(m_passwords, DataFile::Passwords, pw::kUser);
    }

    const Call& callForm(int request, std::string user = {}) {
        Call* call = &m_calls.emplace_back();
        start([&](rt::ThreadContext& ctx) { return CallUserForm(ctx, request, user, call); });
        return *call;
    }

    rt::headless::HeadlessWindow* form() const { return window("UPDATEUSERS$QUICKWINDOW"); }

    void fill(const std::string& name, const std::string& password, const std::string& confirm) {
        ASSERT_NE(form(), nullptr);
        form()->type(field::Name, name);
        form()->type(field::Password, password);
        form()->type(field::ConfirmPassword, confirm);
        run();
    }

    void pressOk() {
        ASSERT_TRUE(form()->press(field::Ok));
        run();
    }

    std::vector<std::string> boxes() const {
        std::vector<std::string> shown;
        for (const rt::MessageBox& box : m_windows.messagesShown())
            shown.push_back(box.caption + ": " + box.text);
        return shown;
    }

    std::deque<Call> m_calls;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_users{dataFiles().declaration(DataFile::Users), m_otherProgram,
                             m_data.path()};
    vtx::TableHandle m_passwords{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                                 m_data.path()};
};

TEST_F(UserForm, InsertAddsTheUserOnceEveryCheckPasses) {
    const Call& call = callForm(rt::CallInsert);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), "Adding User");
    EXPECT_EQ(m_runtime.program().callRequest, 0) << "the request is taken on entry";

    // A blank required entry: the focus goes there and nothing is added.
    fill("", "pw", "pw");
    pressOk();
    EXPECT_EQ(form()->focus(), field::Name);
    EXPECT_TRUE(m_windows.messagesShown().empty());

    // The password typed twice, differing in letter case only.
    fill("ann", "Secret", "secret");
    pressOk();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Ok);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning: Passwords do not match."}));
    EXPECT_EQ(m_windows.messagesShown().back().icon, rt::MessageIcon::None);
    EXPECT_EQ(form()->focus(), field::Password);
    EXPECT_TRUE(users().empty());

    fill("ann", "Secret", "Secret");
    pressOk();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(call.response, rt::CallCompleted);
    EXPECT_EQ(users(), (std::vector<std::string>{"ann/Secret"}));
}

TEST_F(UserForm, ADuplicateNameIsNamedAndTheFormStays) {
    addUser("ANN", "x");
    const Call& call = callForm(rt::CallInsert);
    fill("ann", "pw", "pw");
    pressOk();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Ok);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Duplicate Key Error: Adding this record creates a duplicate entry for "
                           "the key:Name"}));
    ASSERT_NE(form(), nullptr);

    // The close box during an insert adds nothing.
    ASSERT_TRUE(form()->closeBox());
    run();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(call.response, rt::CallCancelled);
    EXPECT_EQ(users(), (std::vector<std::string>{"ANN/x"}));
}

TEST_F(UserForm, AChangeAsksForTheUsersPasswordFirst) {
    addUser("bob", "Secret");
    addEntry("bob", "mail");

    // A wrong password closes the form unchanged.
    const Call& refused = callForm(rt::CallChange, "bob");
    ASSERT_NE(window("CONFIRMPASSWORD$WINDOW"), nullptr);
    window("CONFIRMPASSWORD$WINDOW")->type(1, "secret");
    window("CONFIRMPASSWORD$WINDOW")->press(3);
    run();
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(refused.response, rt::CallCancelled);

    // The right one opens it; a rename takes the user's entries along.
    const Call& renamed = callForm(rt::CallChange, "bob");
    window("CONFIRMPASSWORD$WINDOW")->type(1, "Secret");
    window("CONFIRMPASSWORD$WINDOW")->press(3);
    run();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), "Changing User");
    fill("robert", "Secret", "Secret");
    pressOk();
    EXPECT_EQ(renamed.response, rt::CallCompleted);
    EXPECT_EQ(users(), (std::vector<std::string>{"robert/Secret"}));
    EXPECT_EQ(entryOwner(), "robert");
}

TEST_F(UserForm, AUserWithoutALoginPasswordIsChangedWithoutTheCheck) {
    addUser("carol", "Pass Omitted");
    callForm(rt::CallChange, "carol");
    EXPECT_EQ(window("CONFIRMPASSWORD$WINDOW"), nullptr);
    ASSERT_NE(form(), nullptr);
    ASSERT_TRUE(form()->press(field::Cancel));
    run();
    EXPECT_EQ(form(), nullptr);
}

// Delete asks for a protected user's password as Change does, before anything else; only
// the right password goes on to the confirmation.
TEST_F(UserForm, ADeleteAsksForTheUsersPasswordFirst) {
    struct Case {
        const char* name;
        const char* typed;  // null: Cancel in the login check
        bool deleted;
    };
    const Case cases[] = {
        {"wrong password", "secret", false},
        {"cancelled", nullptr, false},
        {"right password", "Secret", true},
    };
    addUser("erin", "Secret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t boxesBefore = m_windows.messagesShown().size();
        const Call& call = callForm(rt::CallDelete, "erin");
        rt::headless::HeadlessWindow* check = window("CONFIRMPASSWORD$WINDOW");
        ASSERT_NE(check, nullptr);
        if (c.typed) {
            check->type(login::Password, c.typed);
            check->press(login::Ok);
        } else {
            check->press(login::Cancel);
        }
        run();
        EXPECT_EQ(window("CONFIRMPASSWORD$WINDOW"), nullptr);
        if (c.deleted) {
            ASSERT_EQ(m_windows.openMessages(), 1u);
            EXPECT_EQ(m_windows.messagesShown().back().caption, "Confirm Delete");
            answer(rt::button::Ok);
        }
        EXPECT_EQ(m_windows.messagesShown().size(), boxesBefore + (c.deleted ? 1 : 0));
        EXPECT_EQ(call.response, c.deleted ? rt::CallCompleted : rt::CallCancelled);
        EXPECT_EQ(users(),
                  c.deleted ? std::vector<std::string>{} : std::vector<std::string>{"erin/Secret"});
    }
}

// A user without a login password is not asked for one.
TEST_F(UserForm, ADeleteThatKeepsFailingIsTriedUntilTheUserStops) {
    addUser("dave", "Pass Omitted");
    addEntry("dave", "bank");

    const Call& cancelled = callForm(rt::CallDelete, "dave");
    EXPECT_EQ(form(), nullptr) << "a delete never shows the form";
    answer(rt::button::Cancel);  // Confirm Delete
    EXPECT_EQ(cancelled.response, rt::CallCancelled);

    const Call& refused = callForm(rt::CallDelete, "dave");
    answer(rt::button::Ok);  // Confirm Delete
    for (const int retry : {rt::button::Yes, rt::button::Yes, rt::button::No}) {
        answer(rt::button::Ok);  // the referenced-record notice of DeleteUser
        answer(retry);           // try to save again?
    }
    EXPECT_EQ(refused.response, rt::CallCancelled);
    std::vector<std::string> captions;
    for (const rt::MessageBox& box : m_windows.messagesShown())
        captions.push_back(box.caption);
    const std::string referenced = "Referential Integrity Delete Error";
    const std::string retry = "Record Update Error";
    EXPECT_EQ(captions, (std::vector<std::string>{"Confirm Delete", "Confirm Delete", referenced,
                                                  retry, referenced, retry, referenced, retry}));
    EXPECT_EQ(users(), (std::vector<std::string>{"dave/Pass Omitted"}));

    // Without entries the user goes.
    ASSERT_EQ(m_passwords.startOfKey(pw::kKeyService), vtx::kOk);
    ASSERT_EQ(m_passwords.next(), vtx::kOk);
    ASSERT_EQ(m_passwords.removeRow(), vtx::kOk);
    const Call& deleted = callForm(rt::CallDelete, "dave");
    answer(rt::button::Ok);
    EXPECT_EQ(deleted.response, rt::CallCompleted);
    EXPECT_TRUE(users().empty());
}

}  // namespace
}  // namespace forms
