#include "tavo/tolerance_band.h"

#include "platform/numeric.h"
#include "tavo/peak_window.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

int16_t banded(int16_t v, double offset) {
    if (v == SampleNone)
        return SampleNone;
    return num::toInt16Clamped(num::roundHalfEven(double(v) + offset));
}

// The same for a tolerance of whole tenths (every tolerance typed in whole or tenths of a
// degree): the sum is a whole number already, only held within the 16-bit range. Samples
// first .. first + count - 1 of both bands; runs of a fixed length let the compiler work on
// several samples at once.
void bandWhole(const int16_t* __restrict src, int16_t* __restrict high, int16_t* __restrict low,
               long long count, int offset) {
    auto one = [](int16_t v, int by) {
        const int moved = std::min(std::max(int(v) + by, -32768), 32767);
        return int16_t(v == SampleNone ? int(SampleNone) : moved);
    };
    constexpr int Run = 64;
    long long j = 0;
    for (; j + Run <= count; j += Run)
        for (int k = 0; k < Run; ++k) {
            high[j + k] = one(src[j + k], offset);
            low[j + k] = one(src[j + k], -offset);
        }
    for (; j < count; ++j) {
        high[j] = one(src[j], offset);
        low[j] = one(src[j], -offset);
    }
}

// Which of the three windows sample j lies in (0 before, 1 around, 2 after the peak time).
struct Windows {
    long long end1, end2; // last sample of windows 0 and 1
};

Windows windowsOf(double tb, double dt, BandPartition p) {
    const double lo = (tb - 5) / dt, hi = (tb + 5) / dt;
    if (p == BandPartition::Rounded) {
        // Runs 1..b1, b1..b2, b2..n: the later run wins at b1 and b2.
        return {SampleIndex(lo) - 1, SampleIndex(hi) - 1};
    }
    return {(long long)std::floor(lo), (long long)std::floor(hi)};
}

} // namespace

void BuildBand(const ProfileSet& source, ProfileSet& high, ProfileSet& low, double tb, double dt,
               int n, int lastChannel, const BandTolerances& tol, BandPartition partition) {
    if (dt <= 0)
        return;
    n = std::clamp(n, 0, SamplesPerChannel);
    lastChannel = std::clamp(lastChannel, 0, 8);
    const Windows w = windowsOf(tb, dt, partition);
    const double t[3] = {tol.before * 10, tol.around * 10, tol.after * 10};
    // A whole number of tenths within reach of the 16-bit range is added as a whole number, the
    // source and both bands being separate records.
    bool whole = &source != &high && &source != &low && &high != &low;
    int wholeT[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        whole = whole && std::fabs(t[k]) < 1e6 && t[k] == std::floor(t[k]);
        wholeT[k] = whole ? int(t[k]) : 0;
    }
    // The three windows as runs of samples: 1..end1, ..end2, ..n.
    const long long ends[3] = {std::clamp<long long>(w.end1, 0, n),
                               std::clamp<long long>(std::max(w.end1, w.end2), 0, n), n};
    for (int c = 1; c <= lastChannel; ++c) {
        // Sample j at index j - 1; every j lies within 1..n, n at most the record's length.
        const int16_t* src = source[c].Samples.begin();
        int16_t* h = high[c].Samples.begin();
        int16_t* l = low[c].Samples.begin();
        long long j = 0;
        for (int k = 0; k < 3; ++k) {
            if (whole) {
                if (ends[k] > j)
                    bandWhole(src + j, h + j, l + j, ends[k] - j, wholeT[k]);
                j = std::max(j, ends[k]);
            } else {
                for (; j < ends[k]; ++j) {
                    h[j] = banded(src[j], t[k]);
                    l[j] = banded(src[j], -t[k]);
                }
            }
        }
    }
}

} // namespace tavo
