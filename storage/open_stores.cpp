// The registry of open stores: lookup by device and inode or by identity, opening on first use.
#include "storage/open_stores.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>
#include <utility>
#include <vector>

#include "storage/transaction_recovery.h"

namespace vtx {

namespace {

constexpr std::size_t kCopyChunkBytes = 64 * 1024;

ErrorCode copyBytes(FileIo& source, FileIo& target) {
    if (const int osError = target.truncate(0); osError != 0) return errorFromErrno(osError);
    std::vector<std::uint8_t> chunk(kCopyChunkBytes);
    for (std::uint64_t offset = 0;; offset += chunk.size()) {
        std::size_t read = 0;
        if (const int osError = source.read(offset, chunk, read); osError != 0)
            return errorFromErrno(osError);
        if (const int osError = target.write(offset, std::span(chunk).first(read)); osError != 0)
            return errorFromErrno(osError);
        if (read < chunk.size()) break;
    }
    return errorFromErrno(target.flush());
}

// Deny read lets others write, so it locks every operation like deny none.
HeaderLocking headerLockingFor(Sharing sharing) {
    switch (sharing) {
        case Sharing::DenyAll:
            return HeaderLocking::None;
        case Sharing::DenyWrite:
            return HeaderLocking::CommitOnly;
        case Sharing::Compatibility:
        case Sharing::DenyRead:
        case Sharing::DenyNone:
            break;
    }
    return HeaderLocking::EveryOperation;
}

}  // namespace

OpenStores::OpenStores(Env& env) : m_env(env) {}

ErrorCode OpenStores::openDenyingAll(const std::string& path, Access access, bool create,
                                     std::unique_ptr<FileIo>& file) {
    const OpenRequest request{
        .path = path, .access = access, .sharing = Sharing::DenyAll, .create = create};
    return errorFromErrno(m_env.openFile(request, file));
}

ErrorCode OpenStores::removeFile(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    std::unique_ptr<FileIo> check;
    if (const ErrorCode error = openDenyingAll(path, Access::ReadWrite, false, check); error != kOk)
        return error;
    check.reset();
    return errorFromErrno(m_env.removeFile(path));
}

ErrorCode OpenStores::renameFile(const std::string& from, const std::string& to) {
    const std::lock_guard lock(m_mutex);
    std::unique_ptr<FileIo> check;
    if (const ErrorCode error = openDenyingAll(from, Access::ReadWrite, false, check); error != kOk)
        return error;
    check.reset();
    const int osError = m_env.renameFile(from, to);
    return osError == EEXIST ? kAccessDenied : errorFromErrno(osError);
}

// The source stays open denying all for the whole copy, so no one changes it meanwhile.
ErrorCode OpenStores::copyFile(const std::string& from, const std::string& to) {
    const std::lock_guard lock(m_mutex);
    std::unique_ptr<FileIo> source;
    if (const ErrorCode error = openDenyingAll(from, Access::ReadOnly, false, source); error != kOk)
        return error;
    std::unique_ptr<FileIo> target;
    if (const ErrorCode error = openDenyingAll(to, Access::ReadWrite, true, target); error != kOk)
        return error;
    return copyBytes(*source, *target);
}

void OpenStores::setTransactionControlFile(std::string name) {
    const std::lock_guard lock(m_mutex);
    m_transactionControlFile = std::move(name);
}

std::string OpenStores::transactionControlFile() {
    const std::lock_guard lock(m_mutex);
    return m_transactionControlFile;
}

std::string OpenStores::recoveryRefusal() {
    const std::lock_guard lock(m_refusalMutex);
    return m_recoveryRefusal;
}

// Also called by a store's recovery during acquire(), which holds m_mutex.
void OpenStores::setRecoveryRefusal(std::string why) {
    const std::lock_guard lock(m_refusalMutex);
    m_recoveryRefusal = std::move(why);
}

std::shared_ptr<OpenStore> OpenStores::find(const std::string& identity,
                                            const std::optional<FileIdentity>& key) {
    for (const Entry& entry : m_entries) {
        const bool same = key || entry.key ? entry.key == key : entry.identity == identity;
        if (!same) continue;
        if (std::shared_ptr<OpenStore> open = entry.store.lock()) return open;
    }
    return nullptr;
}

ErrorCode OpenStores::acquire(const TableName& name, StoreOpening opening,
                              std::shared_ptr<OpenStore>& out) {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [](const Entry& entry) { return entry.store.expired(); });
    setRecoveryRefusal({});

    const std::string path = findExistingFile(m_env, name.path).value_or(name.path).string();
    if (std::shared_ptr<OpenStore> open = find(name.identity, m_env.identify(path))) {
        out = std::move(open);
        return kOk;
    }

    std::unique_ptr<FileIo> file;
    const OpenRequest request{.path = path,
                              .access = opening.access,
                              .sharing = opening.sharing,
                              .create = opening.create};
    if (const int osError = m_env.openFile(request, file); osError != 0)
        return errorFromErrno(osError);

    auto open = std::make_shared<OpenStore>(OpenStore{.identity = name.identity,
                                                      .path = path,
                                                      .access = opening.access,
                                                      .sharing = opening.sharing,
                                                      .store = nullptr});
    opening.options.headerLocking = headerLockingFor(opening.sharing);
    opening.options.shared = opening.options.headerLocking == HeaderLocking::EveryOperation;
    opening.options.transactionUnfinished = decideByControlFile(
        m_env, path, [this](std::string why) { setRecoveryRefusal(std::move(why)); });
    opening.options.env = &m_env;
    const ErrorCode error = Store::open(std::move(file), std::move(opening.options), open->store);
    if (error != kOk) return error;

    // The key is taken again: a file that this open created had none before.
    m_entries.push_back(Entry{name.identity, m_env.identify(path), open});
    out = std::move(open);
    return kOk;
}

}  // namespace vtx
