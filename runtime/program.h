// Program: the program-wide values that procedures share across threads. Only one procedure
// runs at a time, so they need no locks; they may change while a procedure waits.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Requests a caller puts into Program::callRequest just before calling a procedure.
inline constexpr std::int32_t CallInsert = 1;
inline constexpr std::int32_t CallChange = 2;
inline constexpr std::int32_t CallDelete = 3;
inline constexpr std::int32_t CallSelect = 4;

// Outcomes a called procedure leaves in Program::callResponse.
inline constexpr std::int32_t CallCompleted = 1;
inline constexpr std::int32_t CallCancelled = 2;

// The error of a failed step, carried past a rollback to the next notice, which clears it.
struct SavedError {
    std::int32_t code = 0;
    std::string text;
    std::int32_t fileCode = 0;
    std::string fileText;

    void clear() { *this = {}; }
};

struct Program {
    std::int32_t callRequest = 0;
    std::int32_t callResponse = 0;
    std::string clipboardText;  // the last text filtered or copied, up to 90 characters
    SavedError savedError;
};

}  // namespace rt
