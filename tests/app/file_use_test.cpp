// Opening the data files for a procedure: missing files made silently, a file of the previous
// layout and a file another program holds ending the program after their notices, and the
// use counters of each thread.
#include "app/file_use.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/message_box.h"
#include "tests/app/program_fixture.h"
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
        co_await use.open();
        *passwordsCount = ctx.useCount("Passwords");
        const rt::MessageBox wait;
        co_await ctx.message(wait);
    }
    *passwordsCount = ctx.useCount("Passwords");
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

    // A password file that another program has open to itself.
    vtx::ErrorCode holdFileElsewhere() {
        const vtx::Declaration& passwords = dataFiles().declaration(DataFile::Passwords);
        vtx::TableHandle created(passwords, m_otherProgram, m_data.path());
        if (const vtx::ErrorCode error = created.create(); error != 0) return error;
        return openElsewhere(passwords, kReadWriteDenyAll);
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

TEST_F(FileUseTest, AFileThatCannotBeOpenedEndsTheProgramAfterItsNotice) {
    struct Case {
        const char* name;
        vtx::ErrorCode (FileUseTest::*prepare)();
        std::vector<std::string> notices;
        const char* halt;
    };
    const Case cases[] = {
        {"the previous layout",
         &FileUseTest::makeOldLayoutFile,
         {"Error: (Invalid Record Declaration (47)) accessing Travo_P.  Press OK to end this "
          "application."},
         "Invalid File!"},
        {"held by another program",
         &FileUseTest::holdFileElsewhere,
         {"File (Travo_P) could not be opened.  Error: Access Denied (5)."},
         "Disk Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dataFile("TRAVO_P.VTX"));
        m_elsewhere.reset();
        ASSERT_EQ((this->*c.prepare)(), 0);
        rt::headless::HeadlessWindowSystem windows;
        rt::Runtime runtime(windows);
        installDataFiles(runtime, test::kOwners, m_data.path());
        int count = -1;
        runtime.start([&count](rt::ThreadContext& ctx) {
            return UseFiles(ctx, {DataFile::Passwords}, &count);
        });
        runtime.scheduler().runReady();
        windows.answerMessage(rt::button::Ok);
        runtime.scheduler().runReady();
        std::vector<std::string> shown;
        for (const rt::MessageBox& box : windows.messagesShown())
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.notices);
        EXPECT_EQ(windows.haltText(), c.halt);
        EXPECT_EQ(count, -1) << "the procedure went on";
    }
}

}  // namespace
}  // namespace app
