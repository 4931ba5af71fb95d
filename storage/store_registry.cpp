// The registry of open stores: lookup by device and inode or by identity, opening on first use.
#include "storage/store_registry.h"

#include <sys/stat.h>

#include <utility>

namespace vtx {

StoreRegistry::StoreRegistry(FileOpener opener, FileRemover remover)
    : m_opener(std::move(opener)), m_remover(std::move(remover)) {}

ErrorCode StoreRegistry::removeFile(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    const int osError = m_remover(path);
    return osError == 0 ? kOk : errorFromErrno(osError);
}

void StoreRegistry::setTransactionControlFile(std::string name) {
    const std::lock_guard lock(m_mutex);
    m_transactionControlFile = std::move(name);
}

std::string StoreRegistry::transactionControlFile() {
    const std::lock_guard lock(m_mutex);
    return m_transactionControlFile;
}

std::optional<StoreRegistry::FileKey> StoreRegistry::keyOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileKey{static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino)};
}

std::shared_ptr<OpenStore> StoreRegistry::find(const std::string& identity,
                                               const std::optional<FileKey>& key) {
    for (const Entry& entry : m_entries) {
        const bool same = key || entry.key ? entry.key == key : entry.identity == identity;
        if (!same) continue;
        if (std::shared_ptr<OpenStore> open = entry.store.lock()) return open;
    }
    return nullptr;
}

ErrorCode StoreRegistry::acquire(const TableName& name, StoreOpening opening,
                                 std::shared_ptr<OpenStore>& out) {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [](const Entry& entry) { return entry.store.expired(); });

    const std::string path = findExistingFile(name.path).value_or(name.path).string();
    if (std::shared_ptr<OpenStore> open = find(name.identity, keyOf(path))) {
        out = std::move(open);
        return kOk;
    }

    std::unique_ptr<FileIo> file;
    const OpenRequest request{.path = path,
                              .access = opening.access,
                              .sharing = opening.sharing,
                              .create = opening.create};
    if (const int osError = m_opener(request, file); osError != 0) return errorFromErrno(osError);

    auto open = std::make_shared<OpenStore>(OpenStore{.identity = name.identity,
                                                      .path = path,
                                                      .access = opening.access,
                                                      .sharing = opening.sharing,
                                                      .store = nullptr});
    const ErrorCode error = Store::open(std::move(file), std::move(opening.options), open->store);
    if (error != kOk) return error;

    // The key is taken again: a file that this open created had none before.
    m_entries.push_back(Entry{name.identity, keyOf(path), open});
    out = std::move(open);
    return kOk;
}

}  // namespace vtx
