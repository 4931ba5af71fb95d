// MemoryDisk and its FileIo. One mutex guards the whole disk, so FileIo objects of one disk may
// be used from several threads. The rules the disk keeps are in fault_file_io.h.
#include "tests/support/fault_file_io.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <random>

namespace vtx::test {

namespace {

// A test disk, not a real one: a write beyond this is a bug in the caller (EFBIG).
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 28;
// What a disk writes whole or not at all.
constexpr std::uint64_t kSectorBytes = 512;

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

// A write or truncation since the file's last flush, as it reached the current image.
struct Pending {
    bool truncation;
    std::uint64_t offset;  // or the length truncated to
    std::vector<std::uint8_t> bytes;
};

struct FileImages {
    std::vector<std::uint8_t> current;
    std::vector<std::uint8_t> durable;
    std::vector<Pending> unflushed;  // in the order made; durable + all of them = current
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

// How many bytes of a write at offset reach the disk in a harsh power loss: none, all, or
// its sectors up to one of the sector boundaries it spans.
std::uint64_t keptBytes(std::mt19937_64& random, std::uint64_t offset, std::uint64_t length) {
    const std::uint64_t firstBoundary = offset / kSectorBytes + 1;
    const std::uint64_t lastBoundary = (offset + length - 1) / kSectorBytes;
    const std::uint64_t boundaries =
        lastBoundary >= firstBoundary ? lastBoundary - firstBoundary + 1 : 0;
    switch (random() % (boundaries == 0 ? 2 : 3)) {
        case 0:
            return 0;
        case 1:
            return length;
        default:
            return (firstBoundary + random() % boundaries) * kSectorBytes - offset;
    }
}

// Rebuilds the file from its durable image and the part of each unflushed change that the
// generator keeps (none of them without one), and tells what became of each.
void settleAfterPowerLoss(const std::string& path, FileImages& file, std::mt19937_64* random,
                          std::vector<UnflushedChange>& report) {
    std::vector<std::uint8_t> image = file.durable;
    for (const Pending& change : file.unflushed) {
        UnflushedChange told{path, change.truncation, change.offset, change.bytes.size(), 0};
        if (change.truncation) {
            told.kept = random && (*random)() % 2 == 1 ? 1 : 0;
            if (told.kept != 0) image.resize(change.offset);
        } else {
            told.kept = random ? keptBytes(*random, change.offset, change.bytes.size()) : 0;
            place(image, change.offset,
                  std::span(change.bytes).first(static_cast<std::size_t>(told.kept)));
        }
        report.push_back(std::move(told));
    }
    file.current = image;
    file.durable = std::move(image);
    file.unflushed.clear();
}

}  // namespace

std::string describe(const std::vector<UnflushedChange>& changes) {
    if (changes.empty()) return "no unflushed change\n";
    std::string text;
    for (const UnflushedChange& c : changes) {
        text +=
            c.path + (c.truncation ? ": truncation to " : ": write at ") + std::to_string(c.offset);
        if (c.truncation) {
            text += c.kept != 0 ? ", kept\n" : ", dropped\n";
        } else {
            text +=
                " of " + std::to_string(c.length) + " bytes, " + std::to_string(c.kept) + " kept\n";
        }
    }
    return text;
}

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

    std::vector<UnflushedChange> lastPowerLoss;

    void losePower() {
        std::mt19937_64 random(plan.harshSeed);
        lastPowerLoss.clear();
        for (auto& [path, file] : files) {
            settleAfterPowerLoss(path, file, plan.harshPowerLoss ? &random : nullptr,
                                 lastPowerLoss);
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
        const auto written = cut ? data.first(std::min(data.size(), plan.shortWriteBytes)) : data;
        place(m_file.current, offset, written);
        if (!written.empty())
            m_file.unflushed.push_back({false, offset, {written.begin(), written.end()}});
        if (number == plan.powerLossAfterWrite) m_disk->losePower();
        return cut ? ENOSPC : 0;
    }

    int truncate(std::uint64_t length) override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (m_access == Access::ReadOnly) return EBADF;
        if (length > kMaxFileBytes) return EFBIG;
        m_file.current.resize(length);
        m_file.unflushed.push_back({true, length, {}});
        return 0;
    }

    int flush() override {
        std::lock_guard guard(m_disk->mutex);
        if (!alive()) return EIO;
        if (!m_durableFlush) return 0;
        const std::uint64_t number = ++m_disk->flushes - m_disk->flushesBeforePlan;
        if (number == m_disk->plan.failFlush) return EIO;
        m_file.durable = m_file.current;
        m_file.unflushed.clear();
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

std::vector<UnflushedChange> MemoryDisk::lastPowerLoss() const {
    std::lock_guard guard(m_state->mutex);
    return m_state->lastPowerLoss;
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

std::vector<std::string> MemoryDisk::fileNames(const std::string& directory) const {
    std::lock_guard guard(m_state->mutex);
    std::vector<std::string> names;
    for (const auto& [path, file] : m_state->files) {
        const std::filesystem::path named(path);
        if (named.parent_path() == std::filesystem::path(directory))
            names.push_back(named.filename().string());
    }
    return names;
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
    images.unflushed.clear();
    images.current = bytes;
    images.durable = std::move(bytes);
}

}  // namespace vtx::test
