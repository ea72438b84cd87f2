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

// Adds a correction to sample i (1-based); markers are left as they are.
void correctSample(std::span<int16_t> samples, long long i, double correction) {
    int16_t& v = samples[size_t(i - 1)];
    if (v < kInvalidMin)
        v = saturate16(num::roundHalfEven(double(v) + correction));
}

// A position of a ramp's passes and the correction it carries there.
struct RampPoint {
    double p;
    double correction;
};

// The positions of one ramp in order along the oven: the rising pass from its first position up
// to the zone centre, then the falling pass from one past the centre to its end. Past the record
// only the first position is kept, as the far end for the samples before it.
std::vector<RampPoint> rampPoints(const ZoneRamp& r, size_t n) {
    const double k = kCorrectionPerDegree;
    const double d = r.delta;
    std::vector<RampPoint> points;
    auto add = [&](double p, double correction) {
        points.push_back({p, correction});
        return num::roundHalfEven(p) <= double(n);
    };
    // Rising from the previous centre (zone 1: from the first sample) to this centre.
    const double first = r.kind == RampKind::First ? 1.0 : r.as;
    for (long long i = 0;; ++i) {
        const double p = first + double(i);
        if (p > r.bs)
            break;
        const double corr = r.kind == RampKind::First ? k * d * (p + r.bs) / (2 * r.bs)
                                                      : k * d * (p - r.as) / (r.bs - r.as);
        if (!add(p, corr))
            return points;
    }
    // Falling to the next centre; the last zone falls to half at the oven exit.
    for (long long i = 1;; ++i) {
        const double p = r.bs + double(i);
        if (p > r.cs)
            break;
        const double corr = r.kind == RampKind::Last
                                ? k * d * (2 * r.cs - r.bs - p) / (2 * (r.cs - r.bs))
                                : k * d * (r.cs - p) / (r.cs - r.bs);
        if (!add(p, corr))
            return points;
    }
    return points;
}

// Corrects every sample from the one nearest to the ramp's first position to the one nearest to
// its last. A sample that exactly one position rounds to takes that position's correction. The
// rounded positions do not meet every sample once: one can fall between the two passes, and
// positions on halves go two to an even sample and none to the odd one between. Such a sample
// takes the correction interpolated at its own place between the positions either side of it,
// so the corrected span has no one-sample notches or spikes.
void applyRamp(std::span<int16_t> samples, const std::vector<RampPoint>& points) {
    if (points.empty())
        return;
    auto nearestSample = [](const RampPoint& q) { return num::roundHalfEven(q.p); };
    const double last = std::min(double(samples.size()), nearestSample(points.back()));
    const double from = std::max(1.0, nearestSample(points.front()));
    if (from > last)
        return;
    size_t j = 0; // the first position that does not round to a sample before i
    for (long long i = (long long)from; double(i) <= last; ++i) {
        while (j < points.size() && nearestSample(points[j]) < double(i))
            ++j;
        size_t hits = 0;
        while (j + hits < points.size() && nearestSample(points[j + hits]) == double(i))
            ++hits;
        double corr;
        if (hits == 1) {
            corr = points[j].correction;
        } else {
            // No position: the neighbours are the last one before and the first one after. Two
            // positions (i - 0.5 and i + 0.5): they are the neighbours themselves.
            const RampPoint& a = hits == 0 ? points[j - 1] : points[j];
            const RampPoint& b = points[j + (hits == 0 ? 0 : hits - 1)];
            corr = a.correction + (b.correction - a.correction) * (double(i) - a.p) / (b.p - a.p);
        }
        correctSample(samples, i, corr);
    }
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
    for (const ZoneRamp& r : ramps)
        applyRamp(samples, rampPoints(r, n));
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
