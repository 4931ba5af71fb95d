// The frame procedure driven headless: the splash it starts, menu commands, closing, and the
// frame's placement kept in section "Main" of the user's INI file.
#include "shell/main_frame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "base/clipboard_entry.h"
#include "base/data_files.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/ini_file.h"
#include "runtime/message_box.h"
#include "runtime/runtime.h"
#include "runtime/user_ini_path.h"
#include "tests/support/temp_dir.h"
#include "ui/browse_passwords_window.h"
#include "ui/main_frame.h"
#include "ui/update_passwords_window.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace {

using rt::headless::HeadlessWindow;
using rt::headless::HeadlessWindowSystem;

class MainFrame : public testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    int start() {
        const int thread = m_runtime.start(app::Main);
        run();
        return thread;
    }
    void run() { m_runtime.scheduler().runReady(); }
    HeadlessWindow* frame() const { return m_windows.find("MAIN$APPFRAME"); }

    vtx::test::TempDir m_config;
    HeadlessWindowSystem m_windows;
    rt::Runtime m_runtime{m_windows};
};

// With no users yet the picker adds the default user and takes it; with no entries each
// report's progress window closes at once and its thread ends, with no box and no preview.
TEST_F(MainFrame, EachPrintCommandRunsItsReportOnAThreadOfItsOwn) {
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    const int thread = start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->title(), "Travoken");

    for (int command : {ui::main_frame::PrintByService, ui::main_frame::PrintByUrl,
                        ui::main_frame::PrintByName}) {
        ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, command}));
        run();
        EXPECT_EQ(m_runtime.threadCount(), 1u) << command;
        EXPECT_TRUE(m_runtime.running(thread));
    }
    EXPECT_TRUE(m_windows.messagesShown().empty());
    EXPECT_EQ(m_windows.find("REPORTPREVIEW$PREVIEW:WINDOW"), nullptr);
}

// With no users yet, the picker adds the default user and takes it at once: each command
// opens a list of its own.
TEST_F(MainFrame, PasswordsOpensAPasswordListOnAThreadOfItsOwnEachTime) {
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    start();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::Passwords}));
        run();
    }
    int lists = 0;
    for (const HeadlessWindow* window : m_windows.windows())
        lists += window->label() == "BROWSEPASSWORDS$QUICKWINDOW";
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(m_runtime.threadCount(), 3u);
    EXPECT_FALSE(frame()->blocked());
}

TEST_F(MainFrame, UserSetupOpensTheUserListOnAThreadOfItsOwn) {
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    const int frameThread = start();
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::UserSetup}));
    run();
    HeadlessWindow* users = m_windows.find("BROWSEUSERS$QUICKWINDOW");
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(frame()->blocked()) << "the list is no modal child of the frame";
    EXPECT_EQ(m_runtime.threadCount(), 2u);
    ASSERT_TRUE(users->closeBox());
    run();
    EXPECT_EQ(m_windows.find("BROWSEUSERS$QUICKWINDOW"), nullptr);
    EXPECT_TRUE(m_runtime.running(frameThread));
}

TEST_F(MainFrame, TheSplashOpensWithTheFrameAndTheFirstCommandClosesIt) {
    start();
    HeadlessWindow* splash = m_windows.find("SPLASH$WINDOW");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->owner(), nullptr) << "the splash runs on a thread of its own";
    EXPECT_EQ(m_runtime.threadCount(), 2u);

    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::FilterClipboard}));
    run();
    EXPECT_EQ(m_windows.find("SPLASH$WINDOW"), nullptr);
    EXPECT_EQ(m_runtime.threadCount(), 1u);
}

TEST_F(MainFrame, TipsOpensTheTipWindowOnAThreadOfItsOwnEachTime) {
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    start();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::Tips}));
        run();
    }
    int windows = 0;
    for (const HeadlessWindow* window : m_windows.windows())
        windows += window->label() == "ABOUT$WINDOW";
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(m_runtime.threadCount(), 3u);
    EXPECT_FALSE(frame()->blocked());
}

TEST_F(MainFrame, FilterClipboardCleansTheClipboardAndRemembersTheText) {
    start();
    m_windows.setClipboardText("\tuser  name\r\n");
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::FilterClipboard}));
    run();
    EXPECT_EQ(m_windows.openMessages(), 0u);
    EXPECT_EQ(m_windows.clipboardText(), "user name");
    EXPECT_EQ(m_runtime.program().clipboardText, "user name");

    // Only the first 90 characters are remembered.
    m_windows.setClipboardText(std::string(100, 'x'));
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::FilterClipboard}));
    run();
    EXPECT_EQ(m_windows.clipboardText(), std::string(100, 'x'));
    EXPECT_EQ(m_runtime.program().clipboardText, std::string(90, 'x'));

    // A secret (a copied password) stays a secret, and is remembered as bullets only.
    m_windows.setClipboardText(" pass  word\r\n", rt::ClipboardContent::Secret);
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::FilterClipboard}));
    run();
    EXPECT_EQ(m_windows.clipboardText(), " pass word");
    EXPECT_TRUE(m_windows.clipboardHoldsSecret());
    EXPECT_EQ(m_runtime.program().clipboardText, app::kSecretShown);
}

TEST_F(MainFrame, ClosingEndsTheProcedureAndKeepsThePlacementForTheNextStart) {
    const int thread = start();
    frame()->setRect({30, 40, 300, 180});
    frame()->closeBox();
    run();
    EXPECT_FALSE(m_runtime.running(thread));
    EXPECT_EQ(frame(), nullptr);

    rt::IniFile ini(rt::userIniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Main", "XPosit"), "30");
    EXPECT_EQ(ini.value("Main", "Width"), "300");

    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->rect(), (rt::Rect{30, 40, 300, 180}));
}

// Exit with lists open closes them first, each keeping its place, then the frame.
TEST_F(MainFrame, ClosingWithListsOpenClosesThemFirstAndKeepsTheirPlaces) {
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    const int thread = start();
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::UserSetup}));
    ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::Passwords}));
    run();
    HeadlessWindow* users = m_windows.find("BROWSEUSERS$QUICKWINDOW");
    HeadlessWindow* passwords = m_windows.find("BROWSEPASSWORDS$QUICKWINDOW");
    ASSERT_NE(users, nullptr);
    ASSERT_NE(passwords, nullptr);
    users->setRect({11, 12, 200, 120});
    passwords->setRect({21, 22, 390, 200});

    frame()->closeBox();
    run();
    EXPECT_FALSE(m_runtime.running(thread));
    EXPECT_EQ(m_runtime.threadCount(), 0u);
    rt::IniFile ini(rt::userIniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("BrowseUsers", "XPosit"), "11");
    EXPECT_EQ(ini.value("BrowsePasswords", "XPosit"), "21");
    EXPECT_NE(ini.value("Main", "XPosit"), "");
}

// Exit (the frame's close box) with a form open: a form that holds typing, even typing not yet
// taken from the field being typed into, is named and kept unless the user lets it go; the end
// of the session cannot ask and saves nothing half.
TEST_F(MainFrame, ExitAsksBeforeThrowingAwayWhatAFormHolds) {
    struct Case {
        const char* what;
        const char* typed;  // into Service, not yet taken; null: nothing
        bool sessionEnd;
        std::vector<int> answers;  // to the Exit box, in turn
    };
    const Case cases[] = {
        {"an untouched form closes without a word", nullptr, false, {}},
        {"Cancel keeps the form, OK lets it go",
         "Bank",
         false,
         {rt::button::Cancel, rt::button::Ok}},
        {"the end of the session cannot ask", "Bank", true, {}},
    };
    vtx::test::TempDir data;
    app::installDataFiles(m_runtime, {"passwords owner", "users owner"}, data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int thread = start();
        ASSERT_TRUE(frame()->send({rt::EventKind::Accepted, ui::main_frame::Passwords}));
        run();
        HeadlessWindow* list = m_windows.find("BROWSEPASSWORDS$QUICKWINDOW");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->press(ui::browse_passwords::Insert));
        run();
        HeadlessWindow* form = m_windows.find("UPDATEPASSWORDS$QUICKWINDOW");
        ASSERT_NE(form, nullptr);
        if (c.typed) {
            ASSERT_TRUE(form->edit(ui::update_passwords::Service, c.typed));
        }

        for (const int answer : c.answers) {
            frame()->closeBox();
            run();
            ASSERT_EQ(m_windows.openMessages(), 1u);
            const rt::MessageBox& box = m_windows.messagesShown().back();
            EXPECT_EQ(box.caption, "Exit");
            EXPECT_NE(box.text.find("|Add Password Information|"), std::string::npos) << box.text;
            m_windows.answerMessage(answer);
            run();
            if (answer == rt::button::Cancel) {
                EXPECT_TRUE(m_runtime.running(thread));
                EXPECT_EQ(m_windows.find("UPDATEPASSWORDS$QUICKWINDOW"), form) << "kept";
                EXPECT_EQ(form->contents(ui::update_passwords::Service), c.typed);
            }
        }
        if (c.answers.empty()) {
            if (c.sessionEnd)
                m_runtime.closeDown();
            else
                frame()->closeBox();
            run();
            EXPECT_EQ(m_windows.openMessages(), 0u);
        }
        EXPECT_FALSE(m_runtime.running(thread));
        EXPECT_EQ(m_runtime.threadCount(), 0u);

        vtx::StoreRegistry other;
        vtx::TableHandle entries(
            m_runtime.values().find<app::DataFiles>()->declaration(app::DataFile::Passwords), other,
            data.path());
        ASSERT_EQ(entries.open(), vtx::kOk);
        std::uint32_t count = 1;
        EXPECT_EQ(entries.rowCount(count), vtx::kOk);
        EXPECT_EQ(count, 0u) << "nothing saved";
    }
}

TEST_F(MainFrame, EndOfSessionClosesTheFrame) {
    const int thread = start();
    frame()->send({rt::EventKind::CloseDown});
    run();
    EXPECT_FALSE(m_runtime.running(thread));
}

}  // namespace
