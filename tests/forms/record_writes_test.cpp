// The password write routines against real files: a delete finds the record again by its
// key position, an update writes over the current record, and a record another program
// changed meanwhile is reported and left as that program wrote it.
#include "forms/record_writes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/file_use.h"
#include "base/text_field.h"
#include "runtime/message_box.h"
#include "tests/base/program_fixture.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace app {
namespace {

namespace pw = travoken::passwords;

enum class Routine { Delete, Update };

// Reads the entry of the service (watching it), waits for a box to be answered as a form
// waits for its OK, changes its password and runs the routine.
rt::Task<void> WriteEntry(rt::ThreadContext& ctx, std::string service, Routine routine,
                          int* result) {
    FileUse use(ctx, {DataFile::Passwords});
    co_await use.open();
    vtx::TableHandle& passwords = table(ctx, DataFile::Passwords);
    clearRecord(ctx, DataFile::Passwords);
    textField(ctx, DataFile::Passwords, pw::kUser).set("ann");
    textField(ctx, DataFile::Passwords, pw::kService).set(service);
    EXPECT_EQ(passwords.watch(), vtx::kOk);
    if (passwords.getByKey(pw::kKeyService) != vtx::kOk) co_return;
    const rt::MessageBox wait;
    co_await ctx.message(wait);
    textField(ctx, DataFile::Passwords, pw::kPassword).set("new password");
    *result =
        routine == Routine::Delete ? co_await DeletePassword(ctx) : co_await UpdatePassword(ctx);
}

class RecordWrites : public test::ProgramTest {
protected:
    void SetUp() override {
        ASSERT_EQ(m_passwords.create(), vtx::kOk);
        ASSERT_EQ(m_passwords.open(), vtx::kOk);
        for (const char* service : {"bank", "mail"}) {
            m_passwords.buffer().image.assign(m_passwords.buffer().image.size(), ' ');
            set(pw::kUser, "ann");
            set(pw::kService, service);
            set(pw::kPassword, "old password");
            ASSERT_EQ(m_passwords.add(), vtx::kOk);
        }
    }

    const int& write(std::string service, Routine routine) {
        int* result = &m_results.emplace_back(-1);
        start([&](rt::ThreadContext& ctx) { return WriteEntry(ctx, service, routine, result); });
        return *result;
    }

    // The stored password of the entry, or "missing".
    std::string stored(const std::string& service) {
        set(pw::kUser, "ann");
        set(pw::kService, service);
        if (m_passwords.getByKey(pw::kKeyService) != vtx::kOk) return "missing";
        return field(pw::kPassword).value();
    }

    void set(int number, const std::string& value) { field(number).set(value); }
    TextField field(int number) {
        return TextField(m_passwords.buffer(), dataFiles().declaration(DataFile::Passwords),
                         number);
    }

    std::deque<int> m_results;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_passwords{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                                 m_data.path()};
};

TEST_F(RecordWrites, DeleteAndUpdateWriteTheEntryInTheBuffer) {
    const int& updated = write("bank", Routine::Update);
    answer(rt::button::Ok);
    EXPECT_EQ(updated, 0);
    EXPECT_EQ(stored("bank"), "new password");

    const int& deleted = write("mail", Routine::Delete);
    answer(rt::button::Ok);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(stored("mail"), "missing");
    EXPECT_EQ(stored("bank"), "new password");
    EXPECT_EQ(m_windows.messagesShown().size(), 2u) << "only the two waiting boxes";
}

TEST_F(RecordWrites, AnEntryAnotherProgramChangedIsNotOverwritten) {
    const int& updated = write("bank", Routine::Update);
    set(pw::kUser, "ann");
    set(pw::kService, "bank");
    ASSERT_EQ(m_passwords.getByKey(pw::kKeyService), vtx::kOk);
    set(pw::kPassword, "theirs");
    ASSERT_EQ(m_passwords.put(), vtx::kOk);

    answer(rt::button::Ok);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    const rt::MessageBox& notice = m_windows.messagesShown().back();
    EXPECT_EQ(notice.caption, "Update Operation Error");
    EXPECT_EQ(notice.text, "This record was changed by another station.");
    answer(rt::button::Ok);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(stored("bank"), "theirs");
}

}  // namespace
}  // namespace app
