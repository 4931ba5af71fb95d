// The show-all window: every field of the entry in the buffer, the password in plain text,
// read-only fields, Enter for Ok anywhere, and nothing written to the file.
#include "browse/display_all.h"

#include <gtest/gtest.h>

#include "base/file_use.h"
#include "base/text_field.h"
#include "runtime/key_codes.h"
#include "tests/base/program_fixture.h"
#include "ui/display_all_window.h"
#include "vtx/driver.h"

namespace app {
namespace {

namespace field = ui::display_all;
namespace pw = travoken::passwords;

rt::Task<void> ShowEntry(rt::ThreadContext& ctx, std::string* storedPassword) {
    FileUse use(ctx, {DataFile::Passwords});
    co_await use.open();
    vtx::TableHandle& passwords = table(ctx, DataFile::Passwords);
    clearRecord(ctx, DataFile::Passwords);
    textField(ctx, DataFile::Passwords, pw::kUser).set("ann");
    textField(ctx, DataFile::Passwords, pw::kService).set("bank");
    textField(ctx, DataFile::Passwords, pw::kPassword).set("s3cret");
    // As read from the file: padded with blanks to the memo's size, shown without them.
    passwords.buffer().memos[pw::kMoreNotes] = "Added 15/12/2026" + std::string(4984, ' ');
    EXPECT_EQ(passwords.add(), vtx::kOk);
    co_await DisplayAll(ctx);
    EXPECT_EQ(passwords.getByKey(pw::kKeyService), vtx::kOk);
    *storedPassword = textField(ctx, DataFile::Passwords, pw::kPassword).value();
}

class ShowAll : public test::ProgramTest {};

TEST_F(ShowAll, ShowsEveryFieldAndWritesNothing) {
    std::string stored;
    start([&stored](rt::ThreadContext& ctx) { return ShowEntry(ctx, &stored); });
    rt::headless::HeadlessWindow* shown = window("DISPLAYALL$WINDOW");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "Display All Information");
    EXPECT_EQ(shown->shown(field::User), "ann");
    EXPECT_EQ(shown->shown(field::Service), "bank");
    EXPECT_EQ(shown->shown(field::Password), "s3cret");
    EXPECT_EQ(shown->shown(field::MoreNotes), "Added 15/12/2026");
    ASSERT_TRUE(shown->press(field::Ok));

    run();
    EXPECT_EQ(window("DISPLAYALL$WINDOW"), nullptr);
    EXPECT_EQ(stored, "s3cret");
}

// The fields are for reading: none takes typing, and Enter in a notes box presses "&Ok"
// rather than starting a line.
TEST_F(ShowAll, FieldsTakeNoTypingAndEnterInTheNotesPressesOk) {
    std::string stored;
    start([&stored](rt::ThreadContext& ctx) { return ShowEntry(ctx, &stored); });
    rt::headless::HeadlessWindow* shown = window("DISPLAYALL$WINDOW");
    ASSERT_NE(shown, nullptr);
    for (int typedInto : {field::User, field::Service, field::Url, field::Name, field::Password,
                          field::Notes, field::MoreNotes}) {
        EXPECT_FALSE(shown->type(typedInto, "typed over")) << typedInto;
        EXPECT_FALSE(shown->edit(typedInto, "typed over")) << typedInto;
    }
    EXPECT_EQ(shown->shown(field::Password), "s3cret");
    ASSERT_TRUE(shown->pressKey(field::Notes, rt::key::Enter));
    run();
    EXPECT_EQ(window("DISPLAYALL$WINDOW"), nullptr);
    EXPECT_EQ(stored, "s3cret");
}

}  // namespace
}  // namespace app
