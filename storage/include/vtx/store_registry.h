// The program's one entry to the store, shared by all its table handles: it keeps one open
// store per data file for every handle on that file, and the program's one multi-file
// transaction. Everything the store asks of the operating system goes through the Env it
// is given.
//
// Thread-safe, the transaction aside.
#pragma once

#include <memory>
#include <string>

#include "vtx/env.h"
#include "vtx/error_codes.h"

namespace vtx {

class OpenStores;

class StoreRegistry {
public:
    // env must outlive the registry.
    explicit StoreRegistry(Env& env = systemEnv());
    ~StoreRegistry();
    StoreRegistry(const StoreRegistry&) = delete;
    StoreRegistry& operator=(const StoreRegistry&) = delete;

    Env& env();

    // The transaction control file named by the last "TCF=" command (or the program's
    // settings), for every table; empty: VORTANEX.TCF next to a transaction's first file.
    // Markers record it by its name alone when it lies beside their data file, else as given.
    void setTransactionControlFile(std::string name);
    std::string transactionControlFile();
    // The control file that the program's last commit of several files could not create
    // (its folder is missing or refuses new files): that commit's error came from there, not
    // from a data file. Empty after any other commit.
    std::string controlFileNotCreated();
    // Why the last opening of a data file could not settle a change that a crash cut short
    // (its control file is missing, say), which made it fail with 36; empty when the last
    // opening failed otherwise or succeeded.
    std::string recoveryRefusal();

    // Deletes a data file; 5, leaving it as it is, while another handle or process has it
    // open.
    ErrorCode removeFile(const std::string& path);

    // The open stores and the transaction, for the store's own code (storage/open_stores.h).
    OpenStores& stores() { return *m_stores; }

private:
    std::unique_ptr<OpenStores> m_stores;
};

}  // namespace vtx
