// Internal consistency failures of the store.
//
// Each check that can fail carries a fixed number (the "vtxbt line"). A failed check calls
// the one installed handler. The program's handler shows the runtime error box and ends
// the process with status 2; the default handler, used by tools and tests, returns, and
// the store then fails the operation with 36 "Invalid Data File" and refuses further
// operations until it is reopened. A damaged file therefore never crashes a tool.
#pragma once

#include <functional>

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

using InternalErrorHandler = std::function<void(int number)>;

// Installs the handler for every store of the process and returns the previous one.
InternalErrorHandler setInternalErrorHandler(InternalErrorHandler handler);

// While an object of this class lives, failed checks on this thread skip the handler and
// only fail the operation.
class QuietInternalErrors {
public:
    QuietInternalErrors();
    ~QuietInternalErrors();
    QuietInternalErrors(const QuietInternalErrors&) = delete;
    QuietInternalErrors& operator=(const QuietInternalErrors&) = delete;
};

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
