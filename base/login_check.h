// The login check: the small window that asks for the password of the user in the thread's
// Users buffer. It answers CallCompleted when the typed password equals U_:Password
// (trailing spaces ignored, case respected), else CallCancelled; one attempt per call.
//
// The typed text goes into U_:ConfirmPassword. After a wrong password that field holds
// U_:Password again, so a later write of the user stores the same pair as before; after
// Cancel it keeps what was typed.
#pragma once

#include <string_view>

#include "runtime/task.h"

namespace rt {
class ThreadContext;
}

namespace app {

// The value of U_:Password that means the user needs no login password.
inline constexpr std::string_view kPassOmitted = "Pass Omitted";

// Whether the user in the thread's Users buffer needs no login.
bool passwordOmitted(rt::ThreadContext& context);

rt::Task<void> ConfirmPassword(rt::ThreadContext& context);

}  // namespace app
