// The store's part in a multi-file transaction: deferring commits while it takes part,
// and the commit split at its commit point so that several stores pass it together.
//
//   joined ──prepare──▶ prepared ──commitPrepared──▶ settled (new state)
//                          │
//                          └──────withdraw─────────▶ settled (old state)
//
// prepare() replaces the transaction marker (the last record of the file) and runs phase 1:
// the header at offset 0 then announces a shadow area holding the new state, marker
// included. Recovery of such a file asks whether the marker's transaction is still listed
// in its control file (transaction_recovery.h) and undoes the commit when it is.
//
// withdraw() rewrites the header at offset 0 with committed end and shadow end both at its
// end of data: the announced shadow area is no longer part of the file, the old state
// stands, and the pending changes are dropped.
#include <tuple>

#include "storage/internal_check.h"
#include "storage/store.h"

namespace vtx {

ErrorCode Store::joinTransaction(std::optional<LockClock::duration> lockLimit) {
    m_inTransaction = true;
    if (m_options.readOnly) return kOk;
    return beginWrite(lockLimit);
}

// A refused unlock leaves the store refusing later operations.
void Store::leaveTransaction() {
    m_inTransaction = false;
    m_readPhase = true;
    m_headerChecked = false;
    std::ignore = releaseHeaderLock();  // refused: the store refuses later operations
}

ErrorCode Store::prepare(const TransactionMarker& marker) {
    if (m_refusal != kOk) return m_refusal;
    m_unsettled = kOk;
    ErrorCode phaseError = kOk;
    const ErrorCode error = guarded([&] {
        checkHeader(internal::kDescentHeaderCheck);
        beginChange(internal::kInsertInReadPhase);
        const std::string key = transactionMarkerKey();
        Record old;
        if (m_tree.find(key, old)) m_tree.remove(key);
        m_tree.insert(Record::make(key, encodeTransactionMarker(marker)));
        phaseError = commitPhaseOne();
        m_prepared = phaseError == kOk;
    });
    return error != kOk ? error : phaseError;
}

// Runs after the transaction's commit point (its number unlisted): a failure leaves a file
// that recovery completes.
ErrorCode Store::commitPrepared() {
    if (!m_prepared) return m_refusal;
    m_prepared = false;
    ErrorCode phaseError = kOk;
    const ErrorCode error = guarded([&] { phaseError = commitPhaseTwo(); });
    if (error != kOk) return leaveUnsettled(error);
    return phaseError;
}

ErrorCode Store::withdraw() {
    if (!m_prepared) return m_refusal;
    m_prepared = false;
    const ErrorCode error = guarded([&] {
        FileHeader settled = m_diskHeader;
        settled.committedEnd = settled.shadowEnd = settled.endOfData();
        writeHeader(0, settled);
        m_file.flush();
        if (m_file.error() != kOk) failWrites();
        m_diskHeader = settled;
    });
    discard();
    return error;
}

}  // namespace vtx
