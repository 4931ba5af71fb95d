// The operating system's Env: the POSIX file calls of posix_file_io.cpp, stat and directory
// listings through std::filesystem, and the steady clock.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "vtx/env.h"

namespace vtx {

namespace {

namespace fs = std::filesystem;

class SystemEnv final : public Env {
public:
    int openFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) override {
        return openPosixFile(request, file);
    }
    int removeFile(const std::string& path) override { return removePosixFile(path); }
    int renameFile(const std::string& from, const std::string& to) override {
        return renamePosixFile(from, to);
    }

    std::optional<FileIdentity> identify(const std::string& path) override {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return std::nullopt;
        return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                            static_cast<std::uint64_t>(status.st_ino)};
    }

    bool isDirectory(const std::string& path) override {
        std::error_code ignored;
        return fs::is_directory(path, ignored);
    }

    std::vector<std::string> fileNames(const std::string& directory) override {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code ignored;
            if (!entry->is_directory(ignored)) names.push_back(entry->path().filename().string());
        }
        return names;
    }

    Clock::time_point now() override { return Clock::now(); }
    void sleepFor(Clock::duration pause) override { std::this_thread::sleep_for(pause); }
};

}  // namespace

Env& systemEnv() {
    static SystemEnv env;
    return env;
}

}  // namespace vtx
