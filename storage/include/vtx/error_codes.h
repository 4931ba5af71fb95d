// Error numbers that the store reports to its callers. Errors are numbers, never
// exceptions across the store's interface: 0 is success.
//
// ErrorCode is a number that cannot be dropped: a call that returns one and whose answer is
// not looked at does not compile (warnings are errors). A caller that means to ignore an
// error says so with `std::ignore = call();` and a comment why.
#pragma once

namespace vtx {

class [[nodiscard]] ErrorCode {
public:
    constexpr ErrorCode() noexcept = default;
    constexpr ErrorCode(int code) noexcept : m_code(code) {}  // NOLINT: numbers are codes
    constexpr operator int() const noexcept { return m_code; }

private:
    int m_code = 0;
};

inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInsufficientMemory = 8;
inline constexpr ErrorCode kFileIsAlreadyLocked = 32;
inline constexpr ErrorCode kRecordNotAvailable = 33;
inline constexpr ErrorCode kRecordNotFound = 35;
inline constexpr ErrorCode kInvalidDataFile = 36;
inline constexpr ErrorCode kFileNotOpen = 37;
inline constexpr ErrorCode kCreatesDuplicateKey = 40;
inline constexpr ErrorCode kRecordIsAlreadyHeld = 43;
inline constexpr ErrorCode kInvalidFilename = 45;
inline constexpr ErrorCode kKeyMustBeRebuilt = 46;
inline constexpr ErrorCode kInvalidRecordDeclaration = 47;
inline constexpr ErrorCode kFileAlreadyOpen = 52;
inline constexpr ErrorCode kNoCreateAttribute = 54;
inline constexpr ErrorCode kLogoutAlreadyActive = 56;  // a transaction is active
inline constexpr ErrorCode kExclusiveAccessRequired = 63;
inline constexpr ErrorCode kInvalidFieldType = 75;
inline constexpr ErrorCode kInvalidIndexString = 76;
inline constexpr ErrorCode kUnableToAccessIndex = 77;
inline constexpr ErrorCode kUnsupportedDataType = 79;
inline constexpr ErrorCode kUnsupportedFunction = 80;
inline constexpr ErrorCode kUnknownErrorPosted = 81;
inline constexpr ErrorCode kRecordChangedByAnotherStation = 89;

// Operating-system failures that have no code of their own: 300 plus the number the
// operating system of the original platform used for them.
inline constexpr ErrorCode kOsWriteFault = 329;
inline constexpr ErrorCode kOsReadFault = 330;
inline constexpr ErrorCode kOsDiskFull = 339;
inline constexpr ErrorCode kOsUnknown = 391;

// Maps an errno value to the store's error number.
ErrorCode errorFromErrno(int osError);

}  // namespace vtx
