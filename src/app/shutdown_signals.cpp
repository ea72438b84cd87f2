#include "app/shutdown_signals.h"

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// The socket pair of the one set of handlers in place: [0] written by the handler, [1] read on
// the event loop.
int signalPipe[2] = {-1, -1};
// The side the handler writes to, -1 while no pair is there, and the handlers that may be
// writing to it at this moment, on any thread. Lock-free, as a handler may use nothing else.
std::atomic<int> writeSide{-1};
std::atomic<int> writing{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Never waits: while the event loop is busy (a shut-down save) nobody reads the pair, and a
// handler that waited for room would wait for ever on the very thread that reads it. A pair
// already full holds more than enough to wake the loop. Never raises SIGPIPE, whatever became
// of the reading side. The code it interrupted finds its errno as it left it.
void onSignal(int) {
    const int saved = errno;
    ++writing;
    if (const int fd = writeSide.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto n = ::send(fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    --writing;
    errno = saved;
}
} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (signalPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        // Every byte queued so far is one wake-up: taken all at once, the handler runs once for
        // them, and never for a wake-up that found nothing to read.
        bool signalled = false;
        char bytes[256];
        for (;;) {
            const auto n = ::read(signalPipe[1], bytes, sizeof bytes);
            if (n > 0)
                signalled = true;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        if (signalled && onSignal_)
            onSignal_();
    });
    struct sigaction sa {};
    sa.sa_handler = ::onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    writeSide = signalPipe[0];
    sigaction(SIGTERM, &sa, &oldTerm_);
    sigaction(SIGINT, &sa, &oldInt_);
}

void ShutdownSignals::ignoreFromNowOn() {
    onSignal_ = nullptr;
    for (struct sigaction* old : {&oldTerm_, &oldInt_}) {
        *old = {};
        old->sa_handler = SIG_IGN;
        sigemptyset(&old->sa_mask);
    }
}

ShutdownSignals::~ShutdownSignals() {
    if (!notifier_)
        return;
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    notifier_.reset();
    // A handler that began before the old handlers were put back may still run on another
    // thread (in a storm, one signal runs the handler on this thread and the next on another).
    // The pair is taken from the handlers first, and closed once none is writing to it: a write
    // to a pair whose reading side is closed would raise SIGPIPE, and one to a number the
    // system has given to a descriptor opened since would land in that.
    writeSide = -1;
    while (writing > 0)
        std::this_thread::yield();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
