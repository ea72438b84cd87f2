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
    // From here on SIGTERM and SIGINT call `onSignal` on the event loop: once for the signals
    // that came since the loop last looked (a storm of them while it was busy is one call).
    explicit ShutdownSignals(std::function<void()> onSignal);
    // Puts the earlier handlers back (see ignoreFromNowOn).
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

    // For the end of the program, once its event loop has returned: the shut-down has run, so a
    // signal from here on calls nothing, and once this object goes SIGTERM and SIGINT stay
    // ignored instead of getting their default back, which would end a clean exit as a kill
    // while the windows are still being destroyed.
    void ignoreFromNowOn();

  private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};
