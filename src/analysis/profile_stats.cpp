#include "analysis/profile_stats.h"

#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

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

WindowScan ScanRisingWindow(const Samples& v, int n, int low, int high, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    const int lo = tenths(low), hi = tenths(high);
    n = std::min(n, SamplesPerChannel);
    for (int s = 1; s <= n; ++s) {
        const int16_t raw = v.begin()[s - 1];
        if (raw >= hi) {
            w.Exit = int16_t(s);
            break;
        }
        if (raw < lo) {
            if (w.Count > 0 && s <= peak)
                ++w.Count;
        } else {
            if (w.Count == 0)
                w.Entry = int16_t(s);
            ++w.Count;
        }
        if (raw >= InvalidFrom)
            break;
    }
    return w;
}

WindowScan ScanCaldroWindow(const Samples& v, int n, int low, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    const int lo = tenths(low);
    n = std::min(n, SamplesPerChannel);
    for (int s = 1; s <= n; ++s) {
        const int16_t raw = v.begin()[s - 1];
        if (raw < lo || raw >= InvalidFrom) {
            if (raw < lo && s > peak) {
                w.Exit = int16_t(s);
                break;
            }
            if (w.Count > 0 && s <= peak)
                ++w.Count;
        } else {
            if (w.Count == 0)
                w.Entry = int16_t(s);
            ++w.Count;
        }
        if (raw >= InvalidFrom)
            break;
    }
    return w;
}

WindowScan ScanCoolingWindow(const Samples& v, int n, int low, int high, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    const int lo = tenths(low), hi = tenths(high);
    n = std::min(n, SamplesPerChannel);
    for (double s = peak; s <= n; s += 1.0) {
        if (s == 0.0)
            s = 1.0; // a peak at the first sample: the walk reads sample 1
        const long long idx = nearest(s);
        const int16_t raw = sampleAt(v, idx);
        if (raw <= hi) {
            w.Exit = int16_t(idx);
            break;
        }
        if (raw > lo) {
            if (w.Count > 0)
                ++w.Count;
        } else {
            if (w.Count == 0)
                w.Entry = int16_t(idx);
            ++w.Count;
        }
        if (raw >= InvalidFrom)
            break;
    }
    return w;
}

// A pair's slope is its sample difference (a whole number) / 10 / W, rounded to single
// precision; that rises with the difference, so the searches keep the extreme difference and
// turn only that into a slope.
float pairSlope(int difference, double windowSeconds) {
    return static_cast<float>(difference / 10.0 / windowSeconds);
}

float MaxRisingSlope(const Samples& v, double peak, double windowSeconds, double dt,
                     int16_t* endSample) {
    if (windowSeconds <= 0 || dt <= 0)
        return 0;
    const double w = windowSeconds / dt;
    const double bound = peak - w;
    int best = 0;
    long long j = 0;
    for (long long s = 1; s <= bound; ++s) {
        j = nearest(double(s) + w);
        const int16_t a = sampleAt(v, s), b = sampleAt(v, j);
        if (j > peak || a >= InvalidFrom || b >= InvalidFrom)
            continue;
        best = std::max(best, int(b) - int(a));
    }
    if (endSample && j != 0)
        *endSample = int16_t(j);
    return std::max(0.0f, pairSlope(best, windowSeconds));
}

float MaxFallingSlope(const Samples& v, int n, double peak, double windowSeconds, double dt,
                      int16_t* endSample) {
    if (windowSeconds <= 0 || dt <= 0)
        return 0;
    n = std::min(n, SamplesPerChannel);
    const double w = windowSeconds / dt;
    const double bound = n - w;
    int best = 0;
    long long j = 0;
    for (double s = peak; s <= bound; s += 1.0) {
        if (s == 0.0)
            s = 1.0;
        const long long i = nearest(s);
        j = nearest(s + w);
        const int16_t a = sampleAt(v, i), b = sampleAt(v, j);
        if (b >= InvalidFrom || a >= InvalidFrom || j > n)
            continue;
        best = std::min(best, int(b) - int(a));
    }
    if (endSample && j != 0)
        *endSample = int16_t(j);
    return std::min(0.0f, pairSlope(best, windowSeconds));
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
