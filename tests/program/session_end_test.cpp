// The built program asked to stop by the system: SIGTERM or SIGHUP closes the frame, which
// saves its placement, and the program exits with code 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "runtime/ini_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "ui/main_frame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vtx::test::ChildProcess;

constexpr auto kWait = std::chrono::seconds(20);

// Whether the process has a handler of its own for the signal: the caught-signal mask in
// /proc. False once the process is gone.
bool catches(pid_t pid, int number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1;
    return false;
}

bool waitUntilCaught(const ChildProcess& program, int number, Clock::time_point deadline) {
    while (!catches(program.pid(), number)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SessionEnd, ATerminationSignalSavesTheFramePlacementAndExitsWithZero) {
    const rt::WindowDescription frame = ui::mainAppFrame();
    using Keys = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        int signal;
        const char* stored;  // the [Main] section before the start; none when empty
        Keys expected;       // keys of [Main] afterwards
    };
    const Keys firstStart{{"Maximize", "No"},
                          {"Width", std::to_string(frame.width)},
                          {"Height", std::to_string(frame.height)}};
    const char* maximised = "Maximize=Yes\nXPosit=30\nYPosit=40\nWidth=300\nHeight=200\n";
    const Keys maximisedKeys{{"Maximize", "Yes"},
                             {"XPosit", "30"},
                             {"YPosit", "40"},
                             {"Width", "300"},
                             {"Height", "200"}};
    const Case cases[] = {
        {"SIGTERM at the first start", SIGTERM, "", firstStart},
        {"SIGHUP at the first start", SIGHUP, "", firstStart},
        {"SIGTERM with the frame maximised", SIGTERM, maximised, maximisedKeys},
        {"SIGHUP with the frame maximised", SIGHUP, maximised, maximisedKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vtx::test::TempDir config;
        const fs::path ini = config.path() / "travoken" / "TRAVOKEN.INI";
        const fs::file_time_type longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        if (*c.stored) {
            fs::create_directories(ini.parent_path());
            std::ofstream(ini) << "[Main]\n" << c.stored;
            fs::last_write_time(ini, longAgo);
        }
        ChildProcess program(
            TRAVOKEN_PATH, {}, config.file("travoken.log"),
            {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config.path().string()});
        const Clock::time_point deadline = Clock::now() + kWait;
        ASSERT_TRUE(waitUntilCaught(program, c.signal, deadline)) << program.log();
        program.signal(c.signal);
        EXPECT_EQ(program.waitUntil(deadline), 0) << program.log();

        ASSERT_TRUE(fs::exists(ini));
        EXPECT_GT(fs::last_write_time(ini), longAgo) << "the placement is written at the end";
        rt::IniFile written(ini);
        ASSERT_TRUE(written.load());
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(written.value("Main", key), value) << key;
        EXPECT_NE(written.value("Main", "XPosit"), "");
    }
}

}  // namespace
