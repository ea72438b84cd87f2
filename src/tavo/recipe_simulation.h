#pragma once
// Recipe simulation: how a measured board profile changes when top-heater set-points are edited
// and the conveyor speed is changed. The model is linear. A set-point change of d degrees in
// zone z adds 0.5 d degrees (5 d tenths) at the centre of that zone, falling off linearly to
// nothing at the centres of the neighbouring zones (2.5 d at the oven entrance for zone 1 and at
// the exit for the last zone). A speed change of D cm/min at line speed LS re-times the profile
// (sample s takes the value at NS s / LS, NS = LS + D) and scales every value by
// 1 - 3 D / (10 LS).
//
// Positions along the oven are mm from the entrance; a position x is reached after 6 x / LS
// seconds (mm at cm/min), which is (6 x / LS) / T samples at an interval of T seconds.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavo {

constexpr int kMaxZones = 24;
// Tenths of a degree added at a zone centre per degree of set-point change.
constexpr double kCorrectionPerDegree = 5.0;

// Everything the simulation reads besides the samples. Zone arrays are indexed by zone - 1.
struct RecipeChange {
    int sampleCount = 0;                        // N, samples per channel handled
    double interval = 0;                        // T, seconds per sample
    int lineSpeed = 0;                          // LS, cm/min of the baseline run
    int speedDelta = 0;                         // D, cm/min added to LS (-30..+30)
    int zoneCount = 0;                          // Z, 1..24
    std::array<double, kMaxZones> zoneLength{}; // L(k), mm; all 24 are read (zone 2 reads L(3))
    std::array<float, kMaxZones> recipeTop{};   // U(z), top set-point of the baseline run
    std::array<double, kMaxZones> editedTop{};  // the set-point box of zone z, degrees C
};

// Why a recipe cannot be simulated; the samples are left untouched.
enum class SimRefusal { None, SpeedTooLow, ZoneLengthZero, NoSampling };
SimRefusal CheckRecipeChange(const RecipeChange& c);
// Message text of a refusal ("" for None).
QString RefusalText(SimRefusal r);

// A zone whose set-point differs from the recipe: its start, centre and end as real sample
// positions (the centres of the previous zone, this zone and the next one) and the change d in
// degrees.
enum class RampKind { First, Middle, Last }; // zone 1, a zone before the last, the last zone
struct ZoneRamp {
    int zone = 0; // 1-based
    RampKind kind = RampKind::Middle;
    double as = 0, bs = 0, cs = 0;
    double delta = 0;
};
// The edited zones in zone order, with their sample positions.
std::vector<ZoneRamp> PlanZoneRamps(const RecipeChange& c);

// Step one: adds the ramps of the edited zones to one channel's samples 1..N (at [0..N-1]).
// Positions are real, one sample apart; each gives its correction to the sample nearest to it
// (halves to even), and every sample of the span that no single position lands on takes the
// correction interpolated at its own place, so a span is corrected without gaps. The ramps of
// neighbouring zones add up. Positions outside 1..N are skipped, samples at or above the invalid
// marker (3500) are left as they are, and the sums are held within 16 bits.
void ApplyZoneRamps(const RecipeChange& c, const std::vector<ZoneRamp>& ramps,
                    std::span<int16_t> samples);

// Step two: re-times one channel for the new speed from the zone-corrected samples `source`
// into `out` (both samples 1..N). Sample s takes source sample NS s / LS (nearest, halves to
// even) times the speed factor; from the first s whose source position reaches N the channel
// keeps what `out` holds. Invalid and no-sample markers are carried over unscaled.
void ApplySpeedChange(const RecipeChange& c, std::span<const int16_t> source,
                      std::span<int16_t> out);

// The whole simulation over several channels. `channels` holds the baseline samples 1..N of
// each channel on entry and the simulated samples on return; `zoneCorrected`, when given, gets
// the profile after the zone correction (one vector per channel). Refused recipes change
// nothing.
SimRefusal SimulateRecipe(const RecipeChange& c, std::vector<std::vector<int16_t>>& channels,
                          std::vector<std::vector<int16_t>>* zoneCorrected = nullptr);

} // namespace tavo
