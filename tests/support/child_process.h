// A program run as a separate process, for tests and benchmarks that need real processes
// on one file. Its standard output and error go to a log file that the caller reads back.
//
// Invariant: a started child is always reaped, by waitUntil or else by the destructor,
// which kills it first; no process outlives its ChildProcess.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vtx::test {

class ChildProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Starts program with the arguments (without the program's own name), writing its output
    // to logPath (replaced). The child inherits this process's environment with the
    // "NAME=value" entries of `environment` added, each replacing a variable of that name.
    // Throws std::system_error when it cannot be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 std::string logPath, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child to end: its exit status (128 + the signal when a signal ended it),
    // or nothing when the deadline passed first, in which case the child is killed.
    std::optional<int> waitUntil(Deadline deadline);
    // What the child wrote so far.
    std::string log() const;
    pid_t pid() const noexcept { return m_pid; }
    // Sends a signal to the child unless it has already been reaped.
    void signal(int number);

private:
    void reap(int status);

    std::string m_logPath;
    pid_t m_pid = -1;
    std::optional<int> m_exitStatus;
};

}  // namespace vtx::test
