/*
 * Builds and writes the header of a stored simulated profile. SimulatedRecipeOf takes a snapshot
 * of the recipe change, the settings' bottom set-points, fans and line lengths, and the baseline's
 * logger readings. WriteSimulatedHeader then copies the settings into the header and overwrites
 * the simulated fields from that snapshot.
 */
#include "tavo/simulated_header.h"

#include "model/options_record.h"
#include "model/profile_store.h"
#include "model/settings_header.h"
#include "platform/numeric.h"

#include <algorithm>

namespace tavo {

LoggerReadings LoggerReadingsOf(const ChannelRecord& h) {
    return {h.MaxIntTempX10, h.BatteryMilliVolt};
}

SimulatedRecipe SimulatedRecipeOf(const RecipeChange& change, const OptionsRecord& o,
                                  const LoggerReadings& baseline) {
    SimulatedRecipe r;
    r.change = change;
    r.baseline = baseline;
    // All 24 zones are copied from the settings' 1-based arrays into 0-based slots, whatever the
    // zone count.
    for (int z = 1; z <= kMaxZones; ++z) {
        r.bottom[size_t(z - 1)] = o.ZoneLowerTemp[z];
        r.fanTop[size_t(z - 1)] = o.FanTop[z];
        r.fanBottom[size_t(z - 1)] = o.FanBottom[z];
    }
    r.lineLength = o.LineLength;
    r.uniformZoneLength = o.UniformZoneLength;
    return r;
}

void WriteSimulatedHeader(ChannelRecord& h, const OptionsRecord& o, const SimulatedRecipe& r) {
    const RecipeChange& c = r.change;
    // The settings copy goes first, so every field written after it replaces whatever the copy put
    // in that field.
    settings::CopySettingsToHeader(o, h, settings::SimulatedProfileCopy);
    // The speed is summed as a double and clamped to 16 bits; 120 with a change of -30 stores 90.
    h.LineSpeed = num::toInt16Clamped(double(c.lineSpeed) + c.speedDelta);
    const int zones = std::clamp(c.zoneCount, 1, kMaxZones);
    h.ZoneCountMinus1 = int16_t(zones - 1);
    h.LineLength = r.lineLength;
    h.UniformZoneLength = r.uniformZoneLength;
    h.MaxIntTempX10 = r.baseline.maxIntTempX10;
    h.BatteryMilliVolt = r.baseline.batteryMilliVolt;
    for (int z = 1; z <= zones; ++z) {
        const size_t i = size_t(z - 1);
        // Top set-points come from the edited values, not from the recipe.
        h.ZoneUpperTemp[z] = float(c.editedTop[i]);
        h.ZoneLowerTemp[z] = r.bottom[i];
        h.ZoneLength[z] = num::toInt16Clamped(c.zoneLength[i]);
        h.FanTop[z] = r.fanTop[i];
        h.FanBottom[z] = r.fanBottom[i];
    }
}

} // namespace tavo
