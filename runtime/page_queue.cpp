#include "runtime/page_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "runtime/write_all.h"

namespace rt {

namespace {

std::filesystem::path temporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Writes all of `bytes` to a new file that only its owner can read.
bool writePrivateFile(const std::filesystem::path& path, std::string_view bytes,
                      std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError(path.string());
        return false;
    }
    if (!writeAll(fd, bytes)) {
        error = systemError(path.string());
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = systemError(path.string());
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

PageQueue::~PageQueue() {
    clear();
}

bool PageQueue::makeDirectory() {
    if (!m_directory.empty()) return true;
    std::string pattern = (temporaryFolder() / "travoken-pages-XXXXXX").string();
    // mkdtemp makes the directory with mode 0700 under a name no one else holds.
    if (!::mkdtemp(pattern.data())) {
        m_error = systemError(pattern);
        return false;
    }
    m_directory = pattern;
    return true;
}

bool PageQueue::add(std::string_view image) {
    if (!makeDirectory()) return false;
    char name[32];
    std::snprintf(name, sizeof name, "page%05zu.pic", m_files.size() + 1);
    const std::filesystem::path path = m_directory / name;
    if (!writePrivateFile(path, image, m_error)) return false;
    m_files.push_back(path.string());
    return true;
}

void PageQueue::clear() {
    m_files.clear();
    if (m_directory.empty()) return;
    std::error_code ignored;  // nothing more can be done for a file that will not go
    std::filesystem::remove_all(m_directory, ignored);
    m_directory.clear();
}

}  // namespace rt
