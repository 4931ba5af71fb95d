/*
 * Gives each page image a numbered file in a folder made on the first add(), and records its path
 * only once the file is completely written and closed. A failed write removes its partial file, so
 * the next add() can use the same name again.
 */
#include "runtime/page_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/write_all.h"

namespace rt {

namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Writes all of `bytes` to a new file that only its owner can read.
bool writePrivateFile(const std::filesystem::path& path, std::string_view bytes,
                      std::string& error) {
    // O_EXCL refuses a name that already exists, even as a symbolic link, rather than writing
    // through it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = systemError(path.string());
        return false;
    }
    if (!writeAll(fd, bytes)) {
        // The message is built first because close() and unlink() may change errno.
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

bool PageQueue::add(std::string_view image) {
    if (m_folder.path().empty() && !m_folder.make(PageFolder::temporaryFolder(), m_error))
        return false;
    char name[32];
    std::snprintf(name, sizeof name, "page%05zu.pic", m_files.size() + 1);
    const std::filesystem::path path = m_folder.path() / name;
    if (!writePrivateFile(path, image, m_error)) return false;
    m_files.push_back(path.string());
    return true;
}

void PageQueue::clear() {
    m_files.clear();
    m_folder.remove();
}

}  // namespace rt
