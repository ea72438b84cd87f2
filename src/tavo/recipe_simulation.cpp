#include "tavo/recipe_simulation.h"

#include "platform/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavo {

namespace {
constexpr int kInvalidMin = 3500; // this and above: no sample, open sensor or not connected

int16_t saturate16(double v) {
    if (v >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (v <= std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return int16_t(v);
}

// Adds a correction to the sample nearest to position p; false once p lies past the channel.
bool correctAt(std::span<int16_t> samples, double p, double correction) {
    const double idx = num::roundHalfEven(p);
    if (idx > double(samples.size()))
        return false;
    if (idx >= 1) {
        int16_t& v = samples[size_t(idx) - 1];
        if (v < kInvalidMin)
            v = saturate16(num::roundHalfEven(double(v) + correction));
    }
    return true;
}
} // namespace

SimRefusal CheckRecipeChange(const RecipeChange& c) {
    if (c.lineSpeed < 1 || c.lineSpeed + c.speedDelta < 1)
        return SimRefusal::SpeedTooLow;
    if (!(c.interval > 0) || !std::isfinite(c.interval) || c.sampleCount < 1)
        return SimRefusal::NoSampling;
    const int zones = std::clamp(c.zoneCount, 1, kMaxZones);
    bool edited = false;
    for (int z = 1; z <= zones; ++z)
        edited = edited || float(c.editedTop[size_t(z - 1)]) != c.recipeTop[size_t(z - 1)];
    // Only the edited zones need the oven's geometry; a speed change alone works without it.
    if (edited)
        for (int k = 1; k <= zones; ++k)
            if (!(c.zoneLength[size_t(k - 1)] > 0))
                return SimRefusal::ZoneLengthZero;
    return SimRefusal::None;
}

QString RefusalText(SimRefusal r) {
    switch (r) {
    case SimRefusal::None:
        return QString();
    case SimRefusal::SpeedTooLow:
        return QStringLiteral("C/V Speed must be 1 cm/min or more !");
    case SimRefusal::ZoneLengthZero:
        return QStringLiteral("Zone Length is not set !");
    case SimRefusal::NoSampling:
        return QStringLiteral("Sampling Time is not valid !");
    }
    return QString();
}

std::vector<ZoneRamp> PlanZoneRamps(const RecipeChange& c) {
    std::vector<ZoneRamp> ramps;
    const int Z = std::clamp(c.zoneCount, 1, kMaxZones);
    auto L = [&](int k) { return c.zoneLength[size_t(k - 1)]; };
    auto toSample = [&](double mm) { return (6.0 * mm / c.lineSpeed) / c.interval; };
    for (int z = 1; z <= Z; ++z) {
        const float edited = float(c.editedTop[size_t(z - 1)]);
        if (edited == c.recipeTop[size_t(z - 1)])
            continue;
        double S = 0;
        for (int k = 1; k <= z - 2; ++k)
            S += L(k);
        double A, B, C;
        if (z == 1) {
            A = 0;
            B = L(1) / 2;
            C = L(1) + L(2) / 2;
        } else if (z == 2) {
            // Zone 2 keeps this row even as the last zone, so its end reaches half into zone 3.
            A = L(1) / 2;
            B = L(1) + L(2) / 2;
            C = L(1) + L(2) + L(3) / 2;
        } else if (z < Z) {
            A = S + L(z - 1) / 2;
            B = S + L(z - 1) + L(z) / 2;
            C = S + L(z - 1) + L(z) + L(z + 1) / 2;
        } else {
            A = S + L(z - 1) / 2;
            B = S + L(z - 1) + L(z) / 2;
            C = S + L(z - 1) + L(z);
        }
        ZoneRamp r;
        r.zone = z;
        r.kind = z == 1 ? RampKind::First : (z < Z ? RampKind::Middle : RampKind::Last);
        r.as = toSample(A);
        r.bs = toSample(B);
        r.cs = toSample(C);
        r.delta = c.editedTop[size_t(z - 1)] - double(c.recipeTop[size_t(z - 1)]);
        ramps.push_back(r);
    }
    return ramps;
}

void ApplyZoneRamps(const RecipeChange& c, const std::vector<ZoneRamp>& ramps,
                    std::span<int16_t> samples) {
    const size_t n = std::min(samples.size(), size_t(std::max(c.sampleCount, 0)));
    samples = samples.first(n);
    const double k = kCorrectionPerDegree;
    for (const ZoneRamp& r : ramps) {
        const double d = r.delta;
        // Rising from the previous centre (zone 1: from the first sample) to this centre.
        const double first = r.kind == RampKind::First ? 1.0 : r.as;
        for (long long i = 0;; ++i) {
            const double p = first + double(i);
            if (p > r.bs)
                break;
            const double corr = r.kind == RampKind::First ? k * d * (p + r.bs) / (2 * r.bs)
                                                          : k * d * (p - r.as) / (r.bs - r.as);
            if (!correctAt(samples, p, corr))
                break;
        }
        // Falling to the next centre; the last zone falls to half at the oven exit.
        for (long long i = 1;; ++i) {
            const double p = r.bs + double(i);
            if (p > r.cs)
                break;
            const double corr = r.kind == RampKind::Last
                                    ? k * d * (2 * r.cs - r.bs - p) / (2 * (r.cs - r.bs))
                                    : k * d * (r.cs - p) / (r.cs - r.bs);
            if (!correctAt(samples, p, corr))
                break;
        }
    }
}

void ApplySpeedChange(const RecipeChange& c, std::span<const int16_t> source,
                      std::span<int16_t> out) {
    const int N = int(std::min({source.size(), out.size(), size_t(std::max(c.sampleCount, 0))}));
    const double LS = c.lineSpeed;
    const double NS = c.lineSpeed + c.speedDelta;
    const double factor = 1.0 - 3.0 * c.speedDelta / (10.0 * LS);
    for (int s = 1; s <= N; ++s) {
        const double r = NS * s / LS;
        if (r >= N)
            break;
        const long long idx = std::max(1LL, (long long)num::roundHalfEven(r));
        const int16_t v = source[size_t(idx - 1)];
        out[size_t(s - 1)] = v >= kInvalidMin ? v : saturate16(num::roundHalfEven(v * factor));
    }
}

SimRefusal SimulateRecipe(const RecipeChange& c, std::vector<std::vector<int16_t>>& channels,
                          std::vector<std::vector<int16_t>>* zoneCorrected) {
    const SimRefusal refusal = CheckRecipeChange(c);
    if (refusal != SimRefusal::None)
        return refusal;
    const std::vector<ZoneRamp> ramps = PlanZoneRamps(c);
    if (zoneCorrected)
        zoneCorrected->resize(channels.size());
    std::vector<int16_t> scratch;
    for (size_t ch = 0; ch < channels.size(); ++ch) {
        std::vector<int16_t>& samples = channels[ch];
        ApplyZoneRamps(c, ramps, samples);
        std::vector<int16_t>& corrected = zoneCorrected ? (*zoneCorrected)[ch] : scratch;
        corrected = samples;
        ApplySpeedChange(c, corrected, samples);
    }
    return SimRefusal::None;
}

} // namespace tavo
