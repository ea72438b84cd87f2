// Recipe simulation ("Simulate and Display") on eight channels of 8000 samples at 0.1 s: twelve
// 400 mm zones, every set-point edited, and a conveyor-speed change.
#include "tavo/recipe_simulation.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// The channels are indexed from 0. Channel c ramps from 25 + c to 245 + c by t = 0.6, then falls
// 40 per tenth of t, without the channel offset, to 85 at the end, all stored in tenths.
std::vector<std::vector<int16_t>> reflowChannels() {
    std::vector<std::vector<int16_t>> channels(8, std::vector<int16_t>(8000));
    for (size_t c = 0; c < 8; ++c)
        for (int i = 0; i < 8000; ++i) {
            const double t = i / 8000.0;
            const double deg = t < 0.6 ? 25 + t / 0.6 * 220 + double(c) : 245 - (t - 0.6) * 400;
            channels[c][size_t(i)] = int16_t(std::lround(deg * 10));
        }
    return channels;
}

void BM_SimulateRecipe(benchmark::State& state) {
    tavo::RecipeChange c;
    c.sampleCount = 8000;
    c.interval = 0.1;
    c.lineSpeed = 60;
    // The speed change comes from the argument: +10 for one run and -20 for the other.
    c.speedDelta = int(state.range(0));
    c.zoneCount = 12;
    for (int z = 0; z < tavo::kMaxZones; ++z) {
        c.zoneLength[size_t(z)] = 400;
        // Every zone up to kMaxZones is filled, though zoneCount uses twelve. Odd zones are edited
        // up by 7 and even zones down by 4, so zone 0 goes from 180 to 176 and zone 1 from 185 to
        // 192.
        c.recipeTop[size_t(z)] = 180.0f + 5.0f * float(z);
        c.editedTop[size_t(z)] = c.recipeTop[size_t(z)] + (z % 2 ? 7.0 : -4.0);
    }
    const auto baseline = reflowChannels();
    std::vector<std::vector<int16_t>> corrected;
    for (auto _ : state) {
        // SimulateRecipe takes the channels as a modifiable argument, so a fresh copy of the
        // baseline gives every iteration the same input. That copy is inside the timing.
        auto channels = baseline;
        benchmark::DoNotOptimize(tavo::SimulateRecipe(c, channels, &corrected));
        benchmark::DoNotOptimize(channels.data());
    }
}
} // namespace

BENCHMARK(BM_SimulateRecipe)->Arg(10)->Arg(-20)->Unit(benchmark::kMillisecond);
