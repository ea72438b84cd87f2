#include "tavo/recipe_simulation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace tavo;

namespace {
// Five zones of 500 mm at 60 cm/min, one sample a second: 500 mm take 50 s, so the zone centres
// lie at sample positions 25, 75, 125, 175 and 225.
RecipeChange fiveZoneOven(int samples = 400) {
    RecipeChange c;
    c.sampleCount = samples;
    c.interval = 1.0;
    c.lineSpeed = 60;
    c.zoneCount = 5;
    for (int z = 0; z < kMaxZones; ++z) {
        c.zoneLength[size_t(z)] = z < 5 ? 500 : 0;
        c.recipeTop[size_t(z)] = 200.0f + 10.0f * float(z);
        c.editedTop[size_t(z)] = c.recipeTop[size_t(z)];
    }
    return c;
}

std::vector<std::vector<int16_t>> flat(int channels, int samples, int16_t value) {
    return std::vector<std::vector<int16_t>>(size_t(channels),
                                             std::vector<int16_t>(size_t(samples), value));
}

// The change of sample s (1-based) against the flat baseline of 1000.
int gain(const std::vector<int16_t>& ch, int s) {
    return ch[size_t(s - 1)] - 1000;
}
} // namespace

struct ZoneCase {
    const char* name;
    std::vector<std::pair<int, double>> raised; // zone, degrees
    std::vector<std::pair<int, int>> expected;  // sample, tenths added
    int lineSpeed = 60;                         // cm/min
    double interval = 1.0;                      // s
    int samples = 400;
    friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class ZoneCorrection : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneCorrection, AddsTheRampOfEachEditedZone) {
    const ZoneCase& k = GetParam();
    RecipeChange c = fiveZoneOven(k.samples);
    c.lineSpeed = k.lineSpeed;
    c.interval = k.interval;
    for (auto [z, deg] : k.raised)
        c.editedTop[size_t(z - 1)] = c.recipeTop[size_t(z - 1)] + deg;
    auto channels = flat(2, k.samples, 1000);
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    for (const auto& ch : channels)
        for (auto [s, tenths] : k.expected)
            EXPECT_EQ(gain(ch, s), tenths) << "sample " << s;
}

INSTANTIATE_TEST_SUITE_P(
    FiveZoneOven, ZoneCorrection,
    ::testing::Values(
        ZoneCase{"MiddleZoneRaisedTenDegrees",
                 {{3, 10}},
                 {{74, 0}, {75, 0}, {100, 25}, {125, 50}, {150, 25}, {175, 0}, {176, 0}, {1, 0}}},
        ZoneCase{"FirstZoneStartsAtHalfPlusAStepAtTheEntrance",
                 {{1, 10}},
                 {{1, 26}, {25, 50}, {50, 25}, {75, 0}, {76, 0}}},
        ZoneCase{"TwoNeighboursAddUpToAPlateau",
                 {{2, 10}, {3, 10}},
                 {{25, 0}, {50, 25}, {75, 50}, {100, 50}, {125, 50}, {150, 25}, {175, 0}}},
        ZoneCase{"LastZoneEndsAtHalfAtTheExit",
                 {{5, 10}},
                 {{175, 0}, {200, 25}, {225, 50}, {250, 25}, {251, 0}}},
        ZoneCase{"LoweredZoneSubtracts", {{3, -4}}, {{125, -20}, {100, -10}}},
        ZoneCase{"LastZoneReachesTheRecordsLastSample",
                 {{5, 10}},
                 {{225, 50}, {249, 26}, {250, 25}},
                 60,
                 1.0,
                 250},
        // At 70 cm/min the centres lie between samples (zone 3: 64.29, 107.14, 150): the
        // rising pass ends at 106.29 and the falling pass starts at 108.14.
        ZoneCase{"SampleBetweenThePassesIsOnTheRamp",
                 {{3, 10}},
                 {{64, 0}, {65, 1}, {106, 49}, {107, 49}, {108, 49}, {149, 1}, {150, 0}},
                 70},
        // At 2 s per sample every position of zone 3 is a half (37.5, 38.5, ... 87.5), and
        // halves go to the even neighbour: each sample is still corrected exactly once.
        ZoneCase{"HalfPositionsCorrectEverySampleOnce",
                 {{3, 10}},
                 {{37, 0},
                  {38, 1},
                  {39, 3},
                  {50, 25},
                  {61, 47},
                  {62, 49},
                  {63, 49},
                  {64, 47},
                  {75, 25},
                  {86, 3},
                  {87, 1},
                  {88, 0}},
                 60,
                 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeSimulation, UnchangedRecipeGivesTheBaselineSampleForSample) {
    RecipeChange c = fiveZoneOven(500);
    std::vector<std::vector<int16_t>> channels(3, std::vector<int16_t>(500));
    for (size_t ch = 0; ch < 3; ++ch)
        for (int s = 0; s < 500; ++s)
            channels[ch][size_t(s)] = int16_t(250 + (s * 7 + int(ch) * 13) % 2000);
    const auto baseline = channels;
    std::vector<std::vector<int16_t>> corrected;
    ASSERT_EQ(SimulateRecipe(c, channels, &corrected), SimRefusal::None);
    EXPECT_EQ(channels, baseline);
    EXPECT_EQ(corrected, baseline);
}

TEST(RecipeSimulation, AFractionalSetPointShownRoundedCountsAsAChange) {
    // 245.4 is shown in its box as "245"; pressing the button unchanged lowers that zone by 0.4.
    RecipeChange c = fiveZoneOven();
    c.recipeTop[2] = 245.4f;
    c.editedTop[2] = 245;
    auto channels = flat(1, 400, 1000);
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(gain(channels[0], 125), -2);
}

TEST(RecipeSimulation, FasterConveyorCompressesAndCoolsTheProfile) {
    RecipeChange c = fiveZoneOven(400);
    c.lineSpeed = 100;
    c.speedDelta = 30; // factor 0.91, source position 1.3 s
    std::vector<std::vector<int16_t>> channels(1, std::vector<int16_t>(400));
    for (int s = 1; s <= 400; ++s)
        channels[0][size_t(s - 1)] = int16_t(1000 + s);
    const auto baseline = channels[0];
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    const auto& out = channels[0];
    // 1.3 x 10 = 13: 1013 x 0.91 = 921.83
    EXPECT_EQ(out[9], 922);
    // 1.3 x 5 = 6.5, halves to the even neighbour: sample 6, 1006 x 0.91 = 915.46
    EXPECT_EQ(out[4], 915);
    for (int s = 1; s <= 400; ++s) {
        const double r = 130.0 * s / 100.0;
        if (r >= 400) {
            // From the first source position past the record on, the samples stay unscaled.
            EXPECT_EQ(out[size_t(s - 1)], baseline[size_t(s - 1)]) << s;
        } else {
            const int idx = int(std::nearbyint(r));
            EXPECT_EQ(out[size_t(s - 1)],
                      int16_t(std::nearbyint(baseline[size_t(idx - 1)] * (1.0 - 90.0 / 1000.0))))
                << s;
        }
    }
}

TEST(RecipeSimulation, SlowerConveyorStretchesAndWarmsWithoutStoppingEarly) {
    RecipeChange c = fiveZoneOven(400);
    c.lineSpeed = 100;
    c.speedDelta = -30; // factor 1.09, source position 0.7 s
    auto channels = flat(1, 400, 1000);
    channels[0][399] = 1200;
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(channels[0][0], 1090);
    EXPECT_EQ(channels[0][399], 1090); // 0.7 x 400 = 280: the last sample is re-timed too
}

TEST(RecipeSimulation, MarkersAreNeverCorrectedOrScaled) {
    RecipeChange c = fiveZoneOven();
    c.editedTop[2] += 10;
    auto channels = flat(1, 400, 1000);
    channels[0][124] = 4095; // no sample at the centre of the raised zone
    channels[0][99] = 3600;  // open sensor
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(channels[0][124], 4095);
    EXPECT_EQ(channels[0][99], 3600);
    EXPECT_EQ(gain(channels[0], 126), 49);

    RecipeChange faster = fiveZoneOven();
    faster.lineSpeed = 100;
    faster.speedDelta = 10;
    auto timed = flat(1, 400, 1000);
    timed[0][10] = 4095; // source of sample 10 (1.1 x 10 = 11)
    timed[0][21] = 3700; // source of sample 20 (22)
    ASSERT_EQ(SimulateRecipe(faster, timed), SimRefusal::None);
    EXPECT_EQ(timed[0][9], 4095);
    EXPECT_EQ(timed[0][19], 3700);
    EXPECT_EQ(timed[0][0], 970);
}

TEST(RecipeSimulation, SpansPastTheRecordAreCutAtItsEnd) {
    // 0.1 s sampling at 10 cm/min puts zone 3's centre at sample 7500, far past 1000 samples.
    RecipeChange c = fiveZoneOven(1000);
    c.interval = 0.1;
    c.lineSpeed = 10;
    for (int z = 0; z < 5; ++z)
        c.editedTop[size_t(z)] += 20;
    auto channels = flat(1, 1000, 1000);
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(gain(channels[0], 1), 50);  // zone 1 at the entrance
    EXPECT_GT(gain(channels[0], 999), 0); // still inside zone 1's ramp
}

TEST(RecipeSimulation, VeryLowSpeedsReadTheFirstSampleNotBeforeIt) {
    RecipeChange c = fiveZoneOven(400);
    c.lineSpeed = 200;
    c.speedDelta = -30; // 170 / 200: sample 1 reads 0.85, nearest sample 1
    auto channels = flat(1, 400, 1000);
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(channels[0][0], 1045);
}

TEST(RecipeSimulation, CorrectedValuesAreHeldWithinSixteenBits) {
    RecipeChange c = fiveZoneOven();
    c.editedTop[2] -= 100; // -500 tenths at the centre
    auto channels = flat(1, 400, -32700);
    ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(channels[0][124], -32768);

    RecipeChange slower = fiveZoneOven();
    slower.lineSpeed = 100;
    slower.speedDelta = -30;
    auto cold = flat(1, 400, -32000);
    ASSERT_EQ(SimulateRecipe(slower, cold), SimRefusal::None);
    EXPECT_EQ(cold[0][0], -32768);
}

struct RefusalCase {
    const char* name;
    void (*edit)(RecipeChange&);
    SimRefusal expected;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RecipeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RecipeRefusal, LeavesTheSamplesAlone) {
    RecipeChange c = fiveZoneOven();
    GetParam().edit(c);
    auto channels = flat(2, 400, 1000);
    std::vector<std::vector<int16_t>> corrected;
    EXPECT_EQ(SimulateRecipe(c, channels, &corrected), GetParam().expected);
    EXPECT_FALSE(RefusalText(GetParam().expected).isEmpty());
    EXPECT_EQ(channels, flat(2, 400, 1000));
    EXPECT_TRUE(corrected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RecipeRefusal,
    ::testing::Values(RefusalCase{"SpeedDropsToZero",
                                  [](RecipeChange& c) {
                                      c.lineSpeed = 30;
                                      c.speedDelta = -30;
                                  },
                                  SimRefusal::SpeedTooLow},
                      RefusalCase{"NoLineSpeed", [](RecipeChange& c) { c.lineSpeed = 0; },
                                  SimRefusal::SpeedTooLow},
                      RefusalCase{"EditedOvenWithAZeroLengthZone",
                                  [](RecipeChange& c) {
                                      c.zoneLength[3] = 0;
                                      c.editedTop[0] += 5;
                                  },
                                  SimRefusal::ZoneLengthZero},
                      RefusalCase{"NoSamplingInterval", [](RecipeChange& c) { c.interval = 0; },
                                  SimRefusal::NoSampling}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeSimulation, ASpeedChangeAloneNeedsNoZoneLengths) {
    RecipeChange c = fiveZoneOven();
    c.zoneLength.fill(0);
    c.lineSpeed = 100;
    c.speedDelta = 10;
    auto channels = flat(1, 400, 1000);
    EXPECT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
    EXPECT_EQ(channels[0][0], 970);
}

TEST(RecipeSimulation, SingleZoneOvenUsesTheFirstZoneRamp) {
    RecipeChange c = fiveZoneOven();
    c.zoneCount = 1;
    c.editedTop[0] += 10;
    const auto ramps = PlanZoneRamps(c);
    ASSERT_EQ(ramps.size(), 1u);
    EXPECT_EQ(ramps[0].kind, RampKind::First);
    EXPECT_DOUBLE_EQ(ramps[0].bs, 25);
    EXPECT_DOUBLE_EQ(ramps[0].cs, 75); // half into zone 2 of the settings table
}

TEST(RecipeSimulation, SecondZoneAsLastZoneReachesHalfIntoTheThird) {
    RecipeChange c = fiveZoneOven();
    c.zoneCount = 2;
    c.editedTop[1] += 10;
    const auto ramps = PlanZoneRamps(c);
    ASSERT_EQ(ramps.size(), 1u);
    EXPECT_EQ(ramps[0].kind, RampKind::Last);
    EXPECT_DOUBLE_EQ(ramps[0].as, 25);
    EXPECT_DOUBLE_EQ(ramps[0].bs, 75);
    EXPECT_DOUBLE_EQ(ramps[0].cs, 125);
}

namespace {
// The correction a ramp gives sample i by the rule itself: the positions of its rising pass
// (from the first sample for zone 1, else from As, one apart up to Bs) and of its falling pass
// (Bs + 1, Bs + 2, ... up to Cs) each carry the ramp's value there; a sample that exactly one
// position rounds to (halves to even) takes that value, any other sample between the first and
// the last position takes the straight line between the positions either side of it. Nothing
// outside the span.
struct RampValue {
    double correction;
    bool between; // no single position lands on the sample
};
std::optional<RampValue> rampAt(const ZoneRamp& r, long long i) {
    const double k = kCorrectionPerDegree, d = r.delta;
    std::vector<std::pair<double, double>> points; // position, correction
    const double first = r.kind == RampKind::First ? 1.0 : r.as;
    for (double p = first; p <= r.bs; p += 1.0)
        points.push_back({p, r.kind == RampKind::First ? k * d * (p + r.bs) / (2 * r.bs)
                                                       : k * d * (p - r.as) / (r.bs - r.as)});
    for (double p = r.bs + 1; p <= r.cs; p += 1.0)
        points.push_back({p, r.kind == RampKind::Last
                                 ? k * d * (2 * r.cs - r.bs - p) / (2 * (r.cs - r.bs))
                                 : k * d * (r.cs - p) / (r.cs - r.bs)});
    if (points.empty() || double(i) < std::nearbyint(points.front().first) ||
        double(i) > std::nearbyint(points.back().first))
        return std::nullopt;
    std::vector<double> landing;
    for (const auto& [p, corr] : points)
        if (std::nearbyint(p) == double(i))
            landing.push_back(corr);
    if (landing.size() == 1)
        return RampValue{landing.front(), false};
    const std::pair<double, double>* before = nullptr;
    const std::pair<double, double>* after = nullptr;
    for (const auto& q : points) {
        if (q.first < double(i))
            before = &q;
        else if (q.first > double(i) && !after)
            after = &q;
    }
    return RampValue{before->second + (after->second - before->second) *
                                          (double(i) - before->first) /
                                          (after->first - before->first),
                     true};
}
} // namespace

// Seeded random ovens, speeds, sampling intervals and set-point changes, one edited zone at a
// time on a flat profile: every sample of the zone's span carries the ramp as the rule gives it,
// the samples between the two passes included, and no sample outside the span changes.
TEST(RecipeSimulation, RandomOvensCorrectEverySampleOfTheRampByTheRule) {
    std::mt19937 random(20240611);
    const double intervals[] = {0.5, 1, 2, 5, 10};
    constexpr int N = 2000;
    int between = 0; // samples checked that no single position lands on
    for (int trial = 0; trial < 400; ++trial) {
        RecipeChange c;
        c.sampleCount = N;
        c.interval = intervals[std::uniform_int_distribution<int>(0, 4)(random)];
        c.lineSpeed = std::uniform_int_distribution<int>(20, 200)(random);
        c.zoneCount = std::uniform_int_distribution<int>(1, 10)(random);
        for (int z = 0; z < kMaxZones; ++z) {
            c.zoneLength[size_t(z)] = std::uniform_int_distribution<int>(150, 900)(random);
            c.recipeTop[size_t(z)] = float(std::uniform_int_distribution<int>(150, 300)(random));
            c.editedTop[size_t(z)] = c.recipeTop[size_t(z)];
        }
        const int zone = std::uniform_int_distribution<int>(1, c.zoneCount)(random);
        c.editedTop[size_t(zone - 1)] +=
            std::uniform_int_distribution<int>(-400, 400)(random) / 10.0;
        const std::vector<ZoneRamp> ramps = PlanZoneRamps(c);
        if (ramps.empty())
            continue; // a change of 0.0
        ASSERT_EQ(ramps.size(), 1u);
        std::vector<int16_t> samples(size_t(N), 1000);
        ApplyZoneRamps(c, ramps, samples);
        const ZoneRamp& r = ramps.front();
        for (long long i = 1; i <= N; ++i) {
            const std::optional<RampValue> want = rampAt(r, i);
            const int got = samples[size_t(i - 1)];
            // Within half a tenth of the exact sum: rounding, and nothing else, may part them.
            const bool right =
                want ? std::fabs(got - (1000 + want->correction)) <= 0.5 + 1e-9 : got == 1000;
            between += want && want->between;
            if (!right) {
                ADD_FAILURE() << "trial " << trial << ": zone " << zone << " of " << c.zoneCount
                              << ", " << c.lineSpeed << " cm/min, " << c.interval << " s, change "
                              << r.delta << ": sample " << i << " is " << got << ", not "
                              << (want ? 1000 + want->correction : 1000.0);
                break;
            }
        }
    }
    EXPECT_GT(between, 100);
}

// The re-timing stops at the first sample whose source position reaches the record's last
// sample, N itself included: from there on the channel keeps its zone-corrected values. Each row
// has a sample whose source position is exactly N.
TEST(RecipeSimulation, ReTimingStopsWhereTheSourceReachesTheLastSample) {
    struct Case {
        int lineSpeed, speedDelta, samples;
        int stop; // first sample left as it was; samples + 1 when none is
    };
    const Case cases[] = {
        {100, 25, 400, 320},  // source 1.25 s: 400 at s = 320
        {80, 20, 500, 400},   // 1.25 s: 500 at s = 400
        {60, 30, 6000, 4000}, // 1.5 s: 6000 at s = 4000
        {100, 30, 1000, 770}, // 1.3 s: 1001 at s = 770, no sample reads exactly 1000
        {100, -20, 400, 401}, // slower: the source never reaches the end
    };
    for (const Case& k : cases) {
        RecipeChange c = fiveZoneOven(k.samples);
        c.lineSpeed = k.lineSpeed;
        c.speedDelta = k.speedDelta;
        std::vector<std::vector<int16_t>> channels(1, std::vector<int16_t>(size_t(k.samples)));
        for (int s = 1; s <= k.samples; ++s)
            channels[0][size_t(s - 1)] = int16_t(1000 + s % 1500);
        const auto baseline = channels[0];
        ASSERT_EQ(SimulateRecipe(c, channels), SimRefusal::None);
        const double factor = 1.0 - 3.0 * k.speedDelta / (10.0 * k.lineSpeed);
        for (int s = 1; s <= k.samples; ++s) {
            const int16_t got = channels[0][size_t(s - 1)];
            if (s >= k.stop) {
                ASSERT_EQ(got, baseline[size_t(s - 1)]) << k.lineSpeed << " " << s;
            } else {
                const double r = double(k.lineSpeed + k.speedDelta) * s / k.lineSpeed;
                const int source = baseline[size_t(std::nearbyint(r)) - 1];
                ASSERT_EQ(got, int16_t(std::nearbyint(source * factor))) << k.lineSpeed << " " << s;
            }
        }
    }
}
