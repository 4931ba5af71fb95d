// The browse engine's actions around its page: a highlighted record that another program
// deleted or renamed meanwhile, the row popup, an empty file, and what closing keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/ini_file.h"
#include "runtime/key_codes.h"
#include "runtime/message_box.h"
#include "runtime/popup_menu.h"
#include "runtime/program.h"
#include "runtime/user_ini_path.h"
#include "tests/browse/user_list_fixture.h"
#include "tests/support/child_process.h"

namespace browse::test {
namespace {

using rt::EventKind;

class BrowseActions : public UserListTest {
protected:
    // A right click on the list, then the popup's item `choice`; answers the menu as text.
    std::string rightClick(int choice) {
        m_windows.setKeyCode(rt::key::MouseRight);
        EXPECT_TRUE(win()->send({EventKind::NewSelection, field::List}));
        m_windows.choosePopup(choice);
        run();
        EXPECT_EQ(m_windows.openPopups(), 0u);
        EXPECT_EQ(m_windows.popupsShown().size(), 1u) << "the click is answered once";
        std::string menu;
        for (const rt::PopupMenuItem& item : m_windows.popupsShown().back().items())
            menu += (menu.empty() ? "" : "|") + std::string(item.disabled ? "~" : "") + item.text;
        return menu;
    }
};

// Change and Delete read the highlighted record again: when another program deleted it or
// changed its key, the user is told, the page shows the file as it is and no form is called.
TEST_F(BrowseActions, AnActionOnAVanishedRecordIsSkipped) {
    struct Case {
        const char* name;
        bool renamed;  // else deleted
        int button;
        std::string page;
    };
    const Case cases[] = {
        {"deleted, then Change", false, field::Change, "Anna,Cleo,Dirk,Emma,Finn"},
        {"renamed, then Delete", true, field::Delete, "Anna,Cleo,Dirk,Emma,Finn"},
    };
    seed(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(5);
        highlight(2);
        ASSERT_EQ(highlighted(), "Bert");
        findUser("Bert");
        if (c.renamed) {
            setName("Zora");
            ASSERT_EQ(m_users.put(), vtx::kOk);
        } else {
            ASSERT_EQ(m_users.removeRow(), vtx::kOk);
        }
        press(c.button);
        ASSERT_EQ(m_windows.openMessages(), 1u);
        EXPECT_EQ(m_windows.messagesShown().back().caption, "Record Retrieval Error");
        answer(rt::button::Ok);
        EXPECT_TRUE(m_form.requests.empty()) << "no form for another record";
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(highlighted(), "Cleo");
        if (c.renamed) findUser("Zora");  // the record another program renamed is still there
        press(field::Close);
        ASSERT_EQ(win(), nullptr);
        // Back to the first state for the next case.
        if (c.renamed) {
            findUser("Zora");
            ASSERT_EQ(m_users.removeRow(), vtx::kOk);
        }
        setName("Bert");
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }
}

// Refocusing rebuilds the page: rows another program added or removed show up.
// The same with another copy of the program as a real process: its change waits for no lock
// the list holds, and the list sees it at the next action.
TEST_F(BrowseActions, AnotherProcessesChangeIsSeenBeforeTheAction) {
    struct Case {
        const char* name;
        std::vector<std::string> command;
        std::string page;
    };
    const Case cases[] = {
        {"deleted", {"delete", "Bert"}, "Anna,Cleo,Dirk,Emma,Finn"},
        {"renamed", {"rename", "Bert", "Zora"}, "Anna,Cleo,Dirk,Emma,Finn"},
    };
    seed(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(5);
        highlight(2);
        ASSERT_EQ(highlighted(), "Bert");
        std::vector<std::string> arguments = {m_data.path().string()};
        arguments.insert(arguments.end(), c.command.begin(), c.command.end());
        vtx::test::ChildProcess worker(USERS_WORKER_PATH, arguments, m_data.file("worker.log"),
                                       {"TRAVOKEN_PASSWORDS_OWNER=" + app::test::kOwners.passwords,
                                        "TRAVOKEN_USERS_OWNER=" + app::test::kOwners.users});
        ASSERT_EQ(worker.waitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(30)), 0)
            << worker.log();
        press(field::Change);
        ASSERT_EQ(m_windows.openMessages(), 1u);
        EXPECT_EQ(m_windows.messagesShown().back().caption, "Record Retrieval Error");
        answer(rt::button::Ok);
        EXPECT_TRUE(m_form.requests.empty()) << "no form for another record";
        EXPECT_EQ(page(), c.page);
        press(field::Close);
        ASSERT_EQ(win(), nullptr);
        if (c.command.front() == "rename") {
            findUser("Zora");
            ASSERT_EQ(m_users.removeRow(), vtx::kOk);
        }
        setName("Bert");
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }
}

// A damaged page part-way through the file: the fill that meets it says so and the list
// closes, handing back "cancelled"; nothing is read or shown after the error.
TEST_F(BrowseActions, AReadErrorWhileFillingClosesTheList) {
    ASSERT_EQ(m_users.create(), vtx::kOk);
    ASSERT_EQ(m_users.open(), vtx::kOk);
    for (int i = 0; i < 600; ++i) {
        setName("User " + std::to_string(1000 + i) + std::string(20, 'x'));
        ASSERT_EQ(m_users.add(), vtx::kOk);
    }
    ASSERT_EQ(m_users.close(), vtx::kOk);
    const std::string users = m_data.file("TRAVO_U.VTX");
    {
        std::fstream file(users, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(users) * 7 / 10));
        file << "a damaged page";
    }
    start([this](rt::ThreadContext& ctx) { return RunUserList(ctx, &m_form); });
    for (int page = 0; page < 100 && m_windows.openMessages() == 0 && win(); ++page)
        send(EventKind::PageDown);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().text,
              "Error: (Invalid Data File (36)) attempting to access a record from the Users "
              "file.  Returning to previous window.");
    answer(rt::button::Ok);
    EXPECT_EQ(win(), nullptr);
    EXPECT_EQ(m_windows.messagesShown().size(), 1u) << "one notice, then nothing more";
}

TEST_F(BrowseActions, GainFocusShowsOtherProgramsChanges) {
    seed(13);
    open(5);
    highlight(3);
    findUser("Dirk");
    ASSERT_EQ(m_users.removeRow(), vtx::kOk);
    setName("Cora");
    ASSERT_EQ(m_users.add(), vtx::kOk);
    ASSERT_TRUE(win()->send({EventKind::GainFocus}));
    run();
    EXPECT_EQ(page(), "Cleo,Cora,Emma,Finn,Gina");
    EXPECT_EQ(highlighted(), "Cleo");
}

TEST_F(BrowseActions, RowPopupHandsTheChoiceToItsButton) {
    seed(3);
    open(5);
    EXPECT_EQ(rightClick(3), "&Insert|&Change|&Delete");
    EXPECT_EQ(m_form.requests, std::vector<int>{rt::CallDelete});
}

TEST_F(BrowseActions, AnEmptyFileOffersOnlyInsert) {
    seed(0);
    open(5);
    EXPECT_EQ(page(), "");
    EXPECT_FALSE(win()->enabled(field::Change));
    EXPECT_FALSE(win()->enabled(field::Delete));
    for (const EventKind kind : {EventKind::ScrollDown, EventKind::PageUp, EventKind::ScrollBottom})
        send(kind);
    alertKey('a');
    alertKey(rt::key::Delete);
    EXPECT_EQ(page(), "");
    EXPECT_TRUE(m_form.requests.empty());
    EXPECT_EQ(rightClick(0), "&Insert|~&Change|~&Delete");
}

// Closing saves the list's column format under "?Browse:1" and its placement in the
// procedure's section; the next opening takes the format back.
TEST_F(BrowseActions, CloseKeepsFormatAndPlacement) {
    seed(3);
    open(5);
    const std::string dragged = "120L(2)|M~Name~@s30@";
    ASSERT_TRUE(rows().setFormat(dragged));
    press(field::Close);
    EXPECT_EQ(m_runtime.program().callResponse, rt::CallCancelled);
    rt::IniFile ini(rt::userIniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("BrowseUsers", "?Browse:1"), dragged);
    EXPECT_NE(ini.value("BrowseUsers", "XPosit"), "");
    open(5);
    EXPECT_EQ(rows().format(), dragged);
}

}  // namespace
}  // namespace browse::test
