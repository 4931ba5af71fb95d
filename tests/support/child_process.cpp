// Starting, waiting for and killing a child process with posix_spawn and waitpid.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace vtx::test {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

// The inherited environment with the given entries added or replacing theirs.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view name = nameOf(*inherited);
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const std::string& entry) { return nameOf(entry) == name; }))
            merged.emplace_back(*inherited);
    }
    merged.insert(merged.end(), entries.begin(), entries.end());
    return merged;
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        continue;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           std::string logPath, const std::vector<std::string>& environment)
    : m_logPath(std::move(logPath)) {
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, m_logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files.actions, STDOUT_FILENO, STDERR_FILENO);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables = environmentWith(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int error =
        posix_spawn(&m_pid, program.c_str(), &files.actions, nullptr, argv.data(), envp.data());
    if (error != 0) throw std::system_error(error, std::generic_category(), "spawn " + program);
}

ChildProcess::~ChildProcess() {
    if (!m_exitStatus) killAndReap(m_pid);
}

std::optional<int> ChildProcess::waitUntil(Deadline deadline) {
    while (!m_exitStatus) {
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            reap(status);
        } else if (ended < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        } else if (std::chrono::steady_clock::now() >= deadline) {
            killAndReap(m_pid);
            m_exitStatus = 128 + SIGKILL;
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    return m_exitStatus;
}

void ChildProcess::signal(int number) {
    if (!m_exitStatus) kill(m_pid, number);
}

std::string ChildProcess::log() const {
    std::ifstream in(m_logPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ChildProcess::reap(int status) {
    m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vtx::test
