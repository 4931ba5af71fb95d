// What the lock-taking vtx_worker commands print: each step a test waits for as one line on
// stdout, flushed at once so that the test polling the log sees it while the worker goes on,
// and failures on stderr.
#pragma once

#include <cstdio>
#include <string>

#include "vtx/error_codes.h"
#include "vtx/error_text.h"

namespace vtx::worker {

inline void announce(const char* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
}

// Reports the failed step with its error number and text; the command's exit status.
inline int failure(const char* command, const std::string& step, ErrorCode error) {
    std::fprintf(stderr, "vtx_worker %s: %s failed: %d %s\n", command, step.c_str(),
                 static_cast<int>(error), errorText(error).c_str());
    return 1;
}

}  // namespace vtx::worker
