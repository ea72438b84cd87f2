#pragma once
// The program's monotonic clock, in milliseconds: what the serial link's reply time-out, the
// silence of the checker and the pace of a live run's polls are measured with, and timers that
// run on it. The program runs on the system's steady clock; tests put a clock in its place whose
// time moves only as the test says (tests/support/manual_clock.h), so every time-out and pace
// is exact rather than a race with a busy machine. Qt Core only.

#include <QObject>
#include <QTimer>
#include <functional>

class QEventLoop;
class ClockTimer;

class SteadyClock {
  public:
    virtual ~SteadyClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual qint64 nowMs() const = 0;
    // Lets the event loop run until done() holds. Whoever makes it hold quits `loop`, which the
    // system's clock runs; a test's clock runs its own turns.
    virtual void waitUntil(const std::function<bool()>& done, QEventLoop& loop) = 0;

  protected:
    friend class ClockTimer;
    // A timer of this clock is due `ms` from now, or no longer due.
    virtual void arm(ClockTimer& t, int ms) = 0;
    virtual void disarm(ClockTimer& t) = 0;
};

// The system's steady clock, with precise Qt timers: Qt's default coarse timers may fire a
// twentieth of their interval early, which would take a checker answering at 1.95 s of its 2 s
// for silent.
class SystemSteadyClock : public SteadyClock {
  public:
    qint64 nowMs() const override;
    void waitUntil(const std::function<bool()>& done, QEventLoop& loop) override;

  protected:
    void arm(ClockTimer& t, int ms) override;
    void disarm(ClockTimer& t) override;
};

// A timer on a steady clock: timeout() once the interval has passed on that clock, again every
// interval unless it is single-shot.
class ClockTimer : public QObject {
    Q_OBJECT
  public:
    explicit ClockTimer(SteadyClock& clock, QObject* parent = nullptr);
    ~ClockTimer() override;

    void setSingleShot(bool single) { single_ = single; }
    bool isSingleShot() const { return single_; }
    int interval() const { return interval_; }
    void start(int ms);
    void stop();
    bool isActive() const { return active_; }

    // The clock tells its timer that it is due.
    void fire();
    // The Qt timer the system's clock runs this timer on.
    QTimer& systemTimer() { return timer_; }

  signals:
    void timeout();

  private:
    SteadyClock& clock_;
    QTimer timer_;
    int interval_ = 0;
    bool single_ = false;
    bool active_ = false;
};
