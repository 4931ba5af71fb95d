// The notices: every notice's box as shown, the error description with the saved error used
// once, and the notices that end the program.
#include "base/notices.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "tests/base/program_fixture.h"

namespace app {
namespace {

using rt::MessageIcon;
namespace button = rt::button;

struct NoticeCase {
    int number;
    const char* subject;
    const char* detail;
    vtx::ErrorCode codeInUse;
    const char* caption;
    MessageIcon icon;
    int buttons;
    int defaultButton;
    std::string text;
    const char* haltText;
};

constexpr MessageIcon kWarn = MessageIcon::Exclamation;
constexpr MessageIcon kAsk = MessageIcon::Question;
constexpr int kYesNoCancel = button::Yes | button::No | button::Cancel;
const std::string kError = "Access Denied (5)";

const NoticeCase kNotices[] = {
    {1, "Travo_P  ", "", 5, "Invalid File", kWarn, 0, 0,
     "Error: (Access Denied (5)) accessing Travo_P.  Press OK to end this application.",
     "Invalid File!"},
    {2, "Travo_P", "", 46, "Invalid Key", kAsk, button::Yes | button::No, button::Yes,
     "Travo_P key file is invalid.  Do you want to rebuild the key?", ""},
    {3, "Travo_P", "", 5, "Key Rebuild Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) repairing key for Travo_P.  Press OK to end this application.",
     "Error Rebuilding Key!"},
    {4, "Travo_U", "", 5, "File Creation Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) creating Travo_U.  Press OK to end this application.",
     "File Creation Error!"},
    {5, "Travo_U", "", 5, "File Creation Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) opening created file:Travo_U.  Press OK to end this "
     "application.",
     "File Creation Error!"},
    {13, "Passwords", "", 0, "Referential Integrity Delete Error", kWarn, 0, 0,
     "This record is referenced from the file Passwords.  This record cannot be deleted while "
     "these references exist.",
     ""},
    {14, "", "", 5, "Record Insert Error", kWarn, 0, 0,
     "An error was experienced during the update of record.  Error: Access Denied (5).", ""},
    {15, "Users", "", 5, "Update Operation Error", kWarn, 0, 0,
     "An error (Access Denied (5)) was experienced when attempting to update a record from the "
     "file.  Probable Cause: Users.",
     ""},
    {15, kChangedByAnotherStation, "", 89, "Update Operation Error", kWarn, 0, 0,
     "This record was changed by another station.", ""},
    {15, "Users", "", 0, "Update Operation Error", kWarn, 0, 0,
     "This record was changed by another station.", ""},
    {16, "", "", 5, "Record Update Error", kWarn, kYesNoCancel, button::Cancel,
     "An error was experienced changing this record.  Do you want to try to save again?", ""},
    {17, "Users", "", 5, "Delete Operation Error", kWarn, 0, 0,
     "An error (Access Denied (5)) was experienced when attempting to delete a record from the "
     "file Users.",
     ""},
    {18, "", "", 5, "Record Update Error", kWarn, kYesNoCancel, button::Cancel,
     "An error was experienced deleting this record.  Do you want to try to save again?", ""},
    {24, "Name", "", 40, "Duplicate Key Error", kWarn, 0, 0,
     "Adding this record creates a duplicate entry for the key:Name", ""},
    {25, "", "", 5, "Auto Increment Error", kWarn, button::Retry | button::Cancel, button::Cancel,
     "Attempts to automatically number this record have failed.  Error: Access Denied (5).", ""},
    {30, "Travo_P", "", 5, "File Access Error", kWarn, 0, 0,
     "File (Travo_P) could not be opened.  Error: Access Denied (5).", ""},
    {32, "", "", 0, "Confirm Delete", kAsk, button::Ok | button::Cancel, button::Cancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.",
     ""},
    {32, "Service: Bank|Name: kim", "", 0, "Confirm Delete", kAsk, button::Ok | button::Cancel,
     button::Cancel,
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.||Service: Bank|Name: kim",
     ""},
    {34, "Delete", "Users ", 5, "Transaction Framing Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) attempting to frame the delete transaction on Users.  Delete "
     "transaction cancelled.",
     ""},
    {35, "Passwords", "", 5, "Record Retrieval Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) attempting to access a record from the Passwords file.  "
     "Returning to previous window.",
     ""},
    {36, "", "", 5, "View Open Error", kWarn, 0, 0,
     "Error: (Access Denied (5)) attempting to open the current VIEW. Filter and Range Limits "
     "ignored.",
     ""},
    {37, "VORTANEX.TCF", "/data", 5, "Transaction Control File Error", kWarn, 0, 0,
     "The transaction control file VORTANEX.TCF could not be created in the folder /data "
     "(Error: Access Denied (5)).  Probable Cause: the folder is read-only or missing.  The "
     "change was not saved.",
     ""},
};

TEST(Notices, EveryNoticeIsBuiltFromItsLiteralPieces) {
    for (const NoticeCase& c : kNotices) {
        SCOPED_TRACE("notice " + std::to_string(c.number));
        const NoticeBox notice = noticeBox(c.number, kError, c.subject, c.detail, c.codeInUse);
        EXPECT_EQ(notice.box.caption, c.caption);
        EXPECT_EQ(notice.box.icon, c.icon);
        EXPECT_EQ(notice.box.buttons, c.buttons);
        EXPECT_EQ(notice.box.defaultButton, c.defaultButton);
        EXPECT_EQ(notice.box.text, c.text);
        EXPECT_EQ(notice.haltText, c.haltText);
    }
    EXPECT_EQ(noticeBox(2, kError, "Travo_P", "", 46).haltOnNo, "Invalid Key!");
}

TEST(Notices, TheErrorDescriptionUsesTheSavedErrorOnce) {
    rt::Program program;
    EXPECT_EQ(errorDescription(program, 5), "Access Denied (5)");

    program.savedError = {89, "Record Changed By Another Station   ", 0, ""};
    EXPECT_EQ(errorDescription(program, 5), "Record Changed By Another Station (89)");
    EXPECT_EQ(program.savedError.code, 0);
    EXPECT_EQ(errorDescription(program, 33), "Record Not Available (33)");

    // The engine's own error shows the file error's text and number.
    program.savedError = {90, "", 1021, "Invalid page   "};
    EXPECT_EQ(errorDescription(program, 0), "Invalid page (1021)");

    program.savedError = {7, std::string(200, 'x'), 0, ""};
    EXPECT_EQ(errorDescription(program, 0).size(), 150u);
}

class ShowingNotices : public test::ProgramTest {};

// Shows notice 16 with an error saved, then notice 15; adds up the answers.
rt::Task<void> TwoNotices(rt::ThreadContext& ctx, int* answered) {
    ctx.program().savedError = {89, "Record Changed By Another Station", 0, ""};
    *answered = co_await ShowNotice(ctx, notice::ChangeRetry, 0);
    *answered += co_await ShowNotice(ctx, notice::UpdateOperationError, 5, "Users");
}

rt::Task<void> OneNotice(rt::ThreadContext& ctx, int number, bool* returned) {
    co_await ShowNotice(ctx, number, 5, "Travo_P");
    *returned = true;
}

TEST_F(ShowingNotices, ANoticeAnswersItsButtonAndConsumesTheSavedError) {
    int answered = 0;
    start([&answered](rt::ThreadContext& ctx) { return TwoNotices(ctx, &answered); });
    answer(button::No);
    answer(button::Ok);
    EXPECT_EQ(answered, button::No + button::Ok);
    const auto& shown = m_windows.messagesShown();
    ASSERT_EQ(shown.size(), 2u);
    // The first notice used the saved error up; the second one describes the current error.
    EXPECT_EQ(shown[1].text,
              "An error (Access Denied (5)) was experienced when attempting to update a record "
              "from the file.  Probable Cause: Users.");
    EXPECT_TRUE(m_windows.haltText().empty());
}

TEST_F(ShowingNotices, NoticesThatEndTheProgramHaltAfterTheirBox) {
    struct Case {
        int number;
        int answer;
        const char* halt;
    };
    const Case cases[] = {{1, button::Ok, "Invalid File!"},
                          {2, button::No, "Invalid Key!"},
                          {2, button::Yes, ""},
                          {4, button::Ok, "File Creation Error!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("notice " + std::to_string(c.number));
        rt::headless::HeadlessWindowSystem windows;
        rt::Runtime runtime(windows);
        bool returned = false;
        runtime.start([&returned, number = c.number](rt::ThreadContext& ctx) {
            return OneNotice(ctx, number, &returned);
        });
        runtime.scheduler().runReady();
        windows.answerMessage(c.answer);
        runtime.scheduler().runReady();
        EXPECT_EQ(windows.haltText(), c.halt);
        EXPECT_EQ(returned, std::string(c.halt).empty());
    }
}

}  // namespace
}  // namespace app
