/*
 * Turns off core files in two independent steps, a zero size limit and a non-dumpable process, and
 * passes back the reason when one fails.
 */
#include "platform/qt/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace rt::qt {

bool disableCoreDumps(std::string& why) {
    bool disabled = true;
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0) {
        why = std::string("the core file limit cannot be set: ") + std::strerror(errno);
        disabled = false;
    }
    // A core pattern that pipes to a program is not held by a zero limit, so this step is needed
    // too. If both fail, `why` keeps only this message.
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        why = std::string("the process cannot be made not dumpable: ") + std::strerror(errno);
        disabled = false;
    }
    return disabled;
}

}  // namespace rt::qt
