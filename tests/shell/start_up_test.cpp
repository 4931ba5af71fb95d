// Start-up: a password file of the previous layout is upgraded before the frame appears, and
// the start that upgraded it, that one alone, says where the previous file is kept; a missing
// one is no error and is not created yet; one that cannot be read ends the program with a
// notice that says which file, what is likely wrong and where to look.
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/base/program_fixture.h"
#include "vtx/driver.h"
#include "vtx/internal_error.h"
#include "vtx/store_registry.h"

namespace app {
namespace {

class StartUpTest : public test::ProgramTest {
public:
    // A password file whose bytes past 700 are gone.
    vtx::ErrorCode makePasswordsCutShort() {
        vtx::TableHandle passwords(dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                                   m_data.path());
        if (const vtx::ErrorCode error = passwords.create(); error != vtx::kOk) return error;
        const std::string path = dataFile("TRAVO_P.VTX");
        if (std::filesystem::file_size(path) <= 700) return vtx::kUnknownErrorPosted;
        std::filesystem::resize_file(path, 700);
        return vtx::kOk;
    }

    // A password file that another copy of the program made with another owner password.
    vtx::ErrorCode makePasswordsOfAnotherOwner() {
        const vtx::Declaration other =
            travoken::passwordsDeclaration({"another owner", test::kOwners.users});
        return vtx::TableHandle(other, m_otherProgram, m_data.path()).create();
    }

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

// Damaged, or enciphered with another owner password: the store cannot tell which, so the
// notice tells both and where the password is set.
TEST_F(StartUpTest, APasswordFileThatCannotBeReadEndsTheProgramSayingWhy) {
    struct Case {
        const char* name;
        vtx::ErrorCode (StartUpTest::*prepare)();
    };
    const Case cases[] = {
        {"cut to 700 bytes", &StartUpTest::makePasswordsCutShort},
        {"made with another owner password", &StartUpTest::makePasswordsOfAnotherOwner},
    };
    const std::string path = dataFile("TRAVO_P.VTX");
    std::vector<int> internalErrors;
    const vtx::InternalErrorHandler previous = vtx::setInternalErrorHandler(
        [&internalErrors](int number) { internalErrors.push_back(number); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        ASSERT_EQ((this->*c.prepare)(), vtx::kOk);
        rt::headless::HeadlessWindowSystem windows;
        rt::Runtime runtime(windows);
        installDataFiles(runtime, test::kOwners, m_data.path());
        runtime.start(StartUp);
        runtime.scheduler().runReady();
        ASSERT_EQ(windows.messagesShown().size(), 1u);
        EXPECT_EQ(windows.messagesShown()[0].caption, "Invalid Data File");
        EXPECT_EQ(windows.messagesShown()[0].text,
                  "The file Passwords (" + path +
                      ") cannot be read.  Error: Invalid Data File (36).  It is damaged, or it "
                      "was made with another owner password than the one set for it in "
                      "TRAVOKEN-DATA.INI next to the program (Passwords in the section "
                      "[OwnerPasswords]) or in the environment variable "
                      "TRAVOKEN_PASSWORDS_OWNER.  \"vtxtool check " +
                      path + "\" tells more.  Press OK to end this application.");
        windows.answerMessage(rt::button::Ok);
        runtime.scheduler().runReady();
        EXPECT_EQ(windows.haltText(), "Invalid Data File!");
        EXPECT_EQ(windows.find("MAIN$APPFRAME"), nullptr);
    }
    vtx::setInternalErrorHandler(previous);
    EXPECT_EQ(internalErrors, std::vector<int>{});
}

}  // namespace
}  // namespace app
