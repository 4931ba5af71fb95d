// The store's consistency checks: the fixed number of each check that can fail, and how a
// failed one is reported to the installed handler (vtx/internal_error.h) and then unwinds
// the operation, which fails with 36 "Invalid Data File".
#pragma once

#include "vtx/internal_error.h"

namespace vtx {

namespace internal {
// Numbers of the checks. Names say what was found.
inline constexpr int kAppendInReadPhase = 231;
inline constexpr int kAppendHeaderCheck = 232;
inline constexpr int kResolveHeaderCheck = 256;
inline constexpr int kTreeInconsistent = 300;  // the pages do not form a sound tree
inline constexpr int kRewriteInReadPhase = 337;
inline constexpr int kInsertDuplicate = 706;
inline constexpr int kRemoveAbsent = 780;
inline constexpr int kRecordTooLong = 824;
inline constexpr int kDescentHeaderCheck = 1013;
inline constexpr int kTruncateHeaderCheck = 1143;
inline constexpr int kIssueInReadPhase = 1163;
inline constexpr int kIssueHeaderCheck = 1164;
inline constexpr int kIssueCounterExhausted = 1173;
inline constexpr int kInsertInReadPhase = 1194;
inline constexpr int kRemoveInReadPhase = 1203;
inline constexpr int kSplitTooFewRecords = 1364;
inline constexpr int kStoredSizeMismatch = 1477;
inline constexpr int kRecordsMismatch = 1602;
inline constexpr int kImageExceedsFill = 1659;
inline constexpr int kImageTooLarge = 1678;
inline constexpr int kGrowUpTooFar = 1781;
inline constexpr int kMoveEmptyPage = 1891;
inline constexpr int kMoveUnreferenced = 1894;
inline constexpr int kShortRead = 2169;
inline constexpr int kReadLength = 2269;
inline constexpr int kReadRefused = 2274;
inline constexpr int kWriteLength = 2283;
inline constexpr int kUnlockRefused = 2358;
}  // namespace internal

// Thrown inside the store after the handler returned; caught at the store's interface.
struct InternalError {
    int number;
};

// Calls the handler for a failed check, unless errors are quiet on this thread.
void reportInternalError(int number);

// Reports a failed check, then unwinds the operation.
[[noreturn]] void raiseInternalError(int number);

// Checks an invariant of the store; raises the internal error when it does not hold.
inline void check(bool condition, int number) {
    if (!condition) raiseInternalError(number);
}

}  // namespace vtx
