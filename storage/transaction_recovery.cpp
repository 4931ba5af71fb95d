// The recovery decision: the marker of the new state against its control file.
#include "storage/transaction_recovery.h"

#include <cerrno>
#include <chrono>
#include <optional>

#include "storage/record.h"
#include "storage/record_keys.h"

namespace vtx {
namespace {

// A commit holds the control file for a few flushes; a second is far beyond that.
constexpr auto kConflictPause = std::chrono::milliseconds(5);
constexpr auto kConflictWait = std::chrono::seconds(1);

bool sharingConflict(int osError) {
    return osError == EACCES || osError == EAGAIN;
}

}  // namespace

RecoveryDecision decideInterruptedCommit(Store& store, Env& env) {
    std::optional<Record> record;
    if (store.find(transactionMarkerKey(), record) != kOk) return RecoveryDecision::Refuse;
    if (!record) return RecoveryDecision::Complete;
    const std::optional<TransactionMarker> marker = decodeTransactionMarker(record->data());
    if (!marker) return RecoveryDecision::Refuse;

    const auto deadline = env.now() + kConflictWait;
    std::unique_ptr<ControlFile> control;
    for (;;) {
        int osError = 0;
        const ErrorCode error =
            ControlFile::open(env, marker->controlFile, ControlFile::Use::Decide, control, osError);
        if (osError == ENOENT) return RecoveryDecision::Complete;
        if (error == kOk) break;
        if (!sharingConflict(osError) || env.now() >= deadline) return RecoveryDecision::Refuse;
        env.sleepFor(kConflictPause);
    }
    bool listed = false;
    if (control->holds(marker->number, listed) != kOk) return RecoveryDecision::Refuse;
    return listed ? RecoveryDecision::Undo : RecoveryDecision::Complete;
}

}  // namespace vtx
