// The one-walk measurement of a channel against each rule walked on its own: every window and
// both slope searches, over many profiles with dips, open sensors, peaks at the edges and slope
// windows of whole and half samples.

#include "analysis/profile_stats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace analysis;

namespace {

// The rules as written, each walk on its own.
long long nearestOf(double x) {
    // nearbyint in the default rounding mode rounds halves to even: 8.5 gives 8 and 9.5 gives 10.
    // The half-sample slope windows depend on this.
    return static_cast<long long>(std::nearbyint(x));
}

int16_t at(const Samples& v, long long s) {
    // Positions outside 1..SamplesPerChannel, such as a negative peak or j past the end, read
    // SampleNone instead of indexing outside the record.
    return s >= 1 && s <= SamplesPerChannel ? v[s] : SampleNone;
}

// A high-limit sample or an invalid one ends the walk. Below-low samples count only after entry
// and at or before the peak. Example: {149.9, 150.0, 150.5, 149.0, 160.0, 180.0}, limits 150–180,
// peak 7: entry 2, the dip at 4 counts, exit 6, count 4.
WindowScan rising(const Samples& v, int n, int low, int high, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    for (int s = 1; s <= std::min(n, SamplesPerChannel); ++s) {
        const double t = v[s] / 10.0;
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
        if (v[s] >= SampleInvalidMin)
            break;
    }
    return w;
}

// There is no high limit. Dips before the peak count, the first below-low sample after it is the
// exit, and an invalid sample ends the walk without an exit. Example {220, 230, invalid}, peak 3:
// count 3, entry 1, exit 0.
WindowScan caldro(const Samples& v, int n, int low, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    for (int s = 1; s <= std::min(n, SamplesPerChannel); ++s) {
        const double t = v[s] / 10.0;
        const bool invalid = v[s] >= SampleInvalidMin;
        if (t < low || invalid) {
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
        if (invalid)
            break;
    }
    return w;
}

// The walk steps from the peak position by whole samples, reading the nearest sample. A peak of
// exactly 0 starts at sample 1. Example {230, 240, 220, 200, 180, 160, 150}, low 200, high 150,
// peak 1: entry 4 and exit 7 at 150.0, count 3.
WindowScan cooling(const Samples& v, int n, int low, int high, double peak) {
    WindowScan w;
    if (low == 0)
        return w;
    for (double s = peak; s <= std::min(n, SamplesPerChannel); s += 1.0) {
        if (s == 0.0)
            s = 1.0;
        const long long i = nearestOf(s);
        const int raw = at(v, i);
        const double t = raw / 10.0;
        if (t <= high) {
            w.Exit = int16_t(i);
            break;
        }
        if (t > low) {
            if (w.Count > 0)
                ++w.Count;
        } else {
            if (w.Count == 0)
                w.Entry = int16_t(i);
            ++w.Count;
        }
        if (raw >= SampleInvalidMin)
            break;
    }
    return w;
}

// end records the j of the last pair looked at, even one passed over, since it is set before the
// skip.
struct Slope {
    float value = 0;
    long long end = 0;
};

Slope riseOf(const Samples& v, double peak, double W, double dt) {
    Slope r;
    if (W <= 0 || dt <= 0)
        return r;
    // w may be fractional: dt 2 and W 15 give 7.5, pairing sample 1 with 8 and sample 2 with 10.
    // The slope divides by W seconds, not by the sample distance.
    const double w = W / dt;
    const double bound = peak - w;
    for (long long s = 1; s <= bound; ++s) {
        const long long j = nearestOf(double(s) + w);
        r.end = j;
        if (j > peak || at(v, s) >= SampleInvalidMin || at(v, j) >= SampleInvalidMin)
            continue;
        const float slope = static_cast<float>((at(v, j) - at(v, s)) / 10.0 / W);
        if (slope > r.value)
            r.value = slope;
    }
    return r;
}

Slope fallOf(const Samples& v, int n, double peak, double W, double dt) {
    Slope r;
    if (W <= 0 || dt <= 0)
        return r;
    n = std::min(n, SamplesPerChannel);
    const double w = W / dt;
    const double bound = n - w;
    // The walk runs from the peak while s ≤ n − w. A pair whose rounded j exceeds n or touches an
    // invalid sample is skipped. Starting at 0, value keeps only falls.
    for (double s = peak; s <= bound; s += 1.0) {
        if (s == 0.0)
            s = 1.0;
        const long long i = nearestOf(s);
        const long long j = nearestOf(s + w);
        r.end = j;
        if (at(v, j) >= SampleInvalidMin || at(v, i) >= SampleInvalidMin || j > n)
            continue;
        const float slope = static_cast<float>((at(v, j) - at(v, i)) / 10.0 / W);
        if (slope < r.value)
            r.value = slope;
    }
    return r;
}

// A reflow-like channel with noise, dips and, now and then, open sensors or zeros.
Samples randomChannel(std::mt19937& rng, int n, int& peakAt) {
    Samples v;
    v.fill(SampleNone);
    std::uniform_real_distribution<double> u(0, 1);
    // The channel climbs linearly from 20 to top over peakShare of the run, then falls toward 30,
    // with optional noise. About 0.05% of samples become open sensors and another 0.05% become
    // zero.
    const double top = 150 + 150 * u(rng);
    const double peakShare = 0.2 + 0.7 * u(rng);
    const double noise = u(rng) < 0.5 ? 0 : 40 * u(rng);
    const bool wholeDegrees = u(rng) < 0.3; // samples that meet the limits exactly
    int best = -100000;
    peakAt = 1;
    for (int s = 1; s <= n; ++s) {
        const double t = double(s) / n;
        double deg = t < peakShare ? 20 + (top - 20) * t / peakShare
                                   : top - (top - 30) * (t - peakShare) / (1 - peakShare);
        deg += noise * (u(rng) - 0.5);
        int raw = int(std::lround(wholeDegrees ? std::round(deg) * 10 : deg * 10));
        const double r = u(rng);
        if (r < 0.0005)
            raw = 3600 + int(500 * u(rng)); // an open sensor
        else if (r < 0.001)
            raw = 0;
        v[s] = int16_t(raw);
        // peakAt is the last sample holding the highest reading below SampleInvalidMin: >= gives
        // ties to the later sample.
        if (raw < SampleInvalidMin && raw >= best) {
            best = raw;
            peakAt = s;
        }
    }
    return v;
}

} // namespace

TEST(ChannelMeasures, OneWalkGivesWhatEachRuleGivesOnItsOwn) {
    // A fixed seed makes every round repeatable, so a failure message's round number can be
    // replayed.
    std::mt19937 rng(20240315);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    const double intervals[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
    const int lengths[] = {8000, 6000, 4000, 2000, 1000, 500, 37};
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        const int n = lengths[pick(rng) % 7];
        int peakAt = 1;
        const Samples v = randomChannel(rng, n, peakAt);
        const double dt = intervals[pick(rng) % 7];
        ChannelRequest r;
        // A count beyond the record now and then, or short of the samples held.
        const int count = pick(rng) % 4;
        // Count cases: n + 9000, beyond the record; a shorter count, for n = 37 anywhere from 36
        // down to 19; or n itself.
        r.n = count == 0 ? n + 9000 : count == 1 ? n - 1 - pick(rng) % (n / 2) : n;
        // The peak position as the analyses form it, sometimes at the edges or off the record.
        const int edge = pick(rng) % 12;
        // Edge positions: 0, the last sample, negative, a half position, a round trip through
        // seconds, and the float peak time over dt as PeakReference forms it. Cases 5–11 all take
        // the float form.
        r.peak = edge == 0   ? 0.0
                 : edge == 1 ? double(n) - 1
                 : edge == 2 ? -3.5
                 : edge == 3 ? peakAt - 0.5 // positions on halves
                 : edge == 4 ? (double((peakAt - 1) * dt) + 7 * dt) / dt - 7
                             : double(float((peakAt - 1) * dt)) / dt;
        const int lows[] = {100, 150, 190, 217, 200};
        const int highs[] = {150, 190, 217, 250, 150};
        for (int k = 1; k <= 5; ++k) {
            r.window[size_t(k)] = pick(rng) % 5 != 0;
            const bool zero = pick(rng) % 9 == 0;
            // One window in nine gets low 0 and so stays unmeasured. Limits are shifted by −20..19
            // degrees from the listed values.
            r.low[size_t(k)] = zero ? 0 : lows[k - 1] + pick(rng) % 40 - 20;
            r.high[size_t(k)] = highs[k - 1] + pick(rng) % 40 - 20;
        }
        r.rise = pick(rng) % 6 != 0;
        r.fall = pick(rng) % 6 != 0;
        // One round in eleven gets a zero-width window, which forms no slope. The rest use 10 to
        // 30 s in steps of 5, which at 2 s per sample gives half-sample windows.
        r.slopeWindow = pick(rng) % 11 == 0 ? 0.0 : 5.0 * (1 + pick(rng) % 5) + 5.0;
        r.dt = dt;

        const ChannelMeasures m = MeasureChannel(v, r);
        const std::string where = "round " + std::to_string(round);
        for (int k = 1; k <= 5; ++k) {
            WindowScan want;
            if (r.window[size_t(k)]) {
                const int lo = r.low[size_t(k)], hi = r.high[size_t(k)];
                // Windows 1–3 rise, 4 is caldro and 5 is cooling. A window not requested expects a
                // default WindowScan.
                want = k <= 3   ? rising(v, r.n, lo, hi, r.peak)
                       : k == 4 ? caldro(v, r.n, lo, r.peak)
                                : cooling(v, r.n, lo, hi, r.peak);
            }
            EXPECT_EQ(m.window[size_t(k)], want) << where << " window " << k;
        }
        const Slope rise = r.rise ? riseOf(v, r.peak, r.slopeWindow, dt) : Slope{};
        const Slope fall = r.fall ? fallOf(v, r.n, r.peak, r.slopeWindow, dt) : Slope{};
        EXPECT_EQ(m.maxRise, rise.value) << where;
        EXPECT_EQ(m.maxFall, fall.value) << where;
        // value_or(0) lets an absent end match the reference's 0 when no pair was looked at.
        EXPECT_EQ(m.riseEnd.value_or(0), rise.end) << where;
        EXPECT_EQ(m.fallEnd.value_or(0), fall.end) << where;
        compared += int(r.rise) + int(r.fall);
    }
    // Each slope is requested with odds of 5 in 6, so about 1000 comparisons are expected over 600
    // rounds.
    EXPECT_GT(compared, 500); // the slope searches were measured in most rounds
}
