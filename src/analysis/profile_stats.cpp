#include "analysis/profile_stats.h"

#include "platform/numeric.h"

#include <cmath>

namespace analysis {

namespace {
constexpr int InvalidFrom = SampleInvalidMin;

long long nearest(double x) { return static_cast<long long>(num::roundHalfEven(x)); }
double degrees(int16_t v) { return v / 10.0; }
} // namespace

int16_t sampleAt(const Samples& v, long long s) {
    return Samples::valid(s) ? v[s] : SampleNone;
}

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
    n = std::min(n, SamplesPerChannel);
    for (int s = 1; s <= n; ++s) {
        const int16_t raw = v[s];
        const double t = degrees(raw);
        if (t >= high) {
            w.Exit = int16_t(s);
            break;
        }
        if (t < low) {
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
    n = std::min(n, SamplesPerChannel);
    for (int s = 1; s <= n; ++s) {
        const int16_t raw = v[s];
        const double t = degrees(raw);
        if (t < low || raw >= InvalidFrom) {
            if (t < low && s > peak) {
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
    n = std::min(n, SamplesPerChannel);
    for (double s = peak; s <= n; s += 1.0) {
        if (s == 0.0)
            s = 1.0; // a peak at the first sample: the walk reads sample 1
        const long long idx = nearest(s);
        const int16_t raw = sampleAt(v, idx);
        const double t = degrees(raw);
        if (t <= high) {
            w.Exit = int16_t(idx);
            break;
        }
        if (t > low) {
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

float MaxRisingSlope(const Samples& v, double peak, double windowSeconds, double dt,
                     int16_t* endSample) {
    float best = 0;
    if (windowSeconds <= 0 || dt <= 0)
        return best;
    const double w = windowSeconds / dt;
    const double bound = peak - w;
    for (long long s = 1; s <= bound; ++s) {
        const long long j = nearest(double(s) + w);
        if (endSample)
            *endSample = int16_t(j);
        const int16_t a = sampleAt(v, s), b = sampleAt(v, j);
        if (j > peak || a >= InvalidFrom || b >= InvalidFrom)
            continue;
        const float slope = static_cast<float>((int(b) - int(a)) / 10.0 / windowSeconds);
        if (slope > best)
            best = slope;
    }
    return best;
}

float MaxFallingSlope(const Samples& v, int n, double peak, double windowSeconds, double dt,
                      int16_t* endSample) {
    float best = 0;
    if (windowSeconds <= 0 || dt <= 0)
        return best;
    n = std::min(n, SamplesPerChannel);
    const double w = windowSeconds / dt;
    const double bound = n - w;
    for (double s = peak; s <= bound; s += 1.0) {
        if (s == 0.0)
            s = 1.0;
        const long long i = nearest(s);
        const long long j = nearest(s + w);
        if (endSample)
            *endSample = int16_t(j);
        const int16_t a = sampleAt(v, i), b = sampleAt(v, j);
        if (b >= InvalidFrom || a >= InvalidFrom || j > n)
            continue;
        const float slope = static_cast<float>((int(b) - int(a)) / 10.0 / windowSeconds);
        if (slope < best)
            best = slope;
    }
    return best;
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
