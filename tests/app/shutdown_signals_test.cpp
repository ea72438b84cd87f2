// The turning of SIGTERM and SIGINT into a call on the event loop, in this process: the signals
// are raised on the test's own thread, so their bytes are queued before the loop runs.

#include "app/shutdown_signals.h"
#include "support/patience.h"

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// A storm that fills the socket pair before the loop can read it: the handler's write then fails,
// and the code each signal interrupted finds errno as it left it (an errno read after a failed
// call must be that call's). The loop takes more than one read's worth of bytes at once, and
// makes one call for all of them.
TEST(ShutdownSignals, AStormThatFillsThePairLeavesErrnoAloneAndCallsOnce) {
    int calls = 0;
    ShutdownSignals shutdown([&] { ++calls; });
    ASSERT_TRUE(shutdown.installed());
    // Far more than the pair holds (a few hundred one-byte writes) and than one read takes.
    for (int i = 0; i < 2000; ++i) {
        errno = EDOM;
        ASSERT_EQ(::raise(i % 2 ? SIGTERM : SIGINT), 0);
        ASSERT_EQ(errno, EDOM) << "after signal " << i;
    }
    ASSERT_TRUE(patience::WaitUntil([&] { return calls > 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

namespace {
// The process's open descriptors that are sockets.
std::set<int> openSockets() {
    std::set<int> found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::fstat(name.toInt(), &st) == 0 && S_ISSOCK(st.st_mode))
            found.insert(name.toInt());
    }
    return found;
}
} // namespace

// A wake-up of the loop that finds nothing to read (here: the reading side shut, which wakes the
// loop on every turn with nothing in it) is no signal: nothing is called, and the program does
// not end by itself.
TEST(ShutdownSignals, AWakeUpWithNothingToReadCallsNothing) {
    const std::set<int> before = openSockets();
    int calls = 0;
    ShutdownSignals shutdown([&] { ++calls; });
    ASSERT_TRUE(shutdown.installed());
    ASSERT_EQ(::raise(SIGTERM), 0);
    // The side the loop reads holds the signal's byte.
    int readSide = -1;
    for (int fd : openSockets()) {
        int queued = 0;
        if (!before.count(fd) && ::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0)
            readSide = fd;
    }
    ASSERT_GE(readSide, 0);
    ASSERT_TRUE(patience::WaitUntil([&] { return calls > 0; }));
    ASSERT_EQ(::shutdown(readSide, SHUT_RD), 0); // readable from now on, with nothing to read
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

namespace {
std::atomic<int> brokenPipes{0};
void countBrokenPipe(int) {
    ++brokenPipes;
}
} // namespace

// A storm of signals while the program ends: a handler already running on another thread when
// the end tore the handling down once wrote into the pair after the end had closed it. The
// pair's reading side closed, the write raised SIGPIPE and killed the program at its very end;
// its number taken by a descriptor opened since, the byte went into that. Handlers run on two
// other threads without a pause while the handling is set up and torn down again and again, a
// new pair of descriptors opened at once after each end takes the numbers of the closed one:
// no SIGPIPE comes, and nothing is written into what was opened after an end.
TEST(ShutdownSignals, HandlersStillRunningWhenTheHandlingEndsWriteNowhereElse) {
    brokenPipes = 0;
    struct sigaction term {
    }, interrupt{}, pipe{};
    ::sigaction(SIGTERM, nullptr, &term);
    ::sigaction(SIGINT, nullptr, &interrupt);
    // Between two set-ups the signals the threads raise are ignored, not the default's kill.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    ::sigaction(SIGTERM, &ignored, nullptr);
    ::sigaction(SIGINT, &ignored, nullptr);
    struct sigaction counted {};
    counted.sa_handler = countBrokenPipe;
    sigemptyset(&counted.sa_mask);
    ::sigaction(SIGPIPE, &counted, &pipe);

    // raise() signals the thread that calls it: the handlers run on these two threads only.
    std::atomic<bool> stop{false};
    std::atomic<long> raised{0};
    std::vector<std::thread> senders;
    for (int sig : {SIGTERM, SIGINT})
        senders.emplace_back([&, sig] {
            while (!stop) {
                ::raise(sig);
                ++raised;
            }
        });
    int strayBytes = 0;
    for (int end = 0; end < 3000 && brokenPipes == 0 && strayBytes == 0; ++end) {
        {
            ShutdownSignals shutdown([] {});
            ASSERT_TRUE(shutdown.installed());
        }
        int opened[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, opened), 0);
        // Each thread raises a few more times: a handler that had started before the end has
        // finished by then.
        for (const long before = raised; raised < before + 8;)
            std::this_thread::yield();
        for (int fd : opened) {
            int queued = 0;
            ASSERT_EQ(::ioctl(fd, FIONREAD, &queued), 0);
            strayBytes += queued;
            ::close(fd);
        }
    }
    stop = true;
    for (std::thread& sender : senders)
        sender.join();
    ::sigaction(SIGPIPE, &pipe, nullptr);
    ::sigaction(SIGTERM, &term, nullptr);
    ::sigaction(SIGINT, &interrupt, nullptr);
    EXPECT_EQ(brokenPipes, 0) << "a handler's write raised SIGPIPE";
    EXPECT_EQ(strayBytes, 0) << "a handler wrote into a descriptor opened after the end";
}
