// The password list as a person uses it, through the headless platform: the user picked at
// opening and changed later, new entries of a user renamed or deleted meanwhile, the three tabs,
// the locator, the copy buttons and the window's popup, the clipboard entry, an entry another
// program deleted, and the window's sizes.
#include "browse/password_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/clipboard_entry.h"
#include "base/text_field.h"
#include "data/data_dictionary.h"
#include "runtime/key_codes.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "ui/browse_passwords_window.h"
#include "ui/display_all_window.h"
#include "ui/select_users_window.h"
#include "ui/update_passwords_window.h"
#include "vtx/store_registry.h"

namespace browse::test {
namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;
namespace field = ui::browse_passwords;
namespace picker = ui::select_users;
namespace form = ui::update_passwords;
using app::DataFile;
using rt::EventKind;

struct Entry {
    const char* user;
    const char* service;
    const char* url;
    const char* name;
    const char* password;
    const char* notes = "";
};

// Alice's entries sort differently by service, URL and name; Bob has one of his own.
const Entry kEntries[] = {
    {"Alice", "Bank", "https://c.example", "zed", "b4nk", "branch: Main St"},
    {"Alice", "Chat", "https://a.example", "kim", "ch4t"},
    {"alice", "Mail", "https://d.example", "amy", "m41l"},
    {"Alice", "Web", "https://b.example", "bob", "w3b"},
    {"Bob", "Garden", "https://g.example", "tom", "g4rden"},
};

class PasswordList : public app::test::ProgramTest {
protected:
    // The users, each without a login password unless `protectedUser` names them.
    void seed(const std::vector<std::string>& users, const std::string& protectedUser = "") {
        ASSERT_EQ(m_users.create(), vtx::kOk);
        ASSERT_EQ(m_users.open(), vtx::kOk);
        for (const std::string& user : users) {
            const std::string password = user == protectedUser ? "open sesame" : "Pass Omitted";
            setField(m_users, DataFile::Users, us::kName, user);
            setField(m_users, DataFile::Users, us::kPassword, password);
            setField(m_users, DataFile::Users, us::kConfirmPassword, password);
            ASSERT_EQ(m_users.add(), vtx::kOk);
        }
        ASSERT_EQ(m_entries.create(), vtx::kOk);
        ASSERT_EQ(m_entries.open(), vtx::kOk);
        for (const Entry& entry : kEntries) {
            setField(m_entries, DataFile::Passwords, pw::kUser, entry.user);
            setField(m_entries, DataFile::Passwords, pw::kService, entry.service);
            setField(m_entries, DataFile::Passwords, pw::kUrl, entry.url);
            setField(m_entries, DataFile::Passwords, pw::kName, entry.name);
            setField(m_entries, DataFile::Passwords, pw::kPassword, entry.password);
            m_entries.buffer().memos.at(pw::kNotes) = entry.notes;
            ASSERT_EQ(m_entries.add(), vtx::kOk);
        }
    }

    // Opens the list; with several users the picker shows and `user` (its line) is chosen.
    void open(int userLine = 0) {
        start(BrowsePasswords);
        if (userLine != 0) choose(userLine);
        ASSERT_NE(win(), nullptr);
        win()->list(field::List).setVisibleRows(3);
        ASSERT_TRUE(win()->resize(383, 191));
        run();
    }
    void choose(int userLine) {
        rt::headless::HeadlessWindow* users = window("SELECTUSERS$QUICKWINDOW");
        ASSERT_NE(users, nullptr);
        ASSERT_TRUE(users->highlight(picker::List, userLine));
        ASSERT_TRUE(users->press(picker::Select));
        run();
    }

    rt::headless::HeadlessWindow* win() const { return window("BROWSEPASSWORDS$QUICKWINDOW"); }
    rt::headless::HeadlessWindow* formWindow() const {
        return window("UPDATEPASSWORDS$QUICKWINDOW");
    }

    // Insert through the password form: the fields typed, then OK.
    void insert(const std::string& service, const std::string& name) {
        press(field::Insert);
        rt::headless::HeadlessWindow* entry = formWindow();
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->type(form::Service, service));
        ASSERT_TRUE(entry->type(form::Name, name));
        ASSERT_TRUE(entry->type(form::Password, "pw"));
        ASSERT_TRUE(entry->type(form::ConfirmPassword, "pw"));
        ASSERT_TRUE(entry->press(form::Ok));
        run();
    }
    // The user and service of every entry in the file, in service order.
    std::string entriesOnDisk() {
        std::string found;
        EXPECT_EQ(m_entries.startOfKey(pw::kKeyService), vtx::kOk);
        while (m_entries.next() == vtx::kOk) {
            const auto text = [&](int number) {
                return app::TextField(m_entries.buffer(),
                                      dataFiles().declaration(DataFile::Passwords), number)
                    .value();
            };
            found += (found.empty() ? "" : ",") + text(pw::kUser) + "/" + text(pw::kService);
        }
        return found;
    }

    // One column of the rows shown, joined by commas; `*` marks the highlighted row.
    std::string page(int column = 0) const {
        const auto& list = win()->list(field::List);
        std::string shown;
        for (int line = 1; line <= list.rowCount(); ++line) {
            shown += shown.empty() ? "" : ",";
            if (line == list.selectedLine()) shown += "*";
            shown += list.rows().at(line - 1).at(column);
        }
        return shown;
    }

    void press(int button) {
        ASSERT_TRUE(win()->press(button));
        run();
    }
    void chooseTab(int tab) {
        ASSERT_TRUE(win()->chooseTab(field::Sheet, tab));
        run();
    }
    void highlight(int line) {
        ASSERT_TRUE(win()->highlight(field::List, line));
        run();
    }
    void typeInList(char c) {
        ASSERT_TRUE(win()->typeCharacter(field::List, c));
        run();
    }
    // Another program deletes Alice's Chat entry.
    void deleteChatElsewhere() {
        setField(m_entries, DataFile::Passwords, pw::kUser, "Alice");
        setField(m_entries, DataFile::Passwords, pw::kService, "Chat");
        setField(m_entries, DataFile::Passwords, pw::kName, "kim");
        ASSERT_EQ(m_entries.getByKey(pw::kKeyService), vtx::kOk);
        ASSERT_EQ(m_entries.removeRow(), vtx::kOk);
    }

    // A second passes: the window's timer makes the loop pass once.
    void tick() {
        m_windows.advance(100);
        run();
    }

    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_users{dataFiles().declaration(DataFile::Users), m_otherProgram,
                             m_data.path()};
    vtx::TableHandle m_entries{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                               m_data.path()};
};

// No files yet: the picker adds the default user and takes it without a login; the list is
// empty, with nothing to change or delete.
TEST_F(PasswordList, EmptyFilesOpenAnEmptyListForTheDefaultUser) {
    start(BrowsePasswords);
    ASSERT_NE(win(), nullptr);
    EXPECT_EQ(window("SELECTUSERS$QUICKWINDOW"), nullptr);
    EXPECT_EQ(window("CONFIRMPASSWORD$WINDOW"), nullptr);
    EXPECT_EQ(win()->list(field::List).rowCount(), 0);
    EXPECT_TRUE(win()->enabled(field::Insert));
    EXPECT_FALSE(win()->enabled(field::Change));
    EXPECT_FALSE(win()->enabled(field::Delete));
    EXPECT_TRUE(m_windows.messagesShown().empty());
}

TEST_F(PasswordList, ACancelledPickerClosesTheListBeforeItShowsAnEntry) {
    seed({"Alice", "Bob"});
    start(BrowsePasswords);
    rt::headless::HeadlessWindow* users = window("SELECTUSERS$QUICKWINDOW");
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(users->press(picker::Cancel));
    run();
    EXPECT_EQ(win(), nullptr);
    EXPECT_EQ(m_runtime.threadCount(), 0u);
}

// An entry inserted through the form belongs to the list's user and is highlighted on the
// top line; one of the same service and name for the same user is refused (another user may
// have it); Delete asks first and removes the highlighted entry.
TEST_F(PasswordList, InsertAndDeleteThroughTheForm) {
    seed({"Alice", "Bob"});
    open(2);
    insert("Aviary", "tom");
    EXPECT_EQ(formWindow(), nullptr);
    EXPECT_EQ(page(), "*Aviary,Garden");

    insert("Garden", "tom");  // Bob's already
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "Duplicate Key Error");
    answer(rt::button::Ok);
    ASSERT_NE(formWindow(), nullptr) << "the form stays open on the duplicate";
    ASSERT_TRUE(formWindow()->press(form::Cancel));
    run();
    EXPECT_EQ(page(), "*Aviary,Garden");

    highlight(2);
    press(field::Delete);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "Confirm Delete");
    EXPECT_TRUE(m_windows.messagesShown().back().text.ends_with("||Service: Garden|Name: tom"))
        << "the box names the entry that goes";
    answer(rt::button::Ok);
    EXPECT_EQ(page(), "*Aviary");
    EXPECT_EQ(entriesOnDisk(), "Alice/Bank,Alice/Chat,alice/Mail,Alice/Web,Bob/Aviary");
}

// Another program renames the list's user (and the user's entries) while the list is open:
// a new entry goes under the new name, never under a name no user has. A pick cancelled
// with another user highlighted changes nothing of this.
TEST_F(PasswordList, ANewEntryOfAUserRenamedMeanwhileGoesUnderTheNewName) {
    seed({"Alice", "Bob"});
    open(2);
    press(field::DifferentUser);
    rt::headless::HeadlessWindow* users = window("SELECTUSERS$QUICKWINDOW");
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(users->highlight(picker::List, 1));
    ASSERT_TRUE(users->press(picker::Cancel));
    run();

    setField(m_users, DataFile::Users, us::kName, "Bob");
    ASSERT_EQ(m_users.getByKey(us::kKeyName), vtx::kOk);
    setField(m_users, DataFile::Users, us::kName, "Robert");
    ASSERT_EQ(m_users.put(), vtx::kOk);
    setField(m_entries, DataFile::Passwords, pw::kUser, "Bob");
    setField(m_entries, DataFile::Passwords, pw::kService, "Garden");
    setField(m_entries, DataFile::Passwords, pw::kName, "tom");
    ASSERT_EQ(m_entries.getByKey(pw::kKeyService), vtx::kOk);
    setField(m_entries, DataFile::Passwords, pw::kUser, "Robert");
    ASSERT_EQ(m_entries.put(), vtx::kOk);

    insert("Aviary", "tom");
    EXPECT_TRUE(m_windows.messagesShown().empty());
    EXPECT_EQ(entriesOnDisk(),
              "Alice/Bank,Alice/Chat,alice/Mail,Alice/Web,Robert/Aviary,Robert/Garden");
    EXPECT_EQ(page(), "*Aviary,Garden") << "the list follows its user's new name";
}

// Another program deletes the list's user while an entry is being added: the user is told,
// nothing is written, and the form stays open with what was typed.
TEST_F(PasswordList, NoEntryIsAddedForAUserDeletedMeanwhile) {
    seed({"Alice", "Bob", "Carol"});
    open(3);
    press(field::Insert);
    rt::headless::HeadlessWindow* entry = formWindow();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->type(form::Service, "Aviary"));
    ASSERT_TRUE(entry->type(form::Name, "tom"));
    run();

    setField(m_users, DataFile::Users, us::kName, "Carol");
    ASSERT_EQ(m_users.getByKey(us::kKeyName), vtx::kOk);
    ASSERT_EQ(m_users.removeRow(), vtx::kOk);
    ASSERT_TRUE(entry->press(form::Ok));
    run();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    const rt::MessageBox& box = m_windows.messagesShown().back();
    EXPECT_EQ(box.caption, "User Not Found");
    EXPECT_EQ(box.text,
              "The user Carol no longer exists: it has been deleted in another window or by "
              "another copy of the program. The entry has not been saved.");
    answer(rt::button::Ok);
    ASSERT_EQ(formWindow(), entry);
    EXPECT_EQ(entry->contents(form::Service), "Aviary");
    EXPECT_EQ(entriesOnDisk(), "Alice/Bank,Alice/Chat,alice/Mail,Alice/Web,Bob/Garden");
}

// Each tab shows the user's entries in its order and keeps the highlighted entry.
TEST_F(PasswordList, EachTabReordersAndKeepsTheHighlight) {
    seed({"Alice", "Bob"});
    open(1);
    EXPECT_EQ(page(), "*Bank,Chat,Mail");
    highlight(2);
    chooseTab(field::UrlTab);
    EXPECT_EQ(page(1), "*https://a.example,https://b.example,https://c.example");
    EXPECT_EQ(page(0), "*Chat,Web,Bank");
    chooseTab(field::NameTab);
    EXPECT_EQ(page(2), "bob,*kim,zed") << "too few entries follow it for the top line";
    chooseTab(field::ServiceTab);
    EXPECT_EQ(page(), "*Chat,Mail,Web");
}

// The locator jumps to the first entry at or after the letter typed, in the tab's field,
// whatever its case; a space does nothing.
TEST_F(PasswordList, TheLocatorFollowsTheTabsField) {
    seed({"Alice", "Bob"});
    open(1);
    typeInList('m');
    EXPECT_EQ(page(), "Chat,*Mail,Web");
    typeInList(' ');
    EXPECT_EQ(page(), "Chat,*Mail,Web");
    chooseTab(field::NameTab);
    typeInList('Z');
    EXPECT_EQ(page(2), "bob,kim,*zed");
}

// Another user's list through the picker; a cancelled pick keeps the list's user. The URL
// tab holds its user until the Service tab is chosen again.
TEST_F(PasswordList, ADifferentUsersListThroughThePicker) {
    seed({"Alice", "Bob"});
    open(1);
    press(field::DifferentUser);
    choose(2);
    EXPECT_EQ(page(), "*Garden");

    press(field::DifferentUser);
    ASSERT_TRUE(window("SELECTUSERS$QUICKWINDOW")->press(picker::Cancel));
    run();
    EXPECT_EQ(page(), "*Garden");

    chooseTab(field::UrlTab);
    press(field::DifferentUser);
    choose(1);
    EXPECT_EQ(page(0), "*Garden") << "the URL tab keeps Bob";
    // Reading past the end of Bob's entries leaves the user just chosen alone.
    ASSERT_TRUE(win()->send({EventKind::PageDown, field::List}));
    run();
    EXPECT_EQ(page(0), "*Garden");
    chooseTab(field::ServiceTab);
    EXPECT_EQ(page(), "*Bank,Chat,Mail");
}

// Each copy button puts the highlighted entry's field on the clipboard, without trailing
// blanks; the password goes as a secret, which the clipboard entry shows as bullets. A blank
// field empties the clipboard.
TEST_F(PasswordList, CopyButtonsPutTheHighlightedEntrysFieldOnTheClipboard) {
    struct Case {
        int button;
        const char* copied;
        bool secret = false;
    };
    const Case cases[] = {
        {field::CopyService, "Bank"},
        {field::CopyUrl, "https://c.example"},
        {field::CopyName, "zed"},
        {field::CopyPassword, "b4nk", true},
        {field::CopyNotes, "branch: Main St"},
        {field::CopyMoreNotes, ""},
    };
    seed({"Alice", "Bob"});
    open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        m_windows.setClipboardText("before");
        press(c.button);
        EXPECT_EQ(m_windows.clipboardText(), c.copied);
        EXPECT_EQ(m_windows.clipboardHoldsSecret(), c.secret);
        const std::string shown = c.secret ? std::string(app::kSecretShown) : c.copied;
        EXPECT_EQ(win()->contents(field::Clipboard), shown);
    }
}

// The highlighted entry has gone when Copy Password reads it again: the user is told, the
// page shows the file as it is, and no other entry's password reaches the clipboard.
TEST_F(PasswordList, CopyPasswordOfAnEntryAnotherProgramDeletedCopiesNothing) {
    seed({"Alice", "Bob"});
    open(1);
    highlight(2);
    deleteChatElsewhere();
    m_windows.setClipboardText("before");
    press(field::CopyPassword);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "Record Retrieval Error");
    answer(rt::button::Ok);
    EXPECT_EQ(m_windows.clipboardText(), "before");
    EXPECT_EQ(page(), "Bank,*Mail,Web");
}

// Another copy of the program deletes the highlighted entry while this list is in the
// background. The click that brings the list back presses a button as the page refreshes: it
// must not act on the entry that took the deleted one's place, which the user never saw
// highlighted. Once told, the user acts on what the list now shows.
TEST_F(PasswordList, AClickThatBringsTheListBackNeverActsOnAnEntryTheUserDidNotSee) {
    seed({"Alice", "Bob"});
    open(1);
    for (const int button : {field::CopyPassword, field::Delete, field::Change}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(win()->send({EventKind::ScrollTop, field::List}));
        run();
        highlight(2);
        ASSERT_EQ(page(), "Bank,*Chat,Mail");
        deleteChatElsewhere();
        m_windows.setClipboardText("before");
        ASSERT_TRUE(win()->send({EventKind::GainFocus}));
        ASSERT_TRUE(win()->press(button));
        run();
        ASSERT_EQ(m_windows.openMessages(), 1u);
        EXPECT_EQ(m_windows.messagesShown().back().caption, "Record Retrieval Error");
        answer(rt::button::Ok);
        EXPECT_EQ(m_windows.clipboardText(), "before");
        EXPECT_EQ(formWindow(), nullptr);
        EXPECT_EQ(page(), "Bank,*Mail,Web");
        EXPECT_EQ(entriesOnDisk(), "Alice/Bank,alice/Mail,Alice/Web,Bob/Garden");

        press(field::CopyPassword);
        EXPECT_EQ(m_windows.clipboardText(), "m41l") << "the entry now highlighted";

        // Chat again, for the next button.
        setField(m_entries, DataFile::Passwords, pw::kUser, "Alice");
        setField(m_entries, DataFile::Passwords, pw::kService, "Chat");
        setField(m_entries, DataFile::Passwords, pw::kName, "kim");
        ASSERT_EQ(m_entries.add(), vtx::kOk);
        ASSERT_TRUE(win()->send({EventKind::GainFocus}));
        run();
    }
}

// The window's popup (a right click outside the list) presses the buttons and filters the
// clipboard.
TEST_F(PasswordList, TheWindowsPopupCopiesAndFilters) {
    seed({"Alice", "Bob"});
    open(1);
    m_windows.choosePopup(5);  // Copy Password
    ASSERT_TRUE(win()->clickMouse(field::CopyGroup, rt::key::MouseRight));
    run();
    EXPECT_EQ(m_windows.clipboardText(), "b4nk");
    ASSERT_EQ(m_windows.popupsShown().size(), 1u);
    EXPECT_EQ(m_windows.popupsShown().back().itemCount(), 11);

    m_windows.setClipboardText("\tuser  name\r\n");
    m_windows.choosePopup(10);  // Filter Clipboard
    ASSERT_TRUE(win()->clickMouse(field::CopyGroup, rt::key::MouseRight));
    run();
    EXPECT_EQ(m_windows.clipboardText(), "user name");
    EXPECT_EQ(win()->contents(field::Clipboard), "user name");

    m_windows.choosePopup(11);  // Display All
    ASSERT_TRUE(win()->clickMouse(field::CopyGroup, rt::key::MouseRight));
    run();
    rt::headless::HeadlessWindow* all = window("DISPLAYALL$WINDOW");
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(win()->blocked()) << "the show-all window is modal to the list";
}

// A right click on the list highlights the row under the mouse and shows the row popup.
TEST_F(PasswordList, ARightClickOnTheListShowsTheRowPopupForThatRow) {
    seed({"Alice", "Bob"});
    open(1);
    m_windows.choosePopup(0);
    ASSERT_TRUE(win()->clickMouse(field::List, rt::key::MouseRight, 3));
    run();
    ASSERT_EQ(m_windows.popupsShown().size(), 1u);
    EXPECT_EQ(m_windows.popupsShown().back().itemCount(), 3);
    EXPECT_EQ(page(), "Bank,Chat,*Mail");
}

// The entry follows the clipboard once a second, but not while the user types into it;
// accepting it puts the typed text on the clipboard.
TEST_F(PasswordList, TheClipboardEntryFollowsTheClipboard) {
    m_windows.setClipboardText(std::string(100, 'x'));
    open();
    EXPECT_EQ(win()->contents(field::Clipboard), std::string(90, 'x'));
    m_windows.setClipboardText("copied elsewhere");
    tick();
    EXPECT_EQ(win()->contents(field::Clipboard), "copied elsewhere");

    ASSERT_TRUE(win()->edit(field::Clipboard, "typed"));
    m_windows.setClipboardText("copied again");
    tick();
    EXPECT_EQ(win()->contents(field::Clipboard), "typed");
    ASSERT_TRUE(win()->type(field::Clipboard, "typed here"));
    run();
    EXPECT_EQ(m_windows.clipboardText(), "typed here");
}

// Alice keeps her list behind a login password, Bob has entries and no password, Carol has
// neither. Whatever Carol does in her empty list, and whatever Bob does in his, no entry of
// another user reaches their page on any tab, the clipboard, a form or the disk.
TEST_F(PasswordList, NoActionBringsAnotherUsersEntriesIntoAList) {
    struct Case {
        const char* action;
        int userLine;  // 2 Bob, 3 Carol
        std::function<void()> act;
    };
    const auto popup = [this](int item) {
        return [this, item] {
            m_windows.choosePopup(item);
            ASSERT_TRUE(win()->clickMouse(field::CopyGroup, rt::key::MouseRight));
            run();
        };
    };
    const Case cases[] = {
        {"every copy button", 3,
         [this] {
             for (const int button : {field::CopyName, field::CopyPassword, field::CopyUrl,
                                      field::CopyNotes, field::CopyMoreNotes, field::CopyService}) {
                 press(button);
                 EXPECT_EQ(m_windows.clipboardText(), "") << "copy button " << button;
             }
         }},
        {"popup Copy Password", 3, popup(5)},
        {"popup Display All", 3, popup(11)},
        {"popup Change", 3, popup(2)},
        {"popup Delete", 3, popup(3)},
        {"row popup Change", 3,
         [this] {
             m_windows.choosePopup(2);
             ASSERT_TRUE(win()->clickMouse(field::List, rt::key::MouseRight));
             run();
         }},
        {"URL tab, then Name tab", 3,
         [this] {
             chooseTab(field::UrlTab);
             chooseTab(field::NameTab);
         }},
        {"a scroll past the start, then the URL tab", 2,
         [this] {
             ASSERT_TRUE(win()->send({EventKind::ScrollUp, field::List}));
             run();
             ASSERT_TRUE(win()->send({EventKind::ScrollBottom, field::List}));
             run();
             ASSERT_TRUE(win()->send({EventKind::PageDown, field::List}));
             run();
         }},
        {"Alice typed into Display All's read-only User field, then the URL tab", 2,
         [this] {
             m_windows.choosePopup(11);
             ASSERT_TRUE(win()->clickMouse(field::CopyGroup, rt::key::MouseRight));
             run();
             rt::headless::HeadlessWindow* all = window("DISPLAYALL$WINDOW");
             ASSERT_NE(all, nullptr);
             EXPECT_FALSE(all->edit(ui::display_all::User, "Alice"));
             ASSERT_TRUE(all->press(ui::display_all::Ok));
             run();
         }},
    };
    seed({"Alice", "Bob", "Carol"}, "Alice");
    const std::string onDisk = entriesOnDisk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        open(c.userLine);
        const std::string own = c.userLine == 2 ? "Garden" : "";
        m_windows.setClipboardText("before");
        c.act();
        EXPECT_EQ(formWindow(), nullptr);
        EXPECT_EQ(window("DISPLAYALL$WINDOW"), nullptr);
        for (const int tab : {field::UrlTab, field::NameTab, field::ServiceTab}) {
            chooseTab(tab);
            EXPECT_EQ(page(), own.empty() ? "" : "*" + own) << "tab " << tab;
            press(field::CopyPassword);
            EXPECT_EQ(m_windows.clipboardText(), own.empty() ? "" : "g4rden") << "tab " << tab;
        }
        EXPECT_EQ(window("CONFIRMPASSWORD$WINDOW"), nullptr);
        EXPECT_EQ(entriesOnDisk(), onDisk);
        press(field::Close);
        ASSERT_EQ(win(), nullptr);
    }
}

// The window keeps 200 by 100 dialog units at least; the list and the sheet follow its size.
TEST_F(PasswordList, TheListAndTheSheetFollowTheWindowsSize) {
    open();
    const rt::Rect insert = win()->geometry(field::Insert);
    ASSERT_TRUE(win()->resize(150, 60));
    run();
    const rt::Rect frame = win()->geometry(0);
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 100);
    EXPECT_EQ(win()->geometry(field::List).width, 150);
    EXPECT_EQ(win()->geometry(field::List).height, 13);
    EXPECT_EQ(win()->geometry(field::Sheet).width, 191);
    EXPECT_EQ(win()->geometry(field::Sheet).height, 39);
    EXPECT_FALSE(win()->hidden(field::List));
    EXPECT_EQ(win()->geometry(field::Insert), insert) << "buttons keep their places";
}

}  // namespace
}  // namespace browse::test
