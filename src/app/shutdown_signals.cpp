#include "app/shutdown_signals.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The socket pair of the one set of handlers in place: [0] written by the handler, [1] read on
// the event loop.
int signalPipe[2] = {-1, -1};

// Never waits: while the event loop is busy (a shut-down save) nobody reads the pair, and a
// handler that waited for room would wait for ever on the very thread that reads it. A pair
// already full holds more than enough to wake the loop. The code it interrupted finds its errno
// as it left it.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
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
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
