#pragma once
// SIGTERM and SIGINT (a session logout, Ctrl+C) turned into a call on the event loop: the handler
// only writes a byte on a socket pair, and the shut-down runs where a close of the window runs,
// never inside the signal handler. Qt Core only.

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

class ShutdownSignals {
  public:
    // From here on SIGTERM and SIGINT call `onSignal` on the event loop, once per signal.
    explicit ShutdownSignals(std::function<void()> onSignal);
    // Puts the earlier handlers back.
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};
