#include "runtime/page_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace rt {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "travoken-pages-";
constexpr const char* kLockName = "owner.lock";
constexpr const char* kNewLockName = "owner.lock.new";

std::string systemError(const fs::path& path) {
    return path.string() + ": " + std::strerror(errno);
}

// A page folder of this user: a real directory (not a link to one) of the page folders' name.
bool isOwnPageFolder(const fs::directory_entry& entry) {
    if (!entry.path().filename().string().starts_with(kPrefix)) return false;
    struct stat status {};
    return ::lstat(entry.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// Removes the folder with everything in it, as far as it can: a file that will not go now is
// left for the next start's removeAbandoned().
void removeTree(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

PageFolder::~PageFolder() {
    remove();
}

bool PageFolder::make(const fs::path& parent, std::string& error) {
    assert(m_path.empty() && "one folder at a time");
    std::string pattern = (parent / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700 under a name no one else holds.
    if (!::mkdtemp(pattern.data())) {
        error = systemError(pattern);
        return false;
    }
    m_path = pattern;
    const fs::path newLock = m_path / kNewLockName;
    m_lock = ::open(newLock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(newLock.c_str(), (m_path / kLockName).c_str()) != 0) {
        error = systemError(newLock);
        remove();
        return false;
    }
    return true;
}

void PageFolder::remove() {
    if (!m_path.empty()) removeTree(m_path);
    m_path.clear();
    // Only now may another program take the lock and find the folder gone.
    if (m_lock >= 0) ::close(m_lock);
    m_lock = -1;
}

void PageFolder::removeAbandoned(const fs::path& parent) {
    std::error_code error;
    fs::directory_iterator folders(parent, fs::directory_options::skip_permission_denied, error);
    for (; !error && folders != fs::directory_iterator(); folders.increment(error)) {
        if (!isOwnPageFolder(*folders)) continue;
        const fs::path lockFile = folders->path() / kLockName;
        const int lock = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) continue;  // no lock file: being made, or of an earlier release
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) removeTree(folders->path());
        ::close(lock);
    }
}

fs::path PageFolder::temporaryFolder() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

}  // namespace rt
