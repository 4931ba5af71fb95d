// MemoryDisk and its FileIo. One mutex guards the whole disk, so FileIo objects of one disk may
// be used from several threads. The rules the disk keeps are in fault_file_io.h.
#include "tests/support/fault_file_io.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <mutex>

namespace vtx::test {

namespace {

// A test disk, not a real one: a write beyond this is a bug in the caller (EFBIG).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 28;

struct HeldLock {
    std::uint64_t owner;
    std::uint64_t begin;  // [begin, end)
    std::uint64_t end;
};

struct OpenEntry {
    std::uint64_t owner;
    Access access;
    Sharing sharing;
};

struct FileImages {
    std::vector<std::uint8_t> current;
    std::vector<std::uint8_t> durable;
    std::vector<HeldLock> locks;
    std::vector<OpenEntry> opens;
};

bool reads(Access access) {
    return access != Access::WriteOnly;
}
bool writes(Access access) {
    return access != Access::ReadOnly;
}
bool deniesReading(Sharing s) {
    return s == Sharing::DenyRead || s == Sharing::DenyAll;
}
bool deniesWriting(Sharing s) {
    return s == Sharing::DenyWrite || s == Sharing::DenyAll;
}

bool denies(const OpenEntry& denier, const OpenEntry& user) {
    return (reads(user.access) && deniesReading(denier.sharing)) ||
           (writes(user.access) && deniesWriting(denier.sharing));
}

void place(std::vector<std::uint8_t>& image, std::uint64_t offset,
           std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (image.size() < offset + bytes.size()) image.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

struct MemoryDisk::State {
    mutable std::mutex mutex;
    std::map<std::string, FileImages> files;  // nodes stay put, so handles point into it
    FaultPlan plan;
    std::uint64_t writes = 0;
    std::uint64_t flushes = 0;
    std::uint64_t writesBeforePlan = 0;
    std::uint64_t flushesBeforePlan = 0;
    bool poweredOff = false;
    std::uint64_t powerLosses = 0;  // a handle opened before the latest power loss is dead
    std::uint64_t nextOwner = 1;

    void losePower() {
        for (auto& [path, file] : files) {
            file.current = file.durable;
            file.locks.clear();
            file.opens.clear();
        }
        poweredOff = true;
        ++powerLosses;
    }
};

namespace {

class MemoryFile final : public FileIo {
public:
    MemoryFile(std::shared_ptr<MemoryDisk::State> disk, FileImages& file, const OpenEntry& entry,
               bool durableFlush)
        : m_disk(std::move(disk)),
          m_file(file),
          m_owner(entry.owner),
          m_access(entry.access),
          m_durableFlush(durableFlush),
          m_powerLosses(m_disk->powerLosses) {}

    ~MemoryFile() override {
        std::lock_guard guard(m_disk->mutex);
        std::erase_if(m_file.locks, [&](const HeldLock& held) { return held.owner == m_owner; });
        std::erase_if(m_file.opens, [&](const OpenEntry& open) { return open.owner == m_owner; });
    }

    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int read(std::uint64_t offset, std::span<std::uint8_t> buffer,
             std::size_t& bytesRead) override {
        std::lock_guard guard(m_disk->mutex);
        bytesRead = 0;
        if (!alive()) return EIO;
        if (m_access == Access::WriteOnly) return EBADF;
        const auto& image = m_file.current;
        if (offset >= image.size()) return 0;
        bytesRead =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), image.size() - offset));
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), bytesRead, buffer.begin());
        return 0;
    }

    int write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (m_access == Access::ReadOnly) return EBADF;
        if (offset > kMaxFileBytes || data.size() > kMaxFileBytes - offset) return EFBIG;
        const FaultPlan& plan = m_disk->plan;
        const std::uint64_t number = ++m_disk->writes - m_disk->writesBeforePlan;
        if (number == plan.failWrite) return EIO;
        const bool cut = number == plan.shortWrite;
        place(m_file.current, offset,
              cut ? data.first(std::min(data.size(), plan.shortWriteBytes)) : data);
        if (number == plan.powerLossAfterWrite) m_disk->losePower();
        return cut ? ENOSPC : 0;
    }

    int truncate(std::uint64_t length) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (m_access == Access::ReadOnly) return EBADF;
        if (length > kMaxFileBytes) return EFBIG;
        m_file.current.resize(length);
        return 0;
    }

    int flush() override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (!m_durableFlush) return 0;
        const std::uint64_t number = ++m_disk->flushes - m_disk->flushesBeforePlan;
        m_file.durable = m_file.current;
        if (number == m_disk->plan.powerLossAfterFlush) m_disk->losePower();
        return 0;
    }

    int size(std::uint64_t& length) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        length = m_file.current.size();
        return 0;
    }

    int lock(std::uint64_t offset, std::uint64_t length) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (!validRange(offset, length)) return EINVAL;
        const std::uint64_t end = offset + length;
        for (const HeldLock& held : m_file.locks) {
            if (held.owner != m_owner && held.begin < end && offset < held.end) return EAGAIN;
        }
        m_file.locks.push_back({m_owner, offset, end});
        return 0;
    }

    // Removes the range from this FileIo's locks, keeping the parts of them outside it.
    int unlock(std::uint64_t offset, std::uint64_t length) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (!validRange(offset, length)) return EINVAL;
        const std::uint64_t end = offset + length;
        std::vector<HeldLock> kept;
        for (const HeldLock& held : m_file.locks) {
            if (held.owner != m_owner || held.end <= offset || end <= held.begin) {
                kept.push_back(held);
                continue;
            }
            if (held.begin < offset) kept.push_back({m_owner, held.begin, offset});
            if (end < held.end) kept.push_back({m_owner, end, held.end});
        }
        m_file.locks = std::move(kept);
        return 0;
    }

private:
    bool alive() const { return !m_disk->poweredOff && m_powerLosses == m_disk->powerLosses; }

    static bool validRange(std::uint64_t offset, std::uint64_t length) {
        return length != 0 && length <= std::numeric_limits<std::uint64_t>::max() - offset;
    }

    std::shared_ptr<MemoryDisk::State> m_disk;
    FileImages& m_file;
    std::uint64_t m_owner;
    Access m_access;
    bool m_durableFlush;
    std::uint64_t m_powerLosses;
};

}  // namespace

MemoryDisk::MemoryDisk() : m_state(std::make_shared<State>()) {}

int MemoryDisk::open(const OpenRequest& request, std::unique_ptr<FileIo>& file) {
    std::lock_guard guard(m_state->mutex);
    if (m_state->poweredOff) return EIO;
    auto found = m_state->files.find(request.path);
    if (found == m_state->files.end()) {
        if (!request.create) return ENOENT;
        found = m_state->files.emplace(request.path, FileImages{}).first;
    }
    FileImages& images = found->second;
    const OpenEntry entry{m_state->nextOwner++, request.access, request.sharing};
    for (const OpenEntry& other : images.opens) {
        if (denies(other, entry) || denies(entry, other)) return EACCES;
    }
    images.opens.push_back(entry);
    file = std::make_unique<MemoryFile>(m_state, images, entry, request.durableFlush);
    return 0;
}

void MemoryDisk::setFaultPlan(const FaultPlan& plan) {
    std::lock_guard guard(m_state->mutex);
    m_state->plan = plan;
    m_state->writesBeforePlan = m_state->writes;
    m_state->flushesBeforePlan = m_state->flushes;
}

void MemoryDisk::restart() {
    std::lock_guard guard(m_state->mutex);
    m_state->plan = FaultPlan{};
    m_state->poweredOff = false;
}

bool MemoryDisk::poweredOff() const {
    std::lock_guard guard(m_state->mutex);
    return m_state->poweredOff;
}

std::uint64_t MemoryDisk::writeCount() const {
    std::lock_guard guard(m_state->mutex);
    return m_state->writes;
}

std::uint64_t MemoryDisk::flushCount() const {
    std::lock_guard guard(m_state->mutex);
    return m_state->flushes;
}

int MemoryDisk::remove(const std::string& path) {
    std::lock_guard guard(m_state->mutex);
    const auto found = m_state->files.find(path);
    if (found == m_state->files.end()) return ENOENT;
    if (!found->second.opens.empty()) return EACCES;
    m_state->files.erase(found);
    return 0;
}

int MemoryDisk::rename(const std::string& from, const std::string& to) {
    std::lock_guard guard(m_state->mutex);
    const auto found = m_state->files.find(from);
    if (found == m_state->files.end()) return ENOENT;
    if (!found->second.opens.empty()) return EACCES;
    if (m_state->files.contains(to)) return EEXIST;
    auto node = m_state->files.extract(found);
    node.key() = to;
    m_state->files.insert(std::move(node));
    return 0;
}

bool MemoryDisk::exists(const std::string& path) const {
    std::lock_guard guard(m_state->mutex);
    return m_state->files.contains(path);
}

std::vector<std::uint8_t> MemoryDisk::contents(const std::string& path) const {
    std::lock_guard guard(m_state->mutex);
    const auto found = m_state->files.find(path);
    return found == m_state->files.end() ? std::vector<std::uint8_t>{} : found->second.current;
}

std::vector<std::uint8_t> MemoryDisk::durableContents(const std::string& path) const {
    std::lock_guard guard(m_state->mutex);
    const auto found = m_state->files.find(path);
    return found == m_state->files.end() ? std::vector<std::uint8_t>{} : found->second.durable;
}

void MemoryDisk::setContents(const std::string& path, std::vector<std::uint8_t> bytes) {
    std::lock_guard guard(m_state->mutex);
    FileImages& images = m_state->files[path];
    images.current = bytes;
    images.durable = std::move(bytes);
}

}  // namespace vtx::test
