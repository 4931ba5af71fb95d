// Opening the data files for a procedure: missing files made silently, the use counters of each
// thread, a file of the previous layout or one that cannot be read ending the program after its
// notice, and a file another program holds ending only the procedure that asked for it.
#include "base/file_use.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/login_check.h"
#include "browse/password_list.h"
#include "forms/update_passwords.h"
#include "reports/password_list_report.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "shell/about.h"
#include "shell/main_frame.h"
#include "storage/store.h"
#include "tests/base/program_fixture.h"
#include "ui/main_frame.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace app {
namespace {

constexpr std::uint8_t kReadWriteDenyAll = 0x12;

// Uses the files, notes the thread's use counts, waits for a box to be answered, gives the
// files back.
rt::Task<void> UseFiles(rt::ThreadContext& ctx, std::vector<DataFile> files, int* passwordsCount) {
    {
        FileUse use(ctx, std::move(files));
        const bool filesOpen = co_await use.open();
        if (!filesOpen) co_return;
        *passwordsCount = ctx.useCount("Passwords");
        const rt::MessageBox wait;
        co_await ctx.message(wait);
    }
    *passwordsCount = ctx.useCount("Passwords");
}

// Opens one file and notes whether the procedure went on.
rt::Task<void> UseFile(rt::ThreadContext& ctx, DataFile file, bool* wentOn) {
    FileUse use(ctx, {file});
    co_await use.open();
    *wentOn = true;
}

class FileUseTest : public test::ProgramTest {
public:
    // Opens a file as another program would: its own registry.
    vtx::ErrorCode openElsewhere(const vtx::Declaration& declaration, std::uint8_t mode) {
        m_elsewhere.emplace(declaration, m_otherProgram, m_data.path());
        return m_elsewhere->open(mode);
    }

    // A password file of the previous layout.
    vtx::ErrorCode makeOldLayoutFile() {
        vtx::TableHandle old(dataFiles().declaration(DataFile::OldPasswords), m_otherProgram,
                             m_data.path());
        return old.create();
    }

    // A file that another program has open to itself.
    vtx::ErrorCode holdElsewhere(DataFile file) {
        m_elsewhere.reset();
        const vtx::Declaration& declaration = dataFiles().declaration(file);
        vtx::TableHandle created(declaration, m_otherProgram, m_data.path());
        if (const vtx::ErrorCode error = created.create(); error != 0) return error;
        return openElsewhere(declaration, kReadWriteDenyAll);
    }

    // A users file that another copy of the program made with another owner password.
    vtx::ErrorCode makeUsersOfAnotherOwner() {
        const vtx::Declaration other =
            travoken::usersDeclaration({test::kOwners.passwords, "another owner"});
        return vtx::TableHandle(other, m_otherProgram, m_data.path()).create();
    }

    // A tips file cut short inside its pages.
    vtx::ErrorCode makeTipsCutShort() {
        vtx::TableHandle tips(dataFiles().declaration(DataFile::Tips), m_otherProgram,
                              m_data.path());
        if (const vtx::ErrorCode error = tips.create(); error != 0) return error;
        std::filesystem::resize_file(dataFile("TRAVO_T.VTX"), 700);
        return vtx::kOk;
    }

    // A tips file whose share of a two-file change was cut short by a crash, whose control
    // file was deleted afterwards.
    vtx::ErrorCode makeTipsCutShortWithoutControlFile() {
        vtx::TableHandle tips(dataFiles().declaration(DataFile::Tips), m_otherProgram,
                              m_data.path());
        if (const vtx::ErrorCode error = tips.create(); error != 0) return error;
        std::unique_ptr<vtx::FileIo> file;
        if (const int error = vtx::openPosixFile({.path = dataFile("TRAVO_T.VTX")}, file))
            return vtx::errorFromErrno(error);
        std::unique_ptr<vtx::Store> store;
        if (const vtx::ErrorCode error = vtx::Store::open(std::move(file), {}, store); error != 0)
            return error;
        if (const vtx::ErrorCode error = store->beginWrite(); error != 0) return error;
        return store->prepare({7, "VORTANEX.TCF"});  // the store goes away without phase 2
    }

    vtx::StoreRegistry m_otherProgram;
    std::optional<vtx::TableHandle> m_elsewhere;
};

TEST_F(FileUseTest, MissingFilesAreCreatedSilentlyAndClosedWhenTheLastUserLetsGo) {
    int first = -1;
    int second = -1;
    start([&first](rt::ThreadContext& ctx) {
        return UseFiles(ctx, {DataFile::Passwords, DataFile::Users}, &first);
    });
    start([&second](rt::ThreadContext& ctx) {
        return UseFiles(ctx, {DataFile::Passwords}, &second);
    });
    EXPECT_TRUE(std::filesystem::exists(dataFile("TRAVO_P.VTX")));
    EXPECT_TRUE(std::filesystem::exists(dataFile("TRAVO_U.VTX")));
    // Each thread counts, and opens, its own instance of the file.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(m_windows.openMessages(), 2u) << "no notice, only the two waiting boxes";

    answer(rt::button::Ok);
    answer(rt::button::Ok);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Closed: another program may now have the files to itself.
    EXPECT_EQ(openElsewhere(dataFiles().declaration(DataFile::Passwords), kReadWriteDenyAll), 0);
}

// Notices that end the program, with the halt text after them.
TEST_F(FileUseTest, AFileThatCannotBeOpenedEndsTheProgramAfterItsNotice) {
    struct Case {
        const char* name;
        vtx::ErrorCode (FileUseTest::*prepare)();
        DataFile file;
        std::string notice;
        const char* halt;
    };
    const std::string users = dataFile("TRAVO_U.VTX");
    const std::string tips = dataFile("TRAVO_T.VTX");
    const Case cases[] = {
        {"the previous layout", &FileUseTest::makeOldLayoutFile, DataFile::Passwords,
         "Error: (Invalid Record Declaration (47)) accessing Travo_P.  Press OK to end this "
         "application.",
         "Invalid File!"},
        {"users of another owner password", &FileUseTest::makeUsersOfAnotherOwner, DataFile::Users,
         "The file Users (" + users +
             ") cannot be read.  Error: Invalid Data File (36).  It is damaged, or it was made "
             "with another owner password than the one set for it in TRAVOKEN-DATA.INI next to "
             "the program (Users in the section [OwnerPasswords]) or in the environment "
             "variable TRAVOKEN_USERS_OWNER.  \"vtxtool check " +
             users + "\" tells more.  Press OK to end this application.",
         "Invalid Data File!"},
        {"tips whose change a crash cut short, without their control file",
         &FileUseTest::makeTipsCutShortWithoutControlFile, DataFile::Tips,
         "The file TipOfTheDay (" + tips +
             ") cannot be read yet: a change to it was cut short, and its transaction control "
             "file " +
             dataFile("VORTANEX.TCF") +
             " is missing; restore it and open the file again.  Press OK to end this "
             "application.",
         "Invalid Data File!"},
        {"tips cut short", &FileUseTest::makeTipsCutShort, DataFile::Tips,
         "The file TipOfTheDay (" + tips +
             ") cannot be read.  Error: Invalid Data File (36).  It is damaged.  \"vtxtool "
             "check " +
             tips + "\" tells more.  Press OK to end this application.",
         "Invalid Data File!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"TRAVO_P.VTX", "TRAVO_U.VTX", "TRAVO_T.VTX"})
            std::filesystem::remove(dataFile(name));
        ASSERT_EQ((this->*c.prepare)(), 0);
        rt::headless::HeadlessWindowSystem windows;
        rt::Runtime runtime(windows);
        installDataFiles(runtime, test::kOwners, m_data.path());
        bool wentOn = false;
        runtime.start(
            [&c, &wentOn](rt::ThreadContext& ctx) { return UseFile(ctx, c.file, &wentOn); });
        runtime.scheduler().runReady();
        windows.answerMessage(rt::button::Ok);
        runtime.scheduler().runReady();
        ASSERT_EQ(windows.messagesShown().size(), 1u);
        EXPECT_EQ(windows.messagesShown()[0].text, c.notice);
        EXPECT_EQ(windows.haltText(), c.halt);
        EXPECT_FALSE(wentOn);
    }
}

// Each kind of procedure that finds a file held by another program tells it, gives back the
// files it had opened and ends cancelled, before its window opens; the program goes on.
TEST_F(FileUseTest, AFileAnotherProgramHoldsEndsOnlyTheProcedureThatAskedForIt) {
    struct Case {
        const char* name;
        rt::Procedure procedure;
        DataFile held;
    };
    const Case cases[] = {
        {"the password list, after opening Passwords", browse::BrowsePasswords, DataFile::Users},
        {"the password form", forms::UpdatePasswords, DataFile::Passwords},
        {"a report, after opening Passwords", reports::PrintPasswordsByService, DataFile::Users},
        {"the login check", ConfirmPassword, DataFile::Users},
        {"the tip of the day", About, DataFile::Tips},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(holdElsewhere(c.held), 0);
        m_runtime.program().callRequest = rt::CallChange;
        m_runtime.program().callResponse = 0;
        start(c.procedure);
        ASSERT_EQ(m_windows.openMessages(), 1u);
        const rt::MessageBox& box = m_windows.messagesShown().back();
        EXPECT_EQ(box.caption, "File In Use");
        EXPECT_EQ(box.text, std::string("The file ") + label(c.held) + " (" +
                                dataFiles().pathOf(c.held) +
                                ") is in use by another program.  Try again when that program "
                                "has finished.  Error: Access Denied (5).");
        answer(rt::button::Ok);
        EXPECT_EQ(m_runtime.threadCount(), 0u) << "the procedure ended";
        EXPECT_EQ(m_runtime.program().callResponse, rt::CallCancelled);
        EXPECT_TRUE(m_windows.windows().empty());
        EXPECT_TRUE(m_windows.haltText().empty());
        // Every file is closed again: another program may have each to itself.
        for (const DataFile file : {DataFile::Passwords, DataFile::Users, DataFile::Tips}) {
            m_elsewhere.reset();
            if (!std::filesystem::exists(dataFiles().pathOf(file))) continue;
            EXPECT_EQ(openElsewhere(dataFiles().declaration(file), kReadWriteDenyAll), 0)
                << label(file);
        }
        m_elsewhere.reset();
    }
}

// The frame and its other windows live on; once the other program lets go, the same command
// opens the list.
TEST_F(FileUseTest, ThePasswordListOpensOnceTheOtherProgramHasLetGo) {
    ASSERT_EQ(holdElsewhere(DataFile::Passwords), 0);
    start(Main);
    rt::headless::HeadlessWindow* frame = window("MAIN$APPFRAME");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->send({rt::EventKind::Accepted, ui::main_frame::UserSetup}));
    run();
    ASSERT_NE(window("BROWSEUSERS$QUICKWINDOW"), nullptr);

    ASSERT_TRUE(frame->send({rt::EventKind::Accepted, ui::main_frame::Passwords}));
    run();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "File In Use");
    answer(rt::button::Ok);
    EXPECT_EQ(window("BROWSEPASSWORDS$QUICKWINDOW"), nullptr);
    EXPECT_NE(window("BROWSEUSERS$QUICKWINDOW"), nullptr);
    EXPECT_TRUE(m_windows.haltText().empty());

    m_elsewhere.reset();
    ASSERT_TRUE(frame->send({rt::EventKind::Accepted, ui::main_frame::Passwords}));
    run();
    EXPECT_NE(window("BROWSEPASSWORDS$QUICKWINDOW"), nullptr);
    EXPECT_EQ(m_windows.openMessages(), 0u);
    EXPECT_TRUE(m_windows.haltText().empty());
}

}  // namespace
}  // namespace app
