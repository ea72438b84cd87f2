#include "analysis/profile_stats.h"

#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace analysis {

namespace {
constexpr int InvalidFrom = SampleInvalidMin;

// Nearest whole number, halves to even; the scans call it once or twice per sample, so the
// non-negative positions they use are taken apart by hand.
[[gnu::noinline]] long long nearestFar(double x) {
    return static_cast<long long>(num::roundHalfEven(x));
}
inline long long nearest(double x) {
    if (x >= 0 && x < 1e15) {
        const auto whole = static_cast<long long>(x);
        const double frac = x - double(whole);
        return whole + ((frac > 0.5) | ((frac == 0.5) & (whole & 1)));
    }
    return nearestFar(x);
}

// A sample in tenths compared with a limit in whole degrees: v / 10 against T is exactly
// v against 10 x T, so the scans compare whole numbers.
int tenths(int degrees) {
    return degrees * 10;
}
} // namespace

PeakRef PeakReference(float channelMaxTime, int startSampleOffset, double dt) {
    PeakRef r;
    r.Time = static_cast<float>(channelMaxTime + startSampleOffset * dt);
    r.Position = dt > 0 ? double(r.Time) / dt : 0.0;
    return r;
}

namespace {

// A pair's slope is its sample difference (a whole number) / 10 / W, rounded to single
// precision; that rises with the difference, so the searches keep the extreme difference and
// turn only that into a slope.
float pairSlope(int difference, double windowSeconds) {
    return static_cast<float>(difference / 10.0 / windowSeconds);
}

// The walk from the first sample goes through the samples a block at a time. Most blocks
// change a window in a way that the block's lowest and highest sample decide (nothing, or one
// count per sample); only the few blocks where a window is entered, left or stopped, or where
// the peak position falls, go sample by sample.
constexpr int BlockLength = 64;

struct Block {
    int first = 0, last = 0; // sample numbers
    int lowest = 0, highest = 0;
    bool beforePeak = false; // every sample s <= P
    bool afterPeak = false;  // every sample s > P
    int16_t length() const { return int16_t(last - first + 1); }
};

// What a window's walk does with a sample, whatever its rule: the sample ends the window, lies
// inside it (the first such is the entry), or lies outside it after entry (a dip, counted where
// the rule says so); an invalid sample ends the walk once it has been through the rule.
struct WindowWalk {
    WindowScan* out = nullptr; // null: not measured
    bool on = false;

    WindowWalk() = default;
    explicit WindowWalk(WindowScan* o) : out(o), on(true) {}
    bool entered() const { return out->Count > 0; }
    void exitAt(long long s) {
        out->Exit = int16_t(s);
        on = false;
    }
    void inside(long long s) {
        if (out->Count == 0)
            out->Entry = int16_t(s);
        ++out->Count;
    }
    void outside(bool counts) {
        if (entered() && counts)
            ++out->Count;
    }
    void after(int raw) {
        if (raw >= InvalidFrom)
            on = false;
    }
    void countAll(int length) { out->Count = int16_t(out->Count + length); }
};

// Window T1, T2 or T3 on the walk from the first sample: a dip below the window after entry
// counts up to the peak position.
struct RisingWalk : WindowWalk {
    int lo = 0, hi = 0;

    RisingWalk() = default;
    RisingWalk(WindowScan* o, int low, int high) : WindowWalk(o), lo(low), hi(high) {}
    void step(int raw, int s, double peak) {
        if (raw >= hi)
            return exitAt(s);
        if (raw < lo)
            outside(s <= peak);
        else
            inside(s);
        after(raw);
    }

    // The whole block when its extremes decide it; false when it needs going through.
    bool wholeBlock(const Block& b) {
        const bool noEnd = b.highest < hi && b.highest < InvalidFrom;
        if (!entered()) // samples below the window change nothing
            return noEnd && b.highest < lo;
        if (!noEnd)
            return false;
        if (b.beforePeak || (b.afterPeak && b.lowest >= lo)) {
            countAll(b.length()); // every sample counts
            return true;
        }
        return b.afterPeak && b.highest < lo; // dips after the peak do not count
    }
};

// Window T4 ("Caldro") on the walk from the first sample: only its lower limit counts; the first
// sample below it after the peak position ends it.
struct CaldroWalk : WindowWalk {
    int lo = 0;

    CaldroWalk() = default;
    CaldroWalk(WindowScan* o, int low) : WindowWalk(o), lo(low) {}
    void step(int raw, int s, double peak) {
        if (raw < lo || raw >= InvalidFrom) {
            if (raw < lo && s > peak)
                return exitAt(s);
            outside(s <= peak);
        } else {
            inside(s);
        }
        after(raw);
    }

    bool wholeBlock(const Block& b) {
        if (b.highest >= InvalidFrom)
            return false;
        if (!entered()) // samples below the limit before the peak change nothing
            return b.beforePeak && b.highest < lo;
        if (b.beforePeak || (b.afterPeak && b.lowest >= lo)) {
            countAll(b.length());
            return true;
        }
        return false;
    }
};

// Window T5 ("Cooling") on the walk from the peak, entered while falling: once started, samples
// that climb back above it count too. `at` is the sample read at the walk's position.
struct CoolingWalk : WindowWalk {
    int lo = 0, hi = 0;

    CoolingWalk() = default;
    CoolingWalk(WindowScan* o, int low, int high) : WindowWalk(o), lo(low), hi(high) {}
    void step(int raw, long long at) {
        if (raw <= hi)
            return exitAt(at);
        if (raw > lo)
            outside(true);
        else
            inside(at);
        after(raw);
    }

    // A run of consecutive samples that its extremes decide; false when it needs going through.
    bool wholeBlock(int lowest, int highest, int length) {
        if (lowest <= hi || highest >= InvalidFrom)
            return false;
        if (!entered()) // nothing counts before the fall into the window
            return lowest > lo;
        countAll(length); // once started, every sample counts
        return true;
    }
};

// The whole sample numbers of the real positions x, x + 1, x + 2, .., each taken to the nearest
// (halves to even), without rounding every one: while every x + k is exact in double precision,
// each follows from x's whole part and fraction.
struct Steps {
    long long whole = 0;
    int kind = 0; // x's fraction: 0 below a half, 1 above, 2 exactly a half
    long long at(long long k) const {
        const long long b = whole + k;
        return kind == 0 ? b : kind == 1 ? b + 1 : b + (b & 1);
    }
};

// Steps of x when x + k is exact for every whole k >= 0 with x + k <= top: x is a whole multiple
// of the spacing of doubles at top, the coarsest any of the sums has.
std::optional<Steps> exactSteps(double x, double top) {
    if (!(x >= 0) || !(top >= x) || !(top < 1e15))
        return std::nullopt;
    const double spacing = std::nextafter(top, HUGE_VAL) - top;
    if (std::fmod(x, spacing) != 0)
        return std::nullopt;
    Steps st;
    const double whole = std::floor(x);
    st.whole = static_cast<long long>(whole);
    const double fraction = x - whole;
    st.kind = fraction < 0.5 ? 0 : fraction > 0.5 ? 1 : 2;
    return st;
}

// The extreme difference b - a over pairs of valid samples (a at first[i], b at first[i + d]),
// i = 0 .. count - 1: the largest (rising) or the smallest, and 0 when none goes beyond it. Blocks
// of a fixed length let the compiler work on several pairs at once.
template <bool Rising> int extremeDifference(const int16_t* first, long long d, long long count) {
    const int16_t* a = first;
    const int16_t* b = first + d;
    auto better = [](int x, int y) { return Rising ? std::max(x, y) : std::min(x, y); };
    int best = 0;
    long long i = 0;
    for (; i + BlockLength <= count; i += BlockLength) {
        int blockBest = 0;
        for (int k = 0; k < BlockLength; ++k) {
            const int x = a[i + k], y = b[i + k];
            blockBest = better(blockBest, x < InvalidFrom && y < InvalidFrom ? y - x : 0);
        }
        best = better(best, blockBest);
    }
    for (; i < count; ++i) {
        const int x = a[i], y = b[i];
        best = better(best, x < InvalidFrom && y < InvalidFrom ? y - x : 0);
    }
    return best;
}

// Lowest and highest of `count` samples from p.
void extremes(const int16_t* p, int count, int& lowest, int& highest) {
    int16_t lo = p[0], hi = p[0];
    if (count == BlockLength) {
        for (int k = 0; k < BlockLength; ++k) {
            lo = std::min(lo, p[k]);
            hi = std::max(hi, p[k]);
        }
    } else {
        for (int k = 1; k < count; ++k) {
            lo = std::min(lo, p[k]);
            hi = std::max(hi, p[k]);
        }
    }
    lowest = lo;
    highest = hi;
}

// Steepest rise, as a sample difference: the pairs (s, nearest(s + w)) for s = 1, 2, .. while
// s <= P - w, leaving out a pair that ends after the peak position or touches an invalid sample.
// end: the end sample of the last pair, 0 when there is none.
int risingPairs(const Samples& v, double peak, double w, long long& end) {
    end = 0;
    const double bound = peak - w;
    if (!(bound >= 1))
        return 0;
    const long long last =
        bound < 1e15 ? static_cast<long long>(std::floor(bound)) : 1000000000000000;
    end = nearest(double(last) + w);
    // A pair from a sample past the record reads no sample and is left out.
    const long long readable = std::min<long long>(last, SamplesPerChannel);
    const int16_t* first = v.begin();
    if (const auto st = exactSteps(w, double(readable) + w)) {
        // The pair of sample s ends at st->at(s), which grows with s: the pairs that end at or
        // before the peak position, within the record, are those of s = 1 .. sMax.
        const long long jMax = std::min<long long>(
            SamplesPerChannel,
            peak < 1e15 ? static_cast<long long>(std::floor(peak)) : SamplesPerChannel);
        long long sMax = std::min(readable, jMax - st->whole);
        while (sMax >= 1 && st->at(sMax) > jMax)
            --sMax;
        if (sMax < 1)
            return 0;
        if (st->kind != 2)
            return extremeDifference<true>(first, st->whole + st->kind, sMax);
        int best = 0;
        for (long long s = 1; s <= sMax; ++s) {
            const int x = first[s - 1], y = first[st->at(s) - 1];
            best = std::max(best, x < InvalidFrom && y < InvalidFrom ? y - x : 0);
        }
        return best;
    }
    int best = 0;
    for (long long s = 1; s <= readable; ++s) {
        const long long j = nearest(double(s) + w);
        const int16_t a = first[s - 1], b = sampleAt(v, j);
        if (!(j > peak || a >= InvalidFrom || b >= InvalidFrom))
            best = std::max(best, int(b) - int(a));
    }
    return best;
}

// The walk from the peak when its positions P, P + 1, .. (and P + w, P + w + 1, .. for the
// falling pairs) are exact and none lies on a half: the samples read are then consecutive, the
// cooling window goes through them a run at a time and the falling pairs are one search over
// pairs a fixed distance apart. False when the walk must go position by position.
bool walkFromPeakInRuns(const Samples& v, int n, double peak, double w, double fallBound,
                        CoolingWalk& cooling, bool falling, int& fallBest, long long& fallEnd) {
    if (!(peak > 0) || !(peak <= n) || (!cooling.on && !falling))
        return false;
    // Exact up to one step past the last position, so that the test that ends a walk compares
    // the position itself.
    const auto at = exactSteps(peak, n + 1.0);
    if (!at || at->kind == 2 || at->at(0) < 1)
        return false;
    std::optional<Steps> end;
    if (falling) {
        const double top = n + w + 1;
        if (!exactSteps(peak, top) || !exactSteps(w, top))
            return false;
        end = exactSteps(peak + w, top);
        if (!end || end->kind == 2)
            return false;
    }
    // Steps k = 0 .. count - 1 with P + k <= limit, each sum exact.
    auto stepsUpTo = [&](double limit) {
        long long c = limit >= peak ? static_cast<long long>(std::floor(limit - peak)) + 1 : 0;
        while (c > 0 && !(peak + double(c - 1) <= limit))
            --c;
        while (peak + double(c) <= limit)
            ++c;
        return c;
    };
    const int16_t* first = v.begin();
    const long long i0 = at->at(0);
    if (cooling.on) {
        const long long count = stepsUpTo(n);
        for (long long from = 0; cooling.on && from < count; from += BlockLength) {
            const int length = int(std::min<long long>(BlockLength, count - from));
            int lowest = 0, highest = 0;
            extremes(first + (i0 + from - 1), length, lowest, highest);
            if (cooling.wholeBlock(lowest, highest, length))
                continue;
            for (long long k = from; k < from + length && cooling.on; ++k)
                cooling.step(first[i0 + k - 1], i0 + k);
        }
        cooling.on = false;
    }
    if (falling) {
        const long long count = stepsUpTo(fallBound);
        if (count > 0) {
            const long long j0 = end->at(0);
            fallEnd = j0 + count - 1;
            // A pair ending past the profile's last sample is left out.
            const long long within = std::clamp<long long>(n - j0 + 1, 0, count);
            fallBest = extremeDifference<false>(first + (i0 - 1), j0 - i0, within);
        }
    }
    return true;
}

} // namespace

ChannelMeasures MeasureChannel(const Samples& v, const ChannelRequest& r) {
    ChannelMeasures m;
    const int n = std::min(r.n, SamplesPerChannel);
    const double peak = r.peak;
    const int16_t* first = v.begin(); // sample s at first[s - 1]

    // A slope window without width, or no sampling interval, measures no slope at all.
    const bool slopes = r.slopeWindow > 0 && r.dt > 0;
    const double w = slopes ? r.slopeWindow / r.dt : 0;

    // The walk from the first sample: windows T1..T4 up to their ends, rising pairs (s, s + w)
    // while s <= P - w.
    std::array<RisingWalk, 3> rising;
    int walking = 0;
    for (int k = 1; k <= 3; ++k)
        if (r.window[size_t(k)] && r.low[size_t(k)] != 0) {
            rising[size_t(k - 1)] = RisingWalk(&m.window[size_t(k)], tenths(r.low[size_t(k)]),
                                               tenths(r.high[size_t(k)]));
            ++walking;
        }
    CaldroWalk caldro;
    if (r.window[4] && r.low[4] != 0) {
        caldro = CaldroWalk(&m.window[4], tenths(r.low[4]));
        ++walking;
    }
    for (int from = 1; walking > 0 && from <= n; from += BlockLength) {
        Block b;
        b.first = from;
        b.last = std::min(from + BlockLength - 1, n);
        extremes(first + (from - 1), b.length(), b.lowest, b.highest);
        b.beforePeak = b.last <= peak;
        b.afterPeak = b.first > peak;
        auto walk = [&](auto& window) {
            if (!window.on || window.wholeBlock(b))
                return;
            for (int s = b.first; s <= b.last && window.on; ++s)
                window.step(first[s - 1], s, peak);
            walking -= window.on ? 0 : 1;
        };
        for (RisingWalk& rw : rising)
            walk(rw);
        walk(caldro);
    }
    if (r.rise && slopes) {
        long long end = 0;
        m.maxRise = std::max(0.0f, pairSlope(risingPairs(v, peak, w, end), r.slopeWindow));
        if (end != 0)
            m.riseEnd = int16_t(end);
    }

    // The walk from the peak: T5 up to its end, falling pairs while s <= N - w. Both walk the
    // real positions P, P + 1, ..; a walk that would start at 0 reads sample 1 instead.
    CoolingWalk cooling;
    if (r.window[5] && r.low[5] != 0)
        cooling = CoolingWalk(&m.window[5], tenths(r.low[5]), tenths(r.high[5]));
    bool falling = r.fall && slopes;
    const double fallBound = n - w;
    int fallBest = 0;
    long long fallEnd = 0;
    if (!walkFromPeakInRuns(v, n, peak, w, fallBound, cooling, falling, fallBest, fallEnd)) {
        for (double s = peak;; s += 1.0) {
            cooling.on = cooling.on && s <= n;
            falling = falling && s <= fallBound;
            if (!cooling.on && !falling)
                break;
            if (s == 0.0)
                s = 1.0;
            const long long at = nearest(s);
            const int16_t a = sampleAt(v, at);
            if (cooling.on)
                cooling.step(a, at);
            if (falling) {
                const long long j = nearest(s + w);
                fallEnd = j;
                const int16_t b = sampleAt(v, j);
                if (!(b >= InvalidFrom || a >= InvalidFrom || j > n))
                    fallBest = std::min(fallBest, int(b) - int(a));
            }
        }
    }
    if (r.fall && slopes) {
        m.maxFall = std::min(0.0f, pairSlope(fallBest, r.slopeWindow));
        if (fallEnd != 0)
            m.fallEnd = int16_t(fallEnd);
    }
    return m;
}

namespace {
ChannelRequest windowRequest(int k, int n, int low, int high, double peak) {
    ChannelRequest r;
    r.n = n;
    r.peak = peak;
    r.window[size_t(k)] = true;
    r.low[size_t(k)] = low;
    r.high[size_t(k)] = high;
    return r;
}

ChannelRequest slopeRequest(bool rise, int n, double peak, double windowSeconds, double dt) {
    ChannelRequest r;
    r.n = n;
    r.peak = peak;
    r.rise = rise;
    r.fall = !rise;
    r.slopeWindow = windowSeconds;
    r.dt = dt;
    return r;
}
} // namespace

WindowScan ScanRisingWindow(const Samples& v, int n, int low, int high, double peak) {
    return MeasureChannel(v, windowRequest(1, n, low, high, peak)).window[1];
}

WindowScan ScanCaldroWindow(const Samples& v, int n, int low, double peak) {
    return MeasureChannel(v, windowRequest(4, n, low, 0, peak)).window[4];
}

WindowScan ScanCoolingWindow(const Samples& v, int n, int low, int high, double peak) {
    return MeasureChannel(v, windowRequest(5, n, low, high, peak)).window[5];
}

float MaxRisingSlope(const Samples& v, double peak, double windowSeconds, double dt,
                     int16_t* endSample) {
    // The rising search never reads past the peak, so the profile's length plays no part.
    const ChannelMeasures m =
        MeasureChannel(v, slopeRequest(true, SamplesPerChannel, peak, windowSeconds, dt));
    if (endSample && m.riseEnd)
        *endSample = *m.riseEnd;
    return m.maxRise;
}

float MaxFallingSlope(const Samples& v, int n, double peak, double windowSeconds, double dt,
                      int16_t* endSample) {
    const ChannelMeasures m = MeasureChannel(v, slopeRequest(false, n, peak, windowSeconds, dt));
    if (endSample && m.fallEnd)
        *endSample = *m.fallEnd;
    return m.maxFall;
}

QString SignedSlopeText(double slope) {
    const QString text = num::format(slope, QStringLiteral("###0.0"));
    const double shown = num::Val(text);
    if (shown >= 0)
        return num::format(shown, QStringLiteral("+####0.0"));
    return text;
}

QString WindowSlopeText(const Samples& v, const WindowScan& w, double dt) {
    if (w.Exit == w.Entry || w.Count == 0 || w.Exit == 0 || dt <= 0)
        return QStringLiteral("+0.0");
    const int diff = int(sampleAt(v, w.Exit)) - int(sampleAt(v, w.Entry));
    return SignedSlopeText(diff / 10.0 / ((w.Exit - w.Entry) * dt));
}

QString CaldroSlopeText(const Samples& v, const WindowScan& w, double dt, const PeakRef& peak) {
    // The entry time is compared with the peak time in single precision, as the peak time is
    // kept: an entry at the sample before the peak sample forms no slope.
    if (w.Count == 0 || !(static_cast<float>(w.Entry * dt) < peak.Time))
        return QStringLiteral("+0.0");
    const long long p = nearest(peak.Position);
    const int diff = int(sampleAt(v, p)) - int(sampleAt(v, w.Entry));
    return SignedSlopeText(diff / 10.0 / (double(peak.Time) - w.Entry * dt));
}

} // namespace analysis
