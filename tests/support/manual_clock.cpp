#include "support/manual_clock.h"

#include "model/app_state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <limits>

ManualClock::~ManualClock() {
    // Timers of the clock's own outlive nothing: they go first, while the clock is whole.
    once_.clear();
}

void ManualClock::arm(ClockTimer& t, int ms) {
    disarm(t);
    armed_.push_back({&t, now_ + ms, armings_++});
}

void ManualClock::disarm(ClockTimer& t) {
    armed_.erase(
        std::remove_if(armed_.begin(), armed_.end(), [&](const Armed& a) { return a.timer == &t; }),
        armed_.end());
}

bool ManualClock::fireNext(qint64 limit) {
    auto next = std::min_element(armed_.begin(), armed_.end(), [](const Armed& a, const Armed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == armed_.end() || next->due > limit)
        return false;
    ClockTimer* t = next->timer;
    now_ = std::max(now_, next->due);
    armed_.erase(next);
    t->fire(); // a repeating timer arms itself again from here
    return true;
}

void ManualClock::advance(qint64 ms) {
    const qint64 until = now_ + ms;
    while (fireNext(until))
        QCoreApplication::processEvents();
    now_ = until;
}

void ManualClock::at(qint64 ms, std::function<void()> fn, QObject* context) {
    auto t = std::make_unique<ClockTimer>(*this);
    t->setSingleShot(true);
    QObject::connect(t.get(), &ClockTimer::timeout, context ? context : t.get(), std::move(fn));
    t->start(int(ms));
    once_.push_back(std::move(t));
}

void ManualClock::waitUntil(const std::function<bool()>& done, QEventLoop&) {
    while (!done()) {
        // What the event loop holds now (posted events, zero timers, a line's bytes) runs at
        // this moment; only when it has all run does the time move to the next timer due.
        for (int turn = 0; turn < 3 && !done(); ++turn)
            QCoreApplication::processEvents();
        if (done())
            return;
        if (beforeTimeMoves) {
            beforeTimeMoves();
            if (done())
                return;
        }
        if (!fireNext(std::numeric_limits<qint64>::max()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

ManualClock& UseManualClock(AppState& s) {
    auto clock = std::make_shared<ManualClock>();
    ManualClock& c = *clock;
    s.SteadyTime = clock;
    return c;
}
