// Env: the store's window onto the operating system, besides the open file itself (FileIo):
// opening, removing and renaming files, a file's identity, directories, the monotonic clock
// and the pauses of the store's waits.
//
// Nothing in the store calls the operating system except through an Env and the files it
// opens. A registry is given one and hands it to every store and transaction it makes, so
// that tests can put files in memory, a disk that fails or loses power, or a clock that takes
// no wall time (the waits for locks then run at once and can be counted) in its place.
//
// File results are operating-system error numbers (errno values): 0 for success.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vtx/file_io.h"

namespace vtx {

// Two paths name one file when their identities agree (device and inode).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class Env {
public:
    using Clock = std::chrono::steady_clock;

    Env() = default;
    virtual ~Env() = default;
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Opens a file as requested (see OpenRequest); an open that may create the file makes its
    // name durable.
    virtual int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) = 0;
    // Deletes a file, durably.
    virtual int removeFile(const std::string& path) = 0;
    // Renames a file, durably; EEXIST when `to` exists (it is never replaced).
    virtual int renameFile(const std::string& from, const std::string& to) = 0;

    // None when there is no file at path.
    virtual std::optional<FileIdentity> identify(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    // The names of the files in a directory, directories left out; none when it cannot be
    // read.
    virtual std::vector<std::string> fileNames(const std::string& directory) = 0;

    virtual Clock::time_point now() = 0;
    virtual void sleepFor(Clock::duration pause) = 0;
};

// The operating system's: POSIX files and the steady clock. Lives as long as the program.
Env& systemEnv();

// Passes every call to another Env; tests derive from it and replace what they change. (To
// forward to another ForwardingEnv, pass it as Env&: a ForwardingEnv is not copied.)
class ForwardingEnv : public Env {
public:
    explicit ForwardingEnv(Env& target) : m_target(target) {}

    int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override {
        return m_target.openFile(request, file);
    }
    int removeFile(const std::string& path) override { return m_target.removeFile(path); }
    int renameFile(const std::string& from, const std::string& to) override {
        return m_target.renameFile(from, to);
    }
    std::optional<FileIdentity> identify(const std::string& path) override {
        return m_target.identify(path);
    }
    bool isDirectory(const std::string& path) override { return m_target.isDirectory(path); }
    std::vector<std::string> fileNames(const std::string& directory) override {
        return m_target.fileNames(directory);
    }
    Clock::time_point now() override { return m_target.now(); }
    void sleepFor(Clock::duration pause) override { m_target.sleepFor(pause); }

private:
    Env& m_target;
};

}  // namespace vtx
