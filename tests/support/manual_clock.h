#pragma once
// A steady clock whose time moves only when the test says: advance() moves it, firing the timers
// that fall due on the way in order; and while the program waits on it (a serial wait, a pause
// between polls) the clock runs the event loop's pending work and then jumps to the next timer
// due. So a time-out of 20 ms is exactly 20 ms, whatever else the machine is doing, and a test
// of a minute's silence takes no minute.

#include "platform/steady_clock.h"

#include <functional>
#include <memory>
#include <vector>

struct AppState;

class ManualClock : public SteadyClock {
  public:
    ~ManualClock() override;

    qint64 nowMs() const override { return now_; }
    void waitUntil(const std::function<bool()>& done, QEventLoop& loop) override;

    // Moves the time on by `ms`, firing every timer due up to then in order.
    void advance(qint64 ms);
    // Runs `fn` once `ms` have passed on this clock (while the program waits, or in advance()),
    // unless `context` is gone by then.
    void at(qint64 ms, std::function<void()> fn, QObject* context = nullptr);
    // Timers armed now.
    int armedTimers() const { return int(armed_.size()); }

    // Run while the program waits on the clock, before the time moves on to the next timer due.
    // A test whose program talks to another thread (a simulated checker on a pseudo-terminal)
    // waits here until that thread has answered and its answer has been read, so that the time
    // moves only over silence, never over an answer still on its way.
    std::function<void()> beforeTimeMoves;

  protected:
    void arm(ClockTimer& t, int ms) override;
    void disarm(ClockTimer& t) override;

  private:
    struct Armed {
        ClockTimer* timer;
        qint64 due;
        qint64 order; // timers due at the same time fire in the order they were armed
    };
    // Fires the earliest timer due at or before `limit`; false when none is.
    bool fireNext(qint64 limit);
    qint64 now_ = 0;
    qint64 armings_ = 0;
    std::vector<Armed> armed_;
    std::vector<std::unique_ptr<ClockTimer>> once_;
};

// Puts a manual clock in the state (for the serial link made after it) and returns it.
ManualClock& UseManualClock(AppState& s);
