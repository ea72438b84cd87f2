#include "app/shutdown_signals.h"

#include <sys/socket.h>
#include <unistd.h>

namespace {
// The socket pair of the one set of handlers in place: [0] written by the handler, [1] read on
// the event loop.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
}
} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &byte, 1);
        if (onSignal_)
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
