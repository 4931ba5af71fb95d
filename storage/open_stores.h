// The store registry's inside (vtx/store_registry.h): one open store per physical data
// file, shared by every table opened on that file.
//
// acquire() hands out shared ownership of an OpenStore; the file and its store are opened by
// the first acquire and closed when the last owner lets go. The first opener's access,
// sharing and store options (the owner password among them) apply to every later user, as
// the tables of one file share the first table's key.
//
// Which open store a name reaches:
//
//   the file exists on disk   the store open on the same device and inode, whatever name it
//                             was opened by (another case, a symlink, a hard link)
//   it does not               the store open under the same identity whose file is not on
//                             disk either (a file of a test's in-memory disk)
//
// The identity alone never decides for a file on disk: on a case-sensitive file system,
// "/data/LIST.VTX" and "/DATA/LIST.VTX" share an identity but are two files.
//
// The sharing of the first open decides the store's header locking (store.h): every
// operation with compatibility, deny none and deny read sharing, commit phase 2 and
// recovery with deny write, none with deny all.
//
// Every store it opens decides an interrupted commit by its transaction marker
// (transaction_recovery.h). It holds the program's one multi-file transaction. Everything it
// and its stores ask of the operating system goes through the Env it is given.
//
// Thread-safe, the transaction aside. A store itself is not: its users take turns.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "storage/store.h"
#include "storage/transaction.h"
#include "vtx/env.h"
#include "vtx/error_codes.h"
#include "vtx/file_io.h"
#include "vtx/file_name.h"

namespace vtx {

struct OpenStore {
    std::string identity;
    std::string path;  // the path the file was opened by
    Access access;     // the first opener's
    Sharing sharing;
    std::unique_ptr<Store> store;
};

// How the first user opens a file; later users share it as it was opened.
struct StoreOpening {
    Access access = Access::ReadWrite;
    Sharing sharing = Sharing::DenyNone;
    bool create = false;
    StoreOptions options;
};

class OpenStores {
public:
    // env must outlive the registry.
    explicit OpenStores(Env& env);

    Env& env() { return m_env; }

    // Shares the store already open on name's file, or opens the file (the existing one
    // whatever the case of its last component, else name.path) and a store over it. Fails
    // with the opener's error mapped to an error number, or with Store::open's.
    ErrorCode acquire(const TableName& name, StoreOpening opening, std::shared_ptr<OpenStore>& out);
    // Whole-file operations. Each first opens the file denying all sharing, so that a file
    // another handle or process has open gives 5 and is left as it is.
    //
    // Deletes a data file.
    ErrorCode removeFile(const std::string& path);
    // Renames a data file; 5 when `to` exists.
    ErrorCode renameFile(const std::string& from, const std::string& to);
    // Copies a data file's bytes to `to`, replacing a file of that name, and flushes them.
    ErrorCode copyFile(const std::string& from, const std::string& to);

    // The transaction control file, as the registry's (vtx/store_registry.h).
    void setTransactionControlFile(std::string name);
    std::string transactionControlFile();
    // Why the last acquire's store refused to settle an interrupted change; empty when it did
    // not (vtx/store_registry.h).
    std::string recoveryRefusal();

    Transaction& transaction() { return m_transaction; }

private:
    struct Entry {
        std::string identity;
        std::optional<FileIdentity> key;  // none for a file that is not on disk
        std::weak_ptr<OpenStore> store;
    };

    ErrorCode openDenyingAll(const std::string& path, Access access, bool create,
                             std::unique_ptr<FileIo>& file);
    void setRecoveryRefusal(std::string why);
    std::shared_ptr<OpenStore> find(const std::string& identity,
                                    const std::optional<FileIdentity>& key);

    Env& m_env;
    std::string m_transactionControlFile;
    std::mutex m_refusalMutex;
    std::string m_recoveryRefusal;
    std::mutex m_mutex;
    std::vector<Entry> m_entries;  // expired ones are dropped at the next acquire
    Transaction m_transaction{m_env};
};

}  // namespace vtx
