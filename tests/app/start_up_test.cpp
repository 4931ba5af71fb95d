// Start-up: a password file of the previous layout is upgraded before the frame appears, and
// the start that upgraded it, that one alone, says where the previous file is kept; a missing
// one is no error and is not created yet.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/program_fixture.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace app {
namespace {

class StartUpTest : public test::ProgramTest {
protected:
    vtx::StoreRegistry m_otherProgram;
};

TEST_F(StartUpTest, APreviousLayoutIsUpgradedBeforeTheFrameAppears) {
    {
        vtx::TableHandle old(dataFiles().declaration(DataFile::OldPasswords), m_otherProgram,
                             m_data.path());
        ASSERT_EQ(old.create(), vtx::kOk);
        ASSERT_EQ(old.open(), vtx::kOk);
        old.buffer().image.assign(old.buffer().image.size(), ' ');
        for (const char* user : {"ann", "bob"}) {
            old.buffer().image.replace(0, 3, user);
            ASSERT_EQ(old.add(), vtx::kOk);
        }
    }
    start(StartUp);
    ASSERT_NE(window("UPGRADEFILES$PROGRESSWINDOW"), nullptr);
    EXPECT_EQ(window("MAIN$APPFRAME"), nullptr);
    for (int tick = 0; tick < 100 && m_windows.openMessages() == 0; ++tick) {
        m_windows.advance(1);
        run();
    }
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_NE(m_windows.messagesShown().back().text.find("|" + dataFile("TRAVO_P.BAK") + "|"),
              std::string::npos)
        << m_windows.messagesShown().back().text;
    EXPECT_EQ(window("MAIN$APPFRAME"), nullptr);
    answer(rt::button::Ok);
    ASSERT_NE(window("MAIN$APPFRAME"), nullptr);
    EXPECT_EQ(window("UPGRADEFILES$PROGRESSWINDOW"), nullptr);

    // The next start finds the current layout: no upgrade, and nothing more to tell.
    rt::headless::HeadlessWindowSystem nextWindows;
    rt::Runtime nextStart(nextWindows);
    installDataFiles(nextStart, test::kOwners, m_data.path());
    nextStart.start(StartUp);
    nextStart.scheduler().runReady();
    EXPECT_NE(nextWindows.find("MAIN$APPFRAME"), nullptr);
    EXPECT_TRUE(nextWindows.messagesShown().empty());

    vtx::TableHandle passwords(dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                               m_data.path());
    ASSERT_EQ(passwords.open(), vtx::kOk);
    std::uint32_t rows = 0;
    ASSERT_EQ(passwords.rowCount(rows), vtx::kOk);
    EXPECT_EQ(rows, 2u);
}

TEST_F(StartUpTest, AMissingPasswordFileIsNoErrorAtStart) {
    start(StartUp);
    ASSERT_NE(window("MAIN$APPFRAME"), nullptr);
    EXPECT_TRUE(m_windows.messagesShown().empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_data.path()));
}

}  // namespace
}  // namespace app
