// The aligned window copy and the tolerance band against the rules walked sample by sample:
// windows reaching before the first and past the last sample, shifts within one record, targets
// past the record's end, whole and fractional tolerances and values at the 16-bit limits.

#include "platform/numeric.h"
#include "tavo/peak_window.h"
#include "tavo/tolerance_band.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace tavo;

namespace {

// Visit k reads sample round(a) + k into target t0 + k, then the rest up to n holds no sample.
void copyByRule(const ChannelRecord& src, ChannelRecord& dst, double a, double b, long long t0,
                int n) {
    const long long last = std::min<long long>(n, SamplesPerChannel);
    t0 = std::max<long long>(t0, 1);
    long long visits = 0;
    if (std::isfinite(a) && std::isfinite(b) && b >= a)
        visits = (long long)std::floor(b - a) + 1;
    const long long start = SampleIndex(a);
    long long t = t0;
    for (long long k = 0; k < visits && t <= last; ++k, ++t)
        dst.Samples[t] = SampleAt(src, start + k);
    for (; t <= last; ++t)
        dst.Samples[t] = SampleNone;
}

void fillRandom(ChannelRecord& r, std::mt19937& rng) {
    std::uniform_int_distribution<int> v(-32768, 32767), kind(0, 20);
    for (int s = 1; s <= SamplesPerChannel; ++s) {
        const int k = kind(rng);
        r.Samples[s] = int16_t(k == 0 ? SampleNone : k == 1 ? v(rng) : 200 + s % 3000);
    }
}

} // namespace

TEST(WindowCopy, CopiesAsTheRuleVisitsEachSample) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(-300, 8300), len(-5, 9000);
    std::uniform_int_distribution<int> target(-5, 8200), count(0, 8100), pick(0, 9);
    auto src = std::make_unique<ChannelRecord>();
    auto want = std::make_unique<ChannelRecord>();
    auto got = std::make_unique<ChannelRecord>();
    for (int round = 0; round < 3000; ++round) {
        fillRandom(*src, rng);
        const double a = pick(rng) == 0 ? std::round(pos(rng)) + 0.5 : pos(rng);
        const double b = pick(rng) == 0 ? NAN : a + len(rng);
        const int n = pick(rng) == 0 ? 8008 : count(rng);
        if (pick(rng) < 3) {
            // Shifted within one record: the target mostly not after the source.
            const long long t0 =
                pick(rng) == 0 ? target(rng) : std::min<long long>(target(rng), SampleIndex(a));
            fillRandom(*want, rng);
            *got = *want;
            copyByRule(*want, *want, a, b, t0, n);
            AlignedWindowCopy(*got, *got, a, b, t0, n);
        } else {
            const long long t0 = target(rng);
            fillRandom(*want, rng);
            *got = *want;
            copyByRule(*src, *want, a, b, t0, n);
            AlignedWindowCopy(*src, *got, a, b, t0, n);
        }
        ASSERT_TRUE(got->Samples == want->Samples)
            << "round " << round << " a " << a << " b " << b << " n " << n;
    }
}

TEST(ToleranceBand, BandsAsTheRuleForEverySampleAndWindow) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> tb(-20, 900), tol(-40, 40);
    std::uniform_int_distribution<int> pick(0, 3), count(0, 8008);
    const double intervals[] = {0.1, 0.5, 1, 2, 10};
    auto source = std::make_unique<ProfileSet>();
    auto high = std::make_unique<ProfileSet>(), low = std::make_unique<ProfileSet>();
    auto wantHigh = std::make_unique<ProfileSet>(), wantLow = std::make_unique<ProfileSet>();
    for (int round = 0; round < 300; ++round) {
        for (int c = 1; c <= 8; ++c) {
            fillRandom((*source)[c], rng);
            fillRandom((*high)[c], rng);
            fillRandom((*low)[c], rng);
        }
        *wantHigh = *high;
        *wantLow = *low;
        // Whole degrees, tenths, or any fraction; now and then a tolerance beyond any sample.
        auto tolerance = [&] {
            const int k = pick(rng);
            return k == 0   ? std::round(tol(rng))
                   : k == 1 ? std::round(tol(rng) * 10) / 10
                   : k == 2 ? tol(rng)
                            : 7000.0;
        };
        const BandTolerances t{tolerance(), tolerance(), tolerance()};
        const double dt = intervals[round % 5], before = tb(rng);
        const int n = count(rng), channels = 1 + round % 8;
        const BandPartition partition =
            round % 2 ? BandPartition::Rounded : BandPartition::Exclusive;
        // The rule: three windows by the peak time, each sample moved by its window's
        // tolerance in tenths, 4095 kept, the result held within 16 bits.
        const double lo = (before - 5) / dt, hi = (before + 5) / dt;
        const long long end1 =
            partition == BandPartition::Rounded ? SampleIndex(lo) - 1 : (long long)std::floor(lo);
        const long long end2 =
            partition == BandPartition::Rounded ? SampleIndex(hi) - 1 : (long long)std::floor(hi);
        const double tenths[3] = {t.before * 10, t.around * 10, t.after * 10};
        for (int c = 1; c <= channels; ++c)
            for (int j = 1; j <= n; ++j) {
                const int k = j <= end1 ? 0 : (j <= end2 ? 1 : 2);
                const int16_t v = (*source)[c].Samples[j];
                auto moved = [&](double by) {
                    return v == SampleNone ? SampleNone
                                           : num::toInt16Clamped(num::roundHalfEven(v + by));
                };
                (*wantHigh)[c].Samples[j] = moved(tenths[k]);
                (*wantLow)[c].Samples[j] = moved(-tenths[k]);
            }
        BuildBand(*source, *high, *low, before, dt, n, channels, t, partition);
        ASSERT_TRUE(*high == *wantHigh) << "round " << round;
        ASSERT_TRUE(*low == *wantLow) << "round " << round;
    }
}

// High and low written into one record leave what the rule writes last: the low band.
TEST(ToleranceBand, BothBandsIntoOneRecordLeaveTheLowBand) {
    auto source = std::make_unique<ProfileSet>(), both = std::make_unique<ProfileSet>();
    auto high = std::make_unique<ProfileSet>(), low = std::make_unique<ProfileSet>();
    for (int s = 1; s <= SamplesPerChannel; ++s)
        (*source)[1].Samples[s] = int16_t(s % 5 == 0 ? SampleNone : 1000 + s % 700);
    BuildBand(*source, *both, *both, 100, 1, 8000, 1, {5, 3, 8}, BandPartition::Rounded);
    BuildBand(*source, *high, *low, 100, 1, 8000, 1, {5, 3, 8}, BandPartition::Rounded);
    EXPECT_TRUE((*both)[1].Samples == (*low)[1].Samples);
}
