// The login check: right, wrong (by letter case too), blank and cancelled passwords, Enter
// for OK, and what U_:ConfirmPassword holds afterwards.
#include "base/login_check.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_field.h"
#include "runtime/key_codes.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "ui/confirm_password_window.h"

namespace app {
namespace {

namespace field = ui::confirm_password;
namespace us = travoken::users;

struct Result {
    int response = 0;
    std::string confirm;
    int usersUseCount = -1;
};

rt::Task<void> CheckLogin(rt::ThreadContext& ctx, std::string stored, Result* result) {
    textField(ctx, DataFile::Users, us::kName).set("ann");
    textField(ctx, DataFile::Users, us::kPassword).set(stored);
    textField(ctx, DataFile::Users, us::kConfirmPassword).set(stored);
    co_await ConfirmPassword(ctx);
    result->response = ctx.program().callResponse;
    result->confirm = textField(ctx, DataFile::Users, us::kConfirmPassword).value();
    result->usersUseCount = ctx.useCount("Users");
}

enum class Finish { Ok, Enter, Cancel };

struct Case {
    const char* name;
    const char* stored;
    const char* typed;
    Finish finish;
    int response;
    const char* confirm;
};

const Case kCases[] = {
    {"right", "Secret", "Secret", Finish::Ok, rt::CallCompleted, "Secret"},
    {"Enter is OK", "Secret", "Secret", Finish::Enter, rt::CallCompleted, "Secret"},
    {"another letter case", "Secret", "secret", Finish::Ok, rt::CallCancelled, "Secret"},
    {"wrong", "Secret", "guess", Finish::Ok, rt::CallCancelled, "Secret"},
    {"blank matches blank", "", "", Finish::Ok, rt::CallCompleted, ""},
    {"cancelled keeps what was typed", "Secret", "Sec", Finish::Cancel, rt::CallCancelled, "Sec"},
};

class LoginCheck : public test::ProgramTest {};

TEST_F(LoginCheck, AnswersByThePasswordTyped) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Result result;
        start([&](rt::ThreadContext& ctx) { return CheckLogin(ctx, c.stored, &result); });
        rt::headless::HeadlessWindow* check = window("CONFIRMPASSWORD$WINDOW");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->title(), "Security Check");
        EXPECT_EQ(check->shown(field::Password), "") << "the entry starts blank";
        ASSERT_TRUE(check->type(field::Password, c.typed));
        switch (c.finish) {
            case Finish::Ok:
                ASSERT_TRUE(check->press(field::Ok));
                break;
            case Finish::Enter:
                ASSERT_TRUE(check->pressKey(field::Password, rt::key::Enter));
                break;
            case Finish::Cancel:
                ASSERT_TRUE(check->press(field::Cancel));
                break;
        }
        run();
        EXPECT_EQ(window("CONFIRMPASSWORD$WINDOW"), nullptr);
        EXPECT_EQ(result.response, c.response);
        EXPECT_EQ(result.confirm, c.confirm);
        EXPECT_EQ(result.usersUseCount, 0);
        EXPECT_TRUE(m_windows.messagesShown().empty()) << "a wrong password gives no message";
    }
}

}  // namespace
}  // namespace app
