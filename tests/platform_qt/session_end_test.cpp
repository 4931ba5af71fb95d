// SIGTERM and SIGHUP reach the program as a call on the event loop, never inside the signal
// handler, and the handlers they had come back when the SessionEnd goes.
#include "platform/qt/session_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QTest>

namespace rt::qt::test {
namespace {

TEST(SessionEndTest, TerminationSignalsArriveAsACallOnTheEventLoop) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    int ends = 0;
    {
        SessionEnd sessionEnd([&ends] { ++ends; });
        for (int number : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(number);
            const int earlier = ends;
            ASSERT_EQ(raise(number), 0);  // the handler has run when raise() returns
            EXPECT_EQ(ends, earlier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return ends == earlier + 1; }, 2000));
        }
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace rt::qt::test
