// What the built program does at its start to keep secrets out of files: it writes no core
// file when it crashes, whatever core limit it inherited, and it removes the report pages that
// a killed copy left in the temporary folder while those of a running copy stay.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/page_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vtx::test::ChildProcess;

constexpr auto kWait = std::chrono::seconds(20);

// The soft and hard core file limits of the process, as /proc shows them.
std::string coreLimits(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with("Max core file size")) continue;
        std::istringstream words(line.substr(18));
        std::string soft;
        std::string hard;
        words >> soft >> hard;
        return soft + " " + hard;
    }
    return "none";
}

// Whether the program has come far enough to catch SIGTERM: its frame is about to open.
bool catchesTermination(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Core files allowed in this process, as far as it may allow them, as a user's shell may
// have set them; for as long as it lives.
class CoreFilesAllowed {
public:
    CoreFilesAllowed() {
        ::getrlimit(RLIMIT_CORE, &m_before);
        rlimit allowed = m_before;
        allowed.rlim_cur = allowed.rlim_max;
        ::setrlimit(RLIMIT_CORE, &allowed);
    }
    ~CoreFilesAllowed() { ::setrlimit(RLIMIT_CORE, &m_before); }

private:
    rlimit m_before{};
};

TEST(ProgramStart, SwitchesCoreFilesOffAndRemovesThePagesOfKilledCopies) {
    const vtx::test::TempDir folder;
    // What a killed copy leaves: its folder with a lock no process holds any more.
    const fs::path killed = folder.path() / "travoken-pages-killed";
    fs::create_directory(killed);
    std::ofstream(killed / "owner.lock");
    std::ofstream(killed / "page00001.pic") << "a password";
    rt::PageFolder runningCopy;
    std::string error;
    ASSERT_TRUE(runningCopy.make(folder.path(), error)) << error;

    std::optional<ChildProcess> started;
    {
        const CoreFilesAllowed inherited;
        started.emplace(TRAVOKEN_PATH, std::vector<std::string>{}, folder.file("travoken.log"),
                        std::vector<std::string>{"QT_QPA_PLATFORM=offscreen",
                                                 "XDG_CONFIG_HOME=" + folder.path().string(),
                                                 "TMPDIR=" + folder.path().string()});
    }
    ChildProcess& program = *started;
    const Clock::time_point deadline = Clock::now() + kWait;
    while (!catchesTermination(program.pid()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(catchesTermination(program.pid())) << program.log();

    EXPECT_EQ(coreLimits(program.pid()), "0 0");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(runningCopy.path() / "owner.lock"));
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitUntil(deadline), 0) << program.log();
}

}  // namespace
