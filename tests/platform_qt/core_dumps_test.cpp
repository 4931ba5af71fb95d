// A process that has switched core dumps off writes no core file when it crashes: its core
// limit is 0 and it is not dumpable, whatever it inherited.
#include "platform/qt/core_dumps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt::qt::test {
namespace {

// What the child found, as its exit status.
enum Found { Disabled = 0, Refused = 1, CoreLimitLeft = 2, StillDumpable = 3 };

// Runs in a child: starts from a process that would dump core, then switches it off.
[[noreturn]] void disableInChild() {
    rlimit limit{};
    ::getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;  // as large as this process may have it
    ::setrlimit(RLIMIT_CORE, &limit);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);

    std::string why;
    if (!disableCoreDumps(why)) ::_exit(Refused);
    ::getrlimit(RLIMIT_CORE, &limit);
    if (limit.rlim_cur != 0 || limit.rlim_max != 0) ::_exit(CoreLimitLeft);
    if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) ::_exit(StillDumpable);
    ::_exit(Disabled);
}

TEST(CoreDumpsTest, TheCoreLimitIsZeroAndTheProcessNotDumpable) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) disableInChild();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Disabled);
}

}  // namespace
}  // namespace rt::qt::test
