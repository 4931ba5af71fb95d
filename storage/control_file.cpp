// The transaction control file's records: one key per listed transaction number.
#include "storage/control_file.h"

#include <optional>

#include "storage/record.h"

namespace vtx {
namespace {

std::string numberKey(std::uint32_t number) {
    std::string key(4, '\0');
    for (int i = 3; i >= 0; --i, number >>= 8)
        key[static_cast<std::size_t>(i)] = static_cast<char>(number & 0xFF);
    return key;
}

}  // namespace

ErrorCode ControlFile::open(Env& env, const std::string& path, Use use,
                            std::unique_ptr<ControlFile>& out, int& osError) {
    const bool commit = use == Use::Commit;
    const OpenRequest request{.path = path,
                              .access = commit ? Access::ReadWrite : Access::ReadOnly,
                              .sharing = commit ? Sharing::DenyAll : Sharing::DenyNone,
                              .create = commit};
    std::unique_ptr<FileIo> file;
    osError = env.openFile(request, file);
    if (osError != 0) return errorFromErrno(osError);
    StoreOptions options;
    options.shared = !commit;
    options.readOnly = !commit;
    options.env = &env;
    std::unique_ptr<Store> store;
    if (const ErrorCode error = Store::open(std::move(file), std::move(options), store);
        error != kOk)
        return error;
    out.reset(new ControlFile(std::move(store)));
    return kOk;
}

ErrorCode ControlFile::holds(std::uint32_t number, bool& held) {
    std::optional<Record> found;
    const ErrorCode error = m_store->find(numberKey(number), found);
    const ErrorCode ended = m_store->endOperation();
    held = found.has_value();
    return error != kOk ? error : ended;
}

ErrorCode ControlFile::firstFreeNumber(std::uint32_t from, std::uint32_t& number) {
    for (number = from;; ++number) {
        bool held = false;
        if (const ErrorCode error = holds(number, held); error != kOk || !held) return error;
    }
}

ErrorCode ControlFile::add(std::uint32_t number) {
    return change(number, true);
}

ErrorCode ControlFile::remove(std::uint32_t number) {
    return change(number, false);
}

// One change, committed at once; a failed change is dropped.
ErrorCode ControlFile::change(std::uint32_t number, bool listed) {
    ErrorCode error = m_store->beginWrite();
    if (error == kOk)
        error =
            listed ? m_store->insert(numberKey(number), {}) : m_store->remove(numberKey(number));
    if (error != kOk) m_store->discard();
    const ErrorCode ended = m_store->endOperation();
    return error != kOk ? error : ended;
}

}  // namespace vtx
