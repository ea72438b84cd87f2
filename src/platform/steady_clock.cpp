/*
 * Runs the steady-clock interface on the system clock and Qt timers. ClockTimer keeps its own
 * active and single-shot state and asks its clock to arm or disarm it, and the clock answers
 * through fire().
 */
#include "platform/steady_clock.h"

#include <QEventLoop>
#include <chrono>

qint64 SystemSteadyClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// exec() returns whenever someone quits the loop, so done() is checked again each time.
void SystemSteadyClock::waitUntil(const std::function<bool()>& done, QEventLoop& loop) {
    while (!done())
        loop.exec();
}

void SystemSteadyClock::arm(ClockTimer& t, int ms) {
    t.systemTimer().start(ms);
}

void SystemSteadyClock::disarm(ClockTimer& t) {
    t.systemTimer().stop();
}

ClockTimer::ClockTimer(SteadyClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer() {
    if (active_)
        clock_.disarm(*this);
}

void ClockTimer::start(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    active_ = true;
    clock_.arm(*this, interval_);
}

void ClockTimer::stop() {
    if (!active_)
        return;
    active_ = false;
    clock_.disarm(*this);
}

void ClockTimer::fire() {
    if (!active_)
        return;
    // Cleared or re-armed before timeout() is emitted, so a handler may restart or stop the timer
    // and have that stand.
    if (single_)
        active_ = false;
    else
        clock_.arm(*this, interval_);
    emit timeout();
}
