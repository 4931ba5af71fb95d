// The multi-file transaction: its list of tables and stores, and its commit.
#include "storage/transaction.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

#include "storage/open_stores.h"
#include "storage/record_keys.h"
#include "storage/store.h"
#include "storage/transaction_recovery.h"

namespace vtx {
namespace {

std::uint32_t secondsNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

// Withdraws every store; false when one of them could not be.
bool withdrawAll(const std::vector<OpenStore*>& stores) {
    bool all = true;
    for (OpenStore* open : stores)
        all = open->store->withdraw() == kOk && all;
    return all;
}

ErrorCode firstError(ErrorCode a, ErrorCode b) {
    return a != kOk ? a : b;
}

}  // namespace

Transaction::Transaction(Env& env) : m_env(env), m_clock(secondsNow) {}

Transaction::~Transaction() = default;

ErrorCode Transaction::join(TransactionMember& table, std::shared_ptr<OpenStore> open,
                            std::optional<LockClock::duration> lockLimit) {
    Store& store = *open->store;
    if (!store.inTransaction()) {
        if (const ErrorCode error = store.endOperation(); error != kOk) return error;
        if (const ErrorCode error = store.joinTransaction(lockLimit); error != kOk) {
            store.leaveTransaction();
            return error;
        }
        m_stores.push_back(std::move(open));
    }
    m_tables.push_back(&table);
    return kOk;
}

void Transaction::leave(TransactionMember& table) {
    std::erase(m_tables, &table);
    if (m_tables.empty() && !m_stores.empty()) rollback();
}

ErrorCode Transaction::commit(const std::string& controlFile) {
    m_controlFileNotCreated.clear();
    std::vector<OpenStore*> changed;
    for (const std::shared_ptr<OpenStore>& open : m_stores)
        if (open->store->changed()) changed.push_back(open.get());
    ErrorCode error = kOk;
    if (changed.size() == 1) {
        error = changed.front()->store->commit();
    } else if (changed.size() > 1) {
        const std::string name =
            !controlFile.empty() ? controlFile
                                 : (std::filesystem::path(m_stores.front()->path).parent_path() /
                                    kDefaultControlFileName)
                                       .string();
        error = commitTogether(changed, name);
    }
    end();
    return error;
}

void Transaction::rollback() {
    end();
}

ErrorCode Transaction::commitTogether(const std::vector<OpenStore*>& stores,
                                      const std::string& controlFile) {
    std::unique_ptr<ControlFile> control;
    int osError = 0;
    ErrorCode error =
        ControlFile::open(m_env, controlFile, ControlFile::Use::Commit, control, osError);
    // A control file that exists but cannot be opened is held by another program's commit,
    // which denies all sharing (or refuses writing itself); one that does not exist could not
    // be created.
    if (error != kOk && !m_env.identify(controlFile)) m_controlFileNotCreated = controlFile;
    std::uint32_t number = 0;
    if (error == kOk) error = control->firstFreeNumber(m_clock(), number);
    if (error == kOk) error = control->add(number);
    if (error != kOk) return error;

    // A store whose phase 1 failed may have announced its shadow area all the same; its
    // withdrawal tells (a store that cannot tell refuses it).
    std::vector<OpenStore*> prepared;
    for (OpenStore* open : stores) {
        prepared.push_back(open);
        error = open->store->prepare(
            TransactionMarker{number, markerControlFileName(controlFile, open->path)});
        if (error != kOk) break;
    }
    const bool withdrawn = error == kOk || withdrawAll(prepared);
    ErrorCode controlError = withdrawn ? control->remove(number) : kOk;
    control.reset();
    // Unlisting failed: whether n is still listed is unknown, so the stores must not pass
    // their commit point one by one. Withdrawn, they keep the old state either way.
    if (error == kOk && controlError != kOk) {
        withdrawAll(prepared);
        return controlError;
    }
    if (error != kOk) return firstError(error, controlError);
    for (OpenStore* open : stores)
        error = firstError(error, open->store->commitPrepared());
    return error;
}

// Drops what is still pending (everything, after a failure or a rollback), returns every
// store to its read phase and clears every table's flag.
void Transaction::end() {
    const std::vector<TransactionMember*> tables = std::exchange(m_tables, {});
    const std::vector<std::shared_ptr<OpenStore>> stores = std::exchange(m_stores, {});
    for (const std::shared_ptr<OpenStore>& open : stores) {
        if (open->store->changed()) open->store->discard();
        open->store->leaveTransaction();
    }
    for (TransactionMember* table : tables)
        table->transactionEnded();
}

}  // namespace vtx
