// The recovery decision: the marker of the new state against its control file.
#include "storage/transaction_recovery.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "storage/record.h"
#include "storage/record_keys.h"

namespace vtx {
namespace {

namespace fs = std::filesystem;

// A commit holds the control file for a few flushes; a second is far beyond that.
constexpr auto kConflictPause = std::chrono::milliseconds(5);
constexpr auto kConflictWait = std::chrono::seconds(1);

bool sharingConflict(int osError) {
    return osError == EACCES || osError == EAGAIN;
}

// Where to look for the control file a marker names, in order (see the header).
std::vector<std::string> controlFilePlaces(const std::string& recorded,
                                           const std::string& dataFile) {
    const fs::path name(recorded);
    const fs::path folder = fs::path(dataFile).parent_path();
    if (name.is_relative()) return {(folder / name).string()};
    return {recorded, (folder / name.filename()).string()};
}

// Opens the first of the places that holds a file, which path then names; osError is ENOENT
// when none does (path is then the first).
ErrorCode openControlFile(Env& env, const std::vector<std::string>& places,
                          std::unique_ptr<ControlFile>& control, int& osError, std::string& path) {
    ErrorCode error = kOk;
    for (const std::string& place : places) {
        error = ControlFile::open(env, place, ControlFile::Use::Decide, control, osError);
        if (osError != ENOENT) {
            path = place;
            return error;
        }
    }
    path = places.front();
    return error;
}

RecoveryDecision refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return RecoveryDecision::Refuse;
}

}  // namespace

std::string markerControlFileName(const std::string& controlFile, const std::string& dataFile) {
    const fs::path control(controlFile);
    const bool beside = control.parent_path().lexically_normal() ==
                        fs::path(dataFile).parent_path().lexically_normal();
    return beside ? control.filename().string() : controlFile;
}

RecoveryDecision decideInterruptedCommit(Store& store, Env& env, const std::string& dataFile,
                                         std::string* why) {
    std::optional<Record> record;
    if (store.find(transactionMarkerKey(), record) != kOk)
        return refuse(why, "its transaction marker cannot be read");
    if (!record) return RecoveryDecision::Complete;
    const std::optional<TransactionMarker> marker = decodeTransactionMarker(record->data());
    if (!marker) return refuse(why, "its transaction marker is damaged");
    const std::vector<std::string> places = controlFilePlaces(marker->controlFile, dataFile);
    std::string path;

    const auto deadline = env.now() + kConflictWait;
    std::unique_ptr<ControlFile> control;
    const auto refuseFor = [&](const char* state) {
        return refuse(why, "its transaction control file " + path + state);
    };
    for (;;) {
        int osError = 0;
        const ErrorCode error = openControlFile(env, places, control, osError, path);
        if (osError == ENOENT) return refuseFor(" is missing; restore it and open the file again");
        if (error == kOk) break;
        if (!sharingConflict(osError)) return refuseFor(" cannot be read");
        if (env.now() >= deadline)
            return refuseFor(" is in use by a program committing a change; try again");
        env.sleepFor(kConflictPause);
    }
    bool listed = false;
    if (control->holds(marker->number, listed) != kOk) return refuseFor(" cannot be read");
    return listed ? RecoveryDecision::Undo : RecoveryDecision::Complete;
}

std::function<RecoveryDecision(Store&)> decideByControlFile(
    Env& env, std::string dataFile, std::function<void(std::string)> refused) {
    return [&env, dataFile = std::move(dataFile), refused = std::move(refused)](Store& store) {
        std::string why;
        const RecoveryDecision decision = decideInterruptedCommit(store, env, dataFile, &why);
        if (decision == RecoveryDecision::Refuse) refused(std::move(why));
        return decision;
    };
}

}  // namespace vtx
