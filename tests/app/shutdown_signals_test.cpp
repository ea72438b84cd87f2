// The turning of SIGTERM and SIGINT into a call on the event loop, in this process: the signals
// are raised on the test's own thread, so their bytes are queued before the loop runs.

#include "app/shutdown_signals.h"
#include "support/patience.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

// Signals that came while the loop was busy make one call, not one per signal: once the first
// call has read what was queued, the loop is not woken again for the rest. A later signal calls
// again.
TEST(ShutdownSignals, SignalsQueuedWhileTheLoopIsBusyCallOnce) {
    int calls = 0;
    ShutdownSignals shutdown([&] { ++calls; });
    ASSERT_TRUE(shutdown.installed());
    for (int sig : {SIGTERM, SIGINT, SIGTERM, SIGTERM, SIGINT})
        ASSERT_EQ(::raise(sig), 0);
    EXPECT_EQ(calls, 0); // never inside the handler
    ASSERT_TRUE(patience::WaitUntil([&] { return calls > 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    ASSERT_EQ(::raise(SIGINT), 0);
    ASSERT_TRUE(patience::WaitUntil([&] { return calls > 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
}
