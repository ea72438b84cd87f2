// A shut-down signal while the start window waits, in the program's own process: the start
// window's wait is made to outlast the test, so the signal always comes during it, however busy
// the machine is.

#include "app/shutdown_signals.h"
#include "app/ui/frmTitle1.h"
#include "support/patience.h"
#include "support/test_state.h"

#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

// A signal while the start window waits ends the program there: the graph window never opens and
// nothing is written, since the settings were not even read yet.
TEST(ProgramSignals, ASignalDuringTheStartWindowsWaitEndsTheProgram) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TestState t;
        bool opened = false, ended = false, raised = false;
        frmTitle1 title(t.s(), [&] { opened = true; });
        title.Timer1.start(3'600'000); // an hour: the wait is still running when the signal comes
        QObject::connect(&title, &frmTitle1::abandoned, [&] { ended = true; });
        // As the program does while the start window is up.
        const ShutdownSignals shutdown([&] { title.abandon(); });
        ASSERT_TRUE(shutdown.installed());
        // Raised from the event loop, which by then runs the start window's wait (showing the
        // window may already start it).
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            raised = true;
            ::raise(sig);
        });
        timer.start(20);
        title.show();
        patience::WaitUntil([&] { return ended; });
        EXPECT_TRUE(raised);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(title.startupDone());
        EXPECT_FALSE(QFileInfo::exists(t.path("options.cfg")));
    }
}
