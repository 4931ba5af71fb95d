// The upgrade of a password file of the previous layout: every entry copied into the current
// layout under the old name with the old file kept as the backup, which a box then names, the
// progress as the user sees it, and the password file left as it was when the upgrade ends
// early, fails or is killed.
#include "shell/upgrade_files.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/text_field.h"
#include "platform/headless/headless_window.h"
#include "runtime/program.h"
#include "tests/base/program_fixture.h"
#include "tests/shell/recording_window_system.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "ui/progress_window.h"
#include "vtx/driver.h"

namespace app {
namespace {

using namespace std::chrono_literals;
namespace field = ui::progress;
using Rows = std::vector<vtx::Row>;
using Names = std::set<std::string>;

constexpr const char* kWindow = "UPGRADEFILES$PROGRESSWINDOW";
constexpr std::uint8_t kReadWriteDenyAll = 0x12;
constexpr int kTickLimit = 1000;
constexpr const char* kFailure =
    "The password file could not be upgraded (Access Denied (5)) and was left as it was; the "
    "upgrade will be offered again at the next start.";

class UpgradeFilesTest : public testing::Test {
protected:
    UpgradeFilesTest() { installDataFiles(m_runtime, test::kOwners, m_data.path()); }

    const vtx::Declaration& declaration(DataFile file) {
        return m_runtime.values().find<DataFiles>()->declaration(file);
    }

    // Entries 0 to count - 1, every field and both notes their own; the second memo of one
    // entry may be given a length.
    Rows entries(int count, int longNotes = -1, std::size_t length = 0) {
        const vtx::Declaration& old = declaration(DataFile::OldPasswords);
        Rows rows;
        for (int n = 0; n < count; ++n) {
            const std::string number = std::to_string(n);
            const std::string fields[] = {"user " + std::to_string(n % 3),
                                          "service " + number,
                                          "https://example.org/" + number,
                                          "login " + number,
                                          "secret " + number,
                                          "secret " + number};
            vtx::Row& row = rows.emplace_back();
            for (std::size_t i = 0; i < std::size(fields); ++i)
                TextField(row, old.fields.at(i + 1)).set(fields[i]);
            std::string more = "more notes of " + number;
            if (n == longNotes) {
                more.clear();
                for (std::size_t i = 0; i < length; ++i)
                    more += static_cast<char>('a' + (i * 7 + i / 26) % 26);
            }
            row.memos = {"notes of " + number, more};
        }
        return rows;
    }

    // A password file of the previous layout holding these entries, as an earlier release
    // left it.
    void makeOldFile(const Rows& rows) {
        vtx::StoreRegistry earlierRelease;
        vtx::TableHandle old(declaration(DataFile::OldPasswords), earlierRelease, m_data.path());
        ASSERT_EQ(old.create(), vtx::kOk);
        ASSERT_EQ(old.open(kReadWriteDenyAll), vtx::kOk);
        ASSERT_EQ(old.stream(), vtx::kOk);
        for (const vtx::Row& row : rows) {
            old.buffer() = row;
            ASSERT_EQ(old.add(), vtx::kOk);
        }
        ASSERT_EQ(old.close(), vtx::kOk);
    }

    // Every row of the file as the declaration reads it, in record order; the first error
    // but the end's.
    vtx::ErrorCode readRows(const vtx::Declaration& declaration, Rows& rows) {
        rows.clear();
        vtx::StoreRegistry reader;
        vtx::TableHandle table(declaration, reader, m_data.path());
        vtx::ErrorCode error = table.open();
        if (error == vtx::kOk) error = table.startOfTable();
        while (error == vtx::kOk) {
            error = table.next();
            if (error == vtx::kOk) rows.push_back(table.buffer());
        }
        return error == vtx::kRecordNotAvailable ? vtx::kOk : error;
    }

    // The entries as the declaration reads them: each memo padded with spaces to its size.
    Rows asRead(Rows rows, const vtx::Declaration& declaration) {
        for (vtx::Row& row : rows) {
            for (std::size_t m = 0; m < row.memos.size(); ++m)
                row.memos[m].resize(declaration.memos.at(m).size, ' ');
        }
        return rows;
    }

    // Reads the file through the declaration and compares its rows with the entries.
    testing::AssertionResult holds(const vtx::Declaration& declaration, const Rows& entries) {
        Rows read;
        if (const vtx::ErrorCode error = readRows(declaration, read); error != vtx::kOk)
            return testing::AssertionFailure() << "error " << error;
        const Rows expected = asRead(entries, declaration);
        if (read.size() != expected.size())
            return testing::AssertionFailure()
                   << read.size() << " rows instead of " << expected.size();
        for (std::size_t n = 0; n < read.size(); ++n) {
            if (read[n].image != expected[n].image)
                return testing::AssertionFailure()
                       << "entry " << n << ": \"" << read[n].image << "\"";
            if (read[n].memos != expected[n].memos)
                return testing::AssertionFailure() << "entry " << n << ": other notes";
        }
        return testing::AssertionSuccess();
    }

    // The password file as it was: still the previous layout, with the same entries.
    void expectUnchanged(const Rows& rows) {
        Rows read;
        EXPECT_EQ(readRows(declaration(DataFile::Passwords), read), vtx::kInvalidRecordDeclaration)
            << "still the previous layout";
        EXPECT_TRUE(holds(declaration(DataFile::OldPasswords), rows));
    }

    // The password file upgraded: the current layout (no 47 any more) with the same entries,
    // and the previous file as its backup.
    void expectUpgraded(const Rows& rows) {
        EXPECT_TRUE(holds(declaration(DataFile::Passwords), rows));
        vtx::Declaration backup = declaration(DataFile::OldPasswords);
        backup.fileName = "Travo_P.BAK";
        EXPECT_TRUE(holds(backup, rows));
    }

    // The names of the files in the data directory.
    Names files() const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(m_data.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    static std::string contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Opens a file as another program would.
    vtx::ErrorCode openElsewhere(DataFile file, std::uint8_t mode = vtx::kReadWriteDenyNone) {
        m_elsewhere.emplace(declaration(file), m_otherProgram, m_data.path());
        return m_elsewhere->open(mode);
    }

    int startUpgrade() {
        m_runtime.program().callResponse = 0;
        const int thread =
            m_runtime.start([](rt::ThreadContext& ctx) { return UpgradeFiles(ctx); });
        run();
        return thread;
    }
    void run() { m_runtime.scheduler().runReady(); }

    // Lets the window's timer tick until the upgrade has ended or waits for an answer;
    // answers the ticks it took.
    int tickUntilDone(int thread) {
        int ticks = 0;
        for (; m_runtime.running(thread) && m_windows.openMessages() == 0 && ticks < kTickLimit;
             ++ticks) {
            m_windows.advance(1);
            run();
        }
        return ticks;
    }

    std::int32_t response() { return m_runtime.program().callResponse; }

    // The box the upgrade ends with: where the previous file is kept, by its full path; answered
    // with OK, which ends the upgrade.
    void acknowledgeBackup(int thread) {
        ASSERT_EQ(m_windows.openMessages(), 1u);
        const rt::MessageBox& box = m_windows.messagesShown().back();
        EXPECT_EQ(box.caption, "File Upgrade");
        EXPECT_EQ(box.icon, rt::MessageIcon::Information);
        EXPECT_EQ(box.text,
                  "The password file has been upgraded. The previous file, which still holds all "
                  "the old entries, is kept as|" +
                      m_data.file("TRAVO_P.BAK") +
                      "|You may delete it once you have checked your entries.");
        EXPECT_EQ(m_windows.find(kWindow), nullptr) << "shown once the progress has closed";
        m_windows.answerMessage(rt::button::Ok);
        run();
        EXPECT_FALSE(m_runtime.running(thread));
    }

    vtx::test::TempDir m_data;
    test::RecordingWindowSystem m_windows;
    rt::Runtime m_runtime{m_windows};
    vtx::StoreRegistry m_otherProgram;
    std::optional<vtx::TableHandle> m_elsewhere;
};

struct Case {
    const char* name;
    int rows;
    int longNotes;  // the entry whose second memo holds 1,000 characters; -1 for none
    int ticks;      // after the first entry, copied as the window opens
    std::vector<std::string> shown;
};

class UpgradeOfFile : public UpgradeFilesTest, public testing::WithParamInterface<Case> {};

TEST_P(UpgradeOfFile, CopiesEveryEntryIntoTheCurrentLayoutUnderTheOldName) {
    const Case& c = GetParam();
    const Rows rows = entries(c.rows, c.longNotes, 1000);
    makeOldFile(rows);

    const int thread = startUpgrade();
    EXPECT_EQ(tickUntilDone(thread), c.ticks) << "five entries a tick, and no tick after the end";
    acknowledgeBackup(thread);
    EXPECT_EQ(m_windows.texts(kWindow, 0), std::vector<std::string>{"Upgrading Files"});
    EXPECT_EQ(m_windows.texts(kWindow, field::Heading),
              std::vector<std::string>{"Upgrading Files"});
    EXPECT_EQ(m_windows.texts(kWindow, field::Percentage), c.shown);
    EXPECT_EQ(m_windows.messagesShown().size(), 1u) << "no other box";
    EXPECT_EQ(response(), rt::CallCompleted);

    expectUpgraded(rows);
    EXPECT_EQ(files(), (Names{"TRAVO_P.BAK", "TRAVO_P.VTX"})) << "no copy left behind";
}

INSTANTIATE_TEST_SUITE_P(
    PreviousLayout, UpgradeOfFile,
    testing::Values(Case{"Empty", 0, -1, 0, {"0% Completed", "Process Completed"}},
                    Case{"FourEntriesInTheFirstTick",
                         4,
                         -1,
                         1,
                         {"0% Completed", " 25% Completed", " 50% Completed", " 75% Completed",
                          "100% Completed", "Process Completed"}},
                    Case{"FiveEntriesInTheFirstTick",
                         5,
                         -1,
                         1,
                         {"0% Completed", " 20% Completed", " 40% Completed", " 60% Completed",
                          " 80% Completed", "100% Completed", "Process Completed"}},
                    Case{"SixEntriesTheEndInTheSecondTick",
                         6,
                         -1,
                         2,
                         {"0% Completed", " 16% Completed", " 33% Completed", " 50% Completed",
                          " 66% Completed", " 83% Completed", "100% Completed",
                          "Process Completed"}},
                    Case{"SecondNotesOfAThousandCharacters",
                         3,
                         1,
                         1,
                         {"0% Completed", " 33% Completed", " 66% Completed", "100% Completed",
                          "Process Completed"}}),
    [](const testing::TestParamInfo<Case>& tested) { return tested.param.name; });

TEST_F(UpgradeFilesTest, EndingPartWayLeavesThePasswordFileAsItWasAndNoCopy) {
    const Rows rows = entries(30);
    makeOldFile(rows);
    struct Ending {
        const char* name;
        void (*end)(test::RecordingWindowSystem& windows, rt::Runtime& runtime);
    };
    // Closing down comes last: the program opens no windows after it.
    const Ending endings[] = {
        {"Cancel", [](test::RecordingWindowSystem& windows,
                      rt::Runtime&) { EXPECT_TRUE(windows.find(kWindow)->press(field::Cancel)); }},
        {"the window destroyed", [](test::RecordingWindowSystem& windows,
                                    rt::Runtime&) { windows.find(kWindow)->destroy(); }},
        {"the program closes down",
         [](test::RecordingWindowSystem&, rt::Runtime& runtime) { runtime.closeDown(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const int thread = startUpgrade();
        m_windows.advance(1);
        run();
        const rt::headless::HeadlessWindow* window = m_windows.find(kWindow);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->shown(field::Bar), "20") << "six of thirty entries";
        EXPECT_EQ(window->shown(field::Percentage), " 20% Completed");
        // Meanwhile both files are the upgrade's alone.
        EXPECT_EQ(openElsewhere(DataFile::OldPasswords), vtx::kAccessDenied);
        EXPECT_EQ(openElsewhere(DataFile::NewPasswords), vtx::kAccessDenied);

        ending.end(m_windows, m_runtime);
        run();
        EXPECT_FALSE(m_runtime.running(thread));
        EXPECT_EQ(response(), rt::CallCancelled);
        expectUnchanged(rows);
        EXPECT_EQ(files(), Names{"TRAVO_P.VTX"}) << "the partial copy removed";
    }
    EXPECT_TRUE(m_windows.messagesShown().empty()) << "ending early is no failure";
}

TEST_F(UpgradeFilesTest, AFailureLeavesThePasswordFileAsItWasAndSaysSo) {
    const Rows rows = entries(12);
    makeOldFile(rows);
    struct Failure {
        const char* name;
        DataFile held;  // by another program
        std::uint8_t mode;
        Names files;
    };
    const Failure failures[] = {
        {"the password file in use",
         DataFile::OldPasswords,
         vtx::kReadWriteDenyNone,
         {"TRAVO_P.VTX"}},
        {"the new file held, so that it cannot be made",
         DataFile::NewPasswords,
         kReadWriteDenyAll,
         {"TRAVO_N.VTX", "TRAVO_P.VTX"}},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        if (failure.held == DataFile::NewPasswords) {
            vtx::TableHandle made(declaration(failure.held), m_otherProgram, m_data.path());
            ASSERT_EQ(made.create(), vtx::kOk);
        }
        ASSERT_EQ(openElsewhere(failure.held, failure.mode), vtx::kOk);

        const int thread = startUpgrade();
        tickUntilDone(thread);
        ASSERT_EQ(m_windows.openMessages(), 1u);
        EXPECT_EQ(m_windows.messagesShown().back().caption, "File Upgrade");
        EXPECT_EQ(m_windows.messagesShown().back().text, kFailure);
        expectUnchanged(rows);
        EXPECT_EQ(files(), failure.files) << "another program's file is left to it";
        m_windows.answerMessage(rt::button::Ok);
        run();
        EXPECT_FALSE(m_runtime.running(thread));
        EXPECT_EQ(response(), rt::CallCancelled);

        m_elsewhere.reset();
    }
    // Offered again once the other program has let go, the upgrade goes through, and makes
    // the copy afresh.
    const int thread = startUpgrade();
    tickUntilDone(thread);
    acknowledgeBackup(thread);
    EXPECT_EQ(response(), rt::CallCompleted);
    expectUpgraded(rows);
    EXPECT_EQ(files(), (Names{"TRAVO_P.BAK", "TRAVO_P.VTX"}));
}

// The files a kill between the backup and the rename leaves, under names of another case:
// the backup is a second name of the previous file.
TEST_F(UpgradeFilesTest, ReplacesWhateverTheCaseOfTheNamesAndAnOlderBackup) {
    const Rows rows = entries(7);
    makeOldFile(rows);
    std::filesystem::rename(m_data.file("TRAVO_P.VTX"), m_data.file("travo_p.vtx"));
    std::filesystem::create_hard_link(m_data.file("travo_p.vtx"), m_data.file("travo_p.bak"));

    const int thread = startUpgrade();
    tickUntilDone(thread);
    acknowledgeBackup(thread);
    EXPECT_EQ(response(), rt::CallCompleted);
    expectUpgraded(rows);
    EXPECT_EQ(files(), (Names{"TRAVO_P.BAK", "travo_p.vtx"}))
        << "the password file keeps its name; one backup";
}

// A damaged page part-way through the file: the copying stops at the read that fails.
TEST_F(UpgradeFilesTest, AReadErrorIsNoticedAndLeavesThePasswordFileAsItWas) {
    makeOldFile(entries(400));
    const std::string passwords = m_data.file("TRAVO_P.VTX");
    {
        std::fstream file(passwords, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(passwords) * 7 / 10));
        file << "a damaged page";
    }
    const std::string damaged = contents(passwords);

    const int thread = startUpgrade();
    EXPECT_GT(tickUntilDone(thread), 0) << "some entries copied first";
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().text,
              "Error: (Invalid Data File (36)) attempting to access a record from the Passwords "
              "file.  Returning to previous window.");
    m_windows.answerMessage(rt::button::Ok);
    run();
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "File Upgrade");
    m_windows.answerMessage(rt::button::Ok);
    run();
    EXPECT_FALSE(m_runtime.running(thread));
    EXPECT_EQ(response(), rt::CallCancelled);
    EXPECT_EQ(contents(passwords), damaged) << "not a byte changed";
    EXPECT_EQ(files(), Names{"TRAVO_P.VTX"});
}

// Waits, at most 30 seconds, until the process has printed this line.
testing::AssertionResult printed(const vtx::test::ChildProcess& process, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        if (("\n" + process.log()).find("\n" + line + "\n") != std::string::npos)
            return testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "no \"" << line << "\" in 30 seconds:\n"
                                               << process.log();
        std::this_thread::sleep_for(5ms);
    }
}

// A real process killed while it copies: the password file is as it was, and the upgrade
// offered again goes through over the copy the killed one left.
TEST_F(UpgradeFilesTest, AKilledUpgradeLeavesThePasswordFileAsItWas) {
    const Rows rows = entries(3000);  // 600 ticks: six seconds of copying in real time
    makeOldFile(rows);
    const vtx::test::TempDir logs;
    vtx::test::ChildProcess worker(UPGRADE_WORKER_PATH, {m_data.path().string()},
                                   logs.file("worker.log"),
                                   {"TRAVOKEN_PASSWORDS_OWNER=" + test::kOwners.passwords,
                                    "TRAVOKEN_USERS_OWNER=" + test::kOwners.users});
    ASSERT_TRUE(printed(worker, "progress  10% Completed"));
    worker.signal(SIGKILL);
    EXPECT_EQ(worker.waitUntil(std::chrono::steady_clock::now() + 30s), 128 + SIGKILL);
    EXPECT_EQ(worker.log().find("Process Completed"), std::string::npos) << "killed part-way";
    EXPECT_TRUE(files().contains("TRAVO_N.VTX")) << "killed while copying";
    expectUnchanged(rows);

    const int thread = startUpgrade();
    tickUntilDone(thread);
    acknowledgeBackup(thread);
    EXPECT_EQ(response(), rt::CallCompleted);
    expectUpgraded(rows);
    EXPECT_EQ(files(), (Names{"TRAVO_P.BAK", "TRAVO_P.VTX"}));
}

}  // namespace
}  // namespace app
