// The password form on the form engine: an insert stamped with the list's user and the time it
// was added, the password typed twice, the required entries and the unique keys of one user;
// the paste and copy buttons and the clipboard entry, which OK must never write; a change and
// a delete written to the file.
#include "forms/update_passwords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/clipboard_entry.h"
#include "base/file_use.h"
#include "base/text_field.h"
#include "runtime/clock.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "text/ascii.h"
#include "ui/update_passwords_window.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace forms {
namespace {

using namespace std::chrono;
namespace field = ui::update_passwords;
namespace pw = travoken::passwords;
namespace us = travoken::users;
using app::DataFile;

struct Call {
    int response = 0;
};

// Calls the form as the password list does: the files open, the list's user read into the
// Users buffer, and for a change or a delete the user's entry of the service and login name
// read into the buffer.
rt::Task<void> CallPasswordForm(rt::ThreadContext& ctx, int request, std::string user,
                                std::string service, std::string name, Call* call) {
    app::FileUse use(ctx, {DataFile::Passwords, DataFile::Users});
    co_await use.open();
    app::textField(ctx, DataFile::Users, us::kName).set(user);
    EXPECT_EQ(app::table(ctx, DataFile::Users).getByKey(us::kKeyName), vtx::kOk);
    app::clearRecord(ctx, DataFile::Passwords);
    if (!service.empty()) {
        app::textField(ctx, DataFile::Passwords, pw::kUser).set(user);
        app::textField(ctx, DataFile::Passwords, pw::kService).set(service);
        app::textField(ctx, DataFile::Passwords, pw::kName).set(name);
        EXPECT_EQ(app::table(ctx, DataFile::Passwords).getByKey(pw::kKeyService), vtx::kOk);
    }
    ctx.program().callRequest = request;
    co_await UpdatePasswords(ctx);
    call->response = ctx.program().callResponse;
}

// An entry as stored: its user, service, login name, password and second notes.
struct Entry {
    std::string user, service, name, password, moreNotes;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.user << "/" << e.service << "/" << e.name << "/" << e.password << "/" << e.moreNotes;
}

rt::LocalTime at(year_month_day date, minutes time) {
    return local_days{date} + time;
}

class UpdatePasswordsForm : public app::test::ProgramTest {
protected:
    void SetUp() override {
        m_runtime.setClock(std::make_unique<rt::FixedClock>(at(2026y / December / 5d, 21h + 5min)));
        ASSERT_EQ(m_passwords.create(), vtx::kOk);
        ASSERT_EQ(m_passwords.open(), vtx::kOk);
        ASSERT_EQ(m_users.create(), vtx::kOk);
        ASSERT_EQ(m_users.open(), vtx::kOk);
        for (const char* user : {"ann", "bob"}) {
            setField(m_users, DataFile::Users, us::kName, user);
            ASSERT_EQ(m_users.add(), vtx::kOk);
        }
    }

    void addEntry(const std::string& user, const std::string& service, const std::string& name,
                  const std::string& password) {
        m_passwords.buffer().image.assign(m_passwords.buffer().image.size(), ' ');
        set(pw::kUser, user);
        set(pw::kService, service);
        set(pw::kName, name);
        set(pw::kPassword, password);
        set(pw::kConfirmPassword, password);
        ASSERT_EQ(m_passwords.add(), vtx::kOk);
    }

    // Every entry in service order, as another program reads them.
    std::vector<Entry> entries() {
        std::vector<Entry> found;
        EXPECT_EQ(m_passwords.startOfKey(pw::kKeyService), vtx::kOk);
        while (m_passwords.next() == vtx::kOk)
            found.push_back(
                {get(pw::kUser), get(pw::kService), get(pw::kName), get(pw::kPassword),
                 std::string(txt::trimmedRight(m_passwords.buffer().memos.at(pw::kMoreNotes)))});
        return found;
    }

    const Call& callForm(int request, std::string user, std::string service = {},
                         std::string name = {}) {
        Call* call = &m_calls.emplace_back();
        start([&](rt::ThreadContext& ctx) {
            return CallPasswordForm(ctx, request, user, service, name, call);
        });
        return *call;
    }

    rt::headless::HeadlessWindow* form() const { return window("UPDATEPASSWORDS$QUICKWINDOW"); }

    void fill(const std::string& service, const std::string& name, const std::string& password,
              const std::string& confirm) {
        ASSERT_NE(form(), nullptr);
        form()->type(field::Service, service);
        form()->type(field::Name, name);
        form()->type(field::Password, password);
        form()->type(field::ConfirmPassword, confirm);
        run();
    }

    void press(int button) {
        ASSERT_NE(form(), nullptr);
        ASSERT_TRUE(form()->press(button));
        run();
    }

    std::vector<std::string> boxes() const {
        std::vector<std::string> shown;
        for (const rt::MessageBox& box : m_windows.messagesShown())
            shown.push_back(box.caption + ": " + box.text);
        return shown;
    }

    void set(int number, const std::string& value) { text(number).set(value); }
    std::string get(int number) { return text(number).value(); }
    app::TextField text(int number) {
        return app::TextField(m_passwords.buffer(), dataFiles().declaration(DataFile::Passwords),
                              number);
    }

    std::deque<Call> m_calls;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_passwords{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                                 m_data.path()};
    vtx::TableHandle m_users{dataFiles().declaration(DataFile::Users), m_otherProgram,
                             m_data.path()};
};

const std::string kNote = "Added December 5, 2026  9:05 PM";

TEST_F(UpdatePasswordsForm, AnInsertBelongsToTheListsUserAndNotesWhenItWasAdded) {
    const Call& call = callForm(rt::CallInsert, "ann");
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), "Add Password Information");
    EXPECT_EQ(form()->contents(field::MoreNotes), kNote) << "primed before the window opened";
    EXPECT_EQ(form()->focus(), field::Service);

    fill("mail", "ann@example.org", "Secret", "Secret");
    press(field::Ok);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(call.response, rt::CallCompleted);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", "mail", "ann@example.org", "Secret", kNote}}));

    // The note is the user's to edit.
    callForm(rt::CallInsert, "ann");
    fill("bank", "ann", "pin", "pin");
    form()->type(field::MoreNotes, "opened in 2019");
    press(field::Ok);
    EXPECT_EQ(entries().front().moreNotes, "opened in 2019");
}

// The form regains the focus, or is resized, while the user types into a field: the refresh
// shows what was typed, which OK then saves.
TEST_F(UpdatePasswordsForm, ARefreshKeepsWhatIsBeingTyped) {
    callForm(rt::CallInsert, "ann");
    fill("", "ann", "pw", "pw");
    for (const rt::EventKind refresh : {rt::EventKind::GainFocus, rt::EventKind::Sized}) {
        ASSERT_TRUE(form()->edit(field::Service, "Ba"));
        ASSERT_TRUE(form()->send({refresh}));
        run();
        EXPECT_EQ(form()->contents(field::Service), "Ba");
    }
    ASSERT_TRUE(form()->edit(field::Service, "Bank"));
    press(field::Ok);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", "Bank", "ann", "pw", kNote}}));
}

TEST_F(UpdatePasswordsForm, TheNoteTellsTheDateAndTheTimeWithoutPadding) {
    struct Case {
        rt::LocalTime now;
        std::string note;
    };
    const Case cases[] = {
        {at(2027y / January / 31d, 0h + 0min), "Added January 31, 2027  12:00 AM"},
        {at(2026y / May / 1d, 9h + 30min), "Added May 1, 2026  9:30 AM"},
        {at(2026y / October / 12d, 23h + 59min), "Added October 12, 2026  11:59 PM"},
    };
    for (const Case& c : cases) {
        m_runtime.setClock(std::make_unique<rt::FixedClock>(c.now));
        callForm(rt::CallInsert, "ann");
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->contents(field::MoreNotes), c.note);
        press(field::Cancel);
        EXPECT_EQ(form(), nullptr);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(UpdatePasswordsForm, PasswordsThatDifferAreRefusedWithOneBox) {
    const Call& call = callForm(rt::CallInsert, "ann");
    fill("mail", "ann", "Secret", "secret");

    // Moving onto OK is not pressing it.
    ASSERT_TRUE(form()->click(field::Ok));
    run();
    EXPECT_EQ(m_windows.openMessages(), 0u);

    m_windows.setClipboardText("copied elsewhere");
    press(field::Ok);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Ok);
    EXPECT_EQ(m_windows.openMessages(), 0u);
    EXPECT_EQ(form()->contents(field::Clipboard), "copied elsewhere") << "shown as OK was pressed";
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Cannot Save Changes: Passwords do not match."}));
    EXPECT_EQ(m_windows.messagesShown().back().icon, rt::MessageIcon::None);
    EXPECT_EQ(m_windows.messagesShown().back().offeredButtons(), rt::button::Ok);
    EXPECT_EQ(form()->focus(), field::Ok);
    EXPECT_TRUE(entries().empty());

    // Trailing blanks do not count.
    form()->type(field::ConfirmPassword, "Secret  ");
    press(field::Ok);
    EXPECT_EQ(m_windows.messagesShown().size(), 1u);
    EXPECT_EQ(call.response, rt::CallCompleted);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(UpdatePasswordsForm, ABlankRequiredEntryTakesTheFocusWithoutAMessage) {
    struct Case {
        std::string service, name;
        int focus;
    };
    for (const Case& c : {Case{"", "ann", field::Service}, Case{"mail", "", field::Name}}) {
        callForm(rt::CallInsert, "ann");
        fill(c.service, c.name, "pw", "pw");
        press(field::Ok);
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->focus(), c.focus);
        EXPECT_TRUE(m_windows.messagesShown().empty());
        press(field::Cancel);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(UpdatePasswordsForm, ADuplicateOfTheSameUserIsNamedAndTheFormStaysOnTheService) {
    addEntry("ann", "mail", "ann@example.org", "x");

    // The same service and login name, in other letter case.
    const Call& call = callForm(rt::CallInsert, "ann");
    fill("MAIL", "Ann@Example.org", "pw", "pw");
    form()->click(field::Password);  // away from the Service entry
    press(field::Ok);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Ok);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Duplicate Key Error: Adding this record creates a duplicate entry for "
                           "the key:Service"}));
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->focus(), field::Service);
    EXPECT_EQ(entries().size(), 1u);

    // Another login name for the service makes it another entry.
    form()->type(field::Name, "ann.work");
    press(field::Ok);
    EXPECT_EQ(call.response, rt::CallCompleted);

    // Another user may keep the same service and login name.
    const Call& other = callForm(rt::CallInsert, "bob");
    fill("mail", "ann@example.org", "pw", "pw");
    press(field::Ok);
    EXPECT_EQ(other.response, rt::CallCompleted);
    EXPECT_EQ(entries().size(), 3u);
}

// A paste arrives whole or not at all: 40 characters fill the URL and the notes, and are
// refused with a beep by the 30-character fields, which keep what they held; pasting a
// password leaves its confirmation alone.
TEST_F(UpdatePasswordsForm, PasteTakesTheClipboardWholeOrRefusesItAndLeavesTheConfirmationAlone) {
    const std::string forty(40, 'p');
    const std::string thirty(30, 'q');
    callForm(rt::CallInsert, "ann");
    struct Case {
        int button, entry;
        std::string shown;
    };
    const Case cases[] = {
        {field::PasteService, field::Service, ""}, {field::PasteUrl, field::Url, forty},
        {field::PasteName, field::Name, ""},       {field::PastePassword, field::Password, ""},
        {field::PasteNotes, field::Notes, forty},  {field::PasteMoreNotes, field::MoreNotes, forty},
    };
    m_windows.setClipboardText(forty);
    for (const Case& c : cases) {
        const int beeps = m_windows.beeps();
        press(c.button);
        EXPECT_EQ(form()->contents(c.entry), c.shown) << c.button;
        EXPECT_EQ(m_windows.beeps() - beeps, c.shown.empty() ? 1 : 0) << c.button;
    }

    m_windows.setClipboardText(thirty);
    for (const int button : {field::PasteService, field::PasteName})
        press(button);
    form()->type(field::ConfirmPassword, "typed");
    run();
    press(field::PastePassword);
    EXPECT_EQ(form()->contents(field::Password), thirty);
    EXPECT_EQ(form()->contents(field::ConfirmPassword), "typed");
    press(field::Ok);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Cannot Save Changes: Passwords do not match."}));
    answer(rt::button::Ok);

    // The pasted values are the entry's.
    form()->type(field::ConfirmPassword, thirty);
    press(field::Ok);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", thirty, thirty, thirty, forty}}));
}

// Another program's clipboard text with a character Windows-1252 lacks ("bob" and a Chinese
// character, say) would reach the field altered: each paste button refuses it as typing is
// refused, with a beep, and the field keeps what it held.
TEST_F(UpdatePasswordsForm, PasteRefusesAClipboardTextWithACharacterWindows1252Lacks) {
    callForm(rt::CallInsert, "ann");
    fill("mail", "ann", "Secret", "Secret");
    for (const int button : {field::PasteService, field::PasteUrl, field::PasteName,
                             field::PastePassword, field::PasteNotes, field::PasteMoreNotes}) {
        const int pastedInto = button - 1;
        const std::string held = form()->contents(pastedInto);
        m_windows.putIncompleteClipboardText("bob");
        const int beeps = m_windows.beeps();
        press(button);
        EXPECT_EQ(form()->contents(pastedInto), held) << button;
        EXPECT_EQ(m_windows.beeps() - beeps, 1) << button;
    }
    press(field::Ok);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", "mail", "ann", "Secret", kNote}}));
}

TEST_F(UpdatePasswordsForm, CopyPutsTheFieldOnTheClipboardAndAPasswordAsASecret) {
    callForm(rt::CallInsert, "ann");
    fill("mail", "ann@example.org", "Secret", "Secret");
    form()->type(field::Url, "https://mail.example.org");
    form()->type(field::Notes, "two\r\nlines");
    run();
    struct Case {
        int button;
        std::string copied;
        bool secret;
    };
    const Case cases[] = {
        {field::CopyService, "mail", false},
        {field::CopyUrl, "https://mail.example.org", false},
        {field::CopyName, "ann@example.org", false},
        {field::CopyNotes, "two\r\nlines", false},
        {field::CopyMoreNotes, kNote, false},
        {field::CopyPassword, "Secret", true},
    };
    for (const Case& c : cases) {
        press(c.button);
        EXPECT_EQ(m_windows.clipboardText(), c.copied) << c.button;
        EXPECT_EQ(m_windows.clipboardHoldsSecret(), c.secret) << c.button;
    }

    // The clipboard entry shows bullets for the password, which never reaches ClipboardText.
    EXPECT_EQ(form()->contents(field::Clipboard), app::kSecretShown);
    EXPECT_EQ(m_runtime.program().clipboardText, app::kSecretShown);
    press(field::CopyName);
    EXPECT_EQ(form()->contents(field::Clipboard), "ann@example.org");
}

TEST_F(UpdatePasswordsForm, TheClipboardEntryFollowsTheClipboardAndPutsAnEditOnIt) {
    m_windows.setClipboardText("from elsewhere");
    callForm(rt::CallInsert, "ann");
    EXPECT_EQ(form()->contents(field::Clipboard), "from elsewhere") << "shown on opening";

    ASSERT_TRUE(form()->type(field::Clipboard, "typed here"));
    run();
    EXPECT_EQ(m_windows.clipboardText(), "typed here");
    EXPECT_FALSE(m_windows.clipboardHoldsSecret());

    // The next event shows the clipboard as it now is, cut to 90 characters.
    m_windows.setClipboardText(std::string(100, 'c'));
    ASSERT_TRUE(form()->click(field::Url));
    run();
    EXPECT_EQ(form()->contents(field::Clipboard), std::string(90, 'c'));
}

TEST_F(UpdatePasswordsForm, OkLeavesTheClipboardAsItWas) {
    struct Case {
        std::string clipboard;
        rt::ClipboardContent content;
    };
    const Case cases[] = {
        {std::string(500, 'c'), rt::ClipboardContent::Plain},
        {"", rt::ClipboardContent::Plain},
        {"Secret", rt::ClipboardContent::Secret},
    };
    int saved = 0;
    for (const Case& c : cases) {
        m_windows.setClipboardText(c.clipboard, c.content);
        const Call& call = callForm(rt::CallInsert, "ann");
        fill("service " + std::to_string(saved), "name " + std::to_string(saved), "pw", "pw");
        press(field::Ok);
        ASSERT_EQ(call.response, rt::CallCompleted);
        EXPECT_EQ(m_windows.clipboardText(), c.clipboard);
        EXPECT_EQ(m_windows.clipboardHoldsSecret(), c.content == rt::ClipboardContent::Secret);
        ++saved;
    }
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(UpdatePasswordsForm, AChangeAndADeleteAreWrittenToTheFile) {
    addEntry("ann", "bank", "ann", "old");
    addEntry("ann", "mail", "ann@example.org", "old");

    const Call& changed = callForm(rt::CallChange, "ann", "mail", "ann@example.org");
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), "Change Password Information");
    EXPECT_EQ(form()->contents(field::Name), "ann@example.org");
    EXPECT_EQ(form()->contents(field::MoreNotes), "") << "only an insert is stamped";
    form()->type(field::Password, "new");
    form()->type(field::ConfirmPassword, "new");
    press(field::Ok);
    EXPECT_EQ(changed.response, rt::CallCompleted);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", "bank", "ann", "old", ""},
                                             {"ann", "mail", "ann@example.org", "new", ""}}));

    const Call& kept = callForm(rt::CallDelete, "ann", "bank", "ann");
    EXPECT_EQ(form(), nullptr) << "a delete never shows the form";
    answer(rt::button::Cancel);  // Confirm Delete
    EXPECT_EQ(kept.response, rt::CallCancelled);
    EXPECT_EQ(entries().size(), 2u);

    const Call& deleted = callForm(rt::CallDelete, "ann", "bank", "ann");
    answer(rt::button::Ok);
    EXPECT_EQ(deleted.response, rt::CallCompleted);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"ann", "mail", "ann@example.org", "new", ""}}));
}

}  // namespace
}  // namespace forms
