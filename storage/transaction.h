// The program's multi-file transaction: the tables that began it, the stores (data files)
// they use, each once, and its commit over all of them.
//
// Invariants:
//   1. A store is in the list exactly while it is inTransaction(): its operations end
//      without committing, whichever table runs them, until the transaction ends.
//   2. Commit and rollback end the transaction for every table of the list, also when the
//      commit fails; the list is then empty.
//   3. A table leaves the list when it is destroyed; its changes stay with its store and are
//      committed or rolled back with the others. The last table leaving rolls back.
//
// Commit, by the number of stores with changes:
//   none   nothing is written
//   one    that store's own commit
//   more   1. open the control file (5 when another program is committing: rolled back)
//          2. list a number n: the time in seconds, plus 1 while the file lists it
//          3. each store in list order: marker (n, control file name, relative to the store's
//             folder when it lies there) and phase 1; when one fails, withdraw the stores
//             prepared so far and prepare no more
//          4. unlist n, unless a prepared store could not be withdrawn: recovery must then
//             undo that store, and n listed tells it to
//          5. no failure: phase 2 of every store. Unlisting n was the transaction's commit
//             point: a store whose phase 2 fails is completed by its recovery, and the
//             commit succeeds
//   then   every store drops what is still pending
//
// Not thread-safe: the runtime calls the driver for one operation at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/control_file.h"
#include "storage/lock_wait.h"
#include "vtx/error_codes.h"

namespace vtx {

struct OpenStore;
class Store;

// A table taking part; told when the transaction ends so that it clears its flag.
class TransactionMember {
public:
    virtual void transactionEnded() = 0;

protected:
    ~TransactionMember() = default;
};

class Transaction {
public:
    // Seconds, as transaction numbers count them.
    using Clock = std::function<std::uint32_t()>;

    // The control file's name when none is set: next to the transaction's first data file.
    static constexpr const char* kDefaultControlFileName = "VORTANEX.TCF";

    // Opens the control file through env.
    explicit Transaction(Env& env);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Adds the table, and its store unless already there. Changes the store holds from
    // before (stream mode's) are committed first: they are not the transaction's. With a
    // lock limit, a store waits that long at most for its writer's lock (then 32).
    ErrorCode join(TransactionMember& table, std::shared_ptr<OpenStore> store,
                   std::optional<LockClock::duration> lockLimit = std::nullopt);
    void leave(TransactionMember& table);

    // controlFile: the name set for the control file; empty for the default.
    ErrorCode commit(const std::string& controlFile);
    void rollback();

    // The control file that the last commit could not create (no file has its name: its
    // folder is missing or refuses new files), whose error that commit answered; empty when
    // the commit had its control file or needed none.
    const std::string& controlFileNotCreated() const { return m_controlFileNotCreated; }

    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    ErrorCode commitTogether(const std::vector<OpenStore*>& stores, const std::string& controlFile);
    void end();

    Env& m_env;
    Clock m_clock;
    std::vector<std::shared_ptr<OpenStore>> m_stores;
    std::vector<TransactionMember*> m_tables;
    std::string m_controlFileNotCreated;
};

}  // namespace vtx
