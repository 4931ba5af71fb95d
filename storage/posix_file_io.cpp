// The POSIX FileIo: one open file description per FileIo object.
//
// Reads and writes use pread/pwrite and are retried (EINTR, short transfers) until whole; only
// the end of the file stops a read early. flush() is fdatasync. Byte-range locks are
// open-file-description locks (F_OFD_SETLK): they belong to the FileIo, not to the process, so
// two FileIo objects of one process exclude each other exactly as two processes do, and
// destroying a FileIo releases all of its locks.
//
// The descriptor is opened read-write whenever the file allows it, whatever access was asked
// for: an exclusive lock needs a writable descriptor, and readers take locks too. The access
// asked for is enforced here instead (EBADF, as the kernel would answer). A file that only
// opens read-only can still be read, but lock() on it fails with EBADF.
//
// Sharing modes are emulated with locks on reserved bytes above every lock of the data-file
// format (those all lie below 2^32 + 1100):
//
//   offset            byte            locked (shared) by every open that
//   kSharingBase + 0  guard           is checking its sharing (exclusive lock, held briefly)
//   kSharingBase + 1  reading         may read
//   kSharingBase + 2  writing         may write
//   kSharingBase + 3  denies reading  denies reading to others (deny read, deny all)
//   kSharingBase + 4  denies writing  denies writing to others (deny write, deny all)
//
// An open first announces itself on its bytes, then looks for another open that denies what it
// does or does what it denies, and fails with EACCES when it finds one. Because every open
// announces before it looks, of two conflicting opens the later one always sees the earlier.
// The guard serialises the checks so that two racing opens do not both give up; an open that
// cannot take the guard (a read-only descriptor, or a guard held too long) still checks safely.
// Compatibility sharing behaves like deny none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <thread>

#include "vtx/file_io.h"

namespace vtx {

namespace {

static_assert(sizeof(off_t) == 8, "file offsets must be 64-bit");

constexpr std::uint64_t kMaxOffset = std::numeric_limits<off_t>::max();
constexpr std::uint64_t kSharingBase = (std::uint64_t{1} << 32) + (std::uint64_t{1} << 20);
constexpr std::uint64_t kGuardByte = kSharingBase;
constexpr std::uint64_t kReadingByte = kSharingBase + 1;
constexpr std::uint64_t kWritingByte = kSharingBase + 2;
constexpr std::uint64_t kDeniesReadingByte = kSharingBase + 3;
constexpr std::uint64_t kDeniesWritingByte = kSharingBase + 4;

constexpr auto kGuardPatience = std::chrono::seconds(1);

bool rangeFits(std::uint64_t offset, std::uint64_t length, std::uint64_t end) {
    return offset <= end && length <= end - offset;
}

flock lockRequest(short type, std::uint64_t offset, std::uint64_t length) {
    flock request{};  // l_pid must be 0 for open-file-description locks
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = static_cast<off_t>(offset);
    request.l_len = static_cast<off_t>(length);
    return request;
}

// Sets, changes or removes a lock without waiting. A refused lock is EAGAIN, whichever of
// EACCES and EAGAIN the kernel reported.
int setLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
    flock request = lockRequest(type, offset, length);
    while (::fcntl(fd, F_OFD_SETLK, &request) != 0) {
        if (errno == EINTR) continue;
        return errno == EACCES || errno == EAGAIN ? EAGAIN : errno;
    }
    return 0;
}

// Whether another open file description holds any lock on the byte at offset.
int lockedByOthers(int fd, std::uint64_t offset, bool& locked) {
    flock request = lockRequest(F_WRLCK, offset, 1);
    if (::fcntl(fd, F_OFD_GETLK, &request) != 0) return errno;
    locked = request.l_type != F_UNLCK;
    return 0;
}

bool takeGuard(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kGuardPatience;
    for (;;) {
        const int result = setLock(fd, F_WRLCK, kGuardByte, 1);
        if (result != EAGAIN) return result == 0;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Announces this open's access and denials and checks them against every other open. On
// failure the caller closes the descriptor, which drops whatever was announced.
int claimSharing(int fd, Access access, Sharing sharing) {
    const bool reads = access != Access::WriteOnly;
    const bool writes = access != Access::ReadOnly;
    const bool deniesReading = sharing == Sharing::DenyRead || sharing == Sharing::DenyAll;
    const bool deniesWriting = sharing == Sharing::DenyWrite || sharing == Sharing::DenyAll;

    // Each claim: the byte this open announces on, and the byte whose holders conflict with it.
    struct Claim {
        bool made;
        std::uint64_t announced;
        std::uint64_t conflicting;
    };
    const Claim claims[] = {
        {reads, kReadingByte, kDeniesReadingByte},
        {writes, kWritingByte, kDeniesWritingByte},
        {deniesReading, kDeniesReadingByte, kReadingByte},
        {deniesWriting, kDeniesWritingByte, kWritingByte},
    };

    const bool guarded = takeGuard(fd);
    int result = 0;
    for (const Claim& claim : claims) {
        if (claim.made && result == 0) result = setLock(fd, F_RDLCK, claim.announced, 1);
    }
    for (const Claim& claim : claims) {
        if (!claim.made || result != 0) continue;
        bool conflict = false;
        result = lockedByOthers(fd, claim.conflicting, conflict);
        if (result == 0 && conflict) result = EACCES;
    }
    if (guarded) setLock(fd, F_UNLCK, kGuardByte, 1);
    return result;
}

int openRetrying(const std::string& path, int flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Opens read-write when the file allows it (see the top of this file), else as asked.
int openDescriptor(const OpenRequest& request, int& fd) {
    const int common = O_CLOEXEC | (request.create ? O_CREAT : 0);
    fd = openRetrying(request.path, O_RDWR | common);
    if (fd >= 0) return 0;
    if (request.access == Access::ReadWrite ||
        (errno != EACCES && errno != EROFS && errno != EPERM))
        return errno;
    fd = openRetrying(request.path,
                      (request.access == Access::ReadOnly ? O_RDONLY : O_WRONLY) | common);
    return fd >= 0 ? 0 : errno;
}

int flushDirectoryOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const char* directory = parent.empty() ? "." : parent.c_str();
    const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

class PosixFile final : public FileIo {
public:
    PosixFile(int fd, Access access, bool durableFlush)
        : m_fd(fd), m_access(access), m_durableFlush(durableFlush) {}
    ~PosixFile() override { ::close(m_fd); }

    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    int read(std::uint64_t offset, std::span<std::uint8_t> buffer,
             std::size_t& bytesRead) override {
        bytesRead = 0;
        if (m_access == Access::WriteOnly) return EBADF;
        if (!rangeFits(offset, buffer.size(), kMaxOffset)) return EINVAL;
        while (bytesRead < buffer.size()) {
            const ssize_t n = ::pread(m_fd, buffer.data() + bytesRead, buffer.size() - bytesRead,
                                      static_cast<off_t>(offset + bytesRead));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) break;  // end of file
            bytesRead += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (m_access == Access::ReadOnly) return EBADF;
        if (!rangeFits(offset, data.size(), kMaxOffset)) return EINVAL;
        std::size_t written = 0;
        while (written < data.size()) {
            const ssize_t n = ::pwrite(m_fd, data.data() + written, data.size() - written,
                                       static_cast<off_t>(offset + written));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno;
            if (n == 0) return EIO;  // no progress and no reason given
            written += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int truncate(std::uint64_t length) override {
        if (m_access == Access::ReadOnly) return EBADF;
        if (length > kMaxOffset) return EINVAL;
        while (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int flush() override {
        if (!m_durableFlush) return 0;
        while (::fdatasync(m_fd) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int size(std::uint64_t& length) override {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0) return errno;
        length = static_cast<std::uint64_t>(status.st_size);
        return 0;
    }

    // Locks must stay below the sharing bytes, or an unlock could drop this open's sharing.
    int lock(std::uint64_t offset, std::uint64_t length) override {
        if (length == 0 || !rangeFits(offset, length, kSharingBase)) return EINVAL;
        return setLock(m_fd, F_WRLCK, offset, length);
    }

    int unlock(std::uint64_t offset, std::uint64_t length) override {
        if (length == 0 || !rangeFits(offset, length, kSharingBase)) return EINVAL;
        return setLock(m_fd, F_UNLCK, offset, length);
    }

private:
    int m_fd;
    Access m_access;
    bool m_durableFlush;
};

}  // namespace

// An open that may create the file flushes its directory, so that a new file's name survives
// a power loss.
int openPosixFile(const OpenRequest& request, std::unique_ptr<FileIo>& file) {
    int fd = -1;
    if (const int result = openDescriptor(request, fd); result != 0) return result;
    int result = claimSharing(fd, request.access, request.sharing);
    if (result == 0 && request.create) result = flushDirectoryOf(request.path);
    if (result != 0) {
        ::close(fd);
        return result;
    }
    file = std::make_unique<PosixFile>(fd, request.access, request.durableFlush);
    return 0;
}

// Flushes the directory as well, so that the removal survives a power loss.
int removePosixFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return errno;
    return flushDirectoryOf(path);
}

// Never replaces an existing file (EEXIST). Flushes both directories, so that the new name
// and the old one's absence survive a power loss.
int renamePosixFile(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    const int error = flushDirectoryOf(to);
    const bool sameDirectory =
        std::filesystem::path(from).parent_path() == std::filesystem::path(to).parent_path();
    return error != 0 || sameDirectory ? error : flushDirectoryOf(from);
}

}  // namespace vtx
