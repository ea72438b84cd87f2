#pragma once
// The header a stored simulated profile carries: it claims the recipe the simulation ran with,
// and of the checker what the baseline run's header said.

#include "tavo/recipe_simulation.h"

#include <array>
#include <cstdint>

struct ChannelRecord;
struct OptionsRecord;

namespace tavo {

// The checker's readings of a run (highest internal temperature, battery), as its header holds
// them. A simulated profile was recorded by no checker: it carries its baseline's, so that the
// stored file is never shown or printed with another run's readings, nor with an alarm of 0 V.
struct LoggerReadings {
    int16_t maxIntTempX10 = 0;
    int16_t batteryMilliVolt = 0;
};
LoggerReadings LoggerReadingsOf(const ChannelRecord& h);

// A simulation's recipe: the edited top set-points and the speed change it simulated, and the
// baseline's bottom set-points, fans and line as the settings held them then. The simulation
// leaves the bottom heaters and the fans as they were, so the stored file gives the baseline's.
struct SimulatedRecipe {
    RecipeChange change;
    std::array<float, kMaxZones> bottom{};
    std::array<int16_t, kMaxZones> fanTop{}, fanBottom{};
    int16_t lineLength = 0;
    int16_t uniformZoneLength = 0;
    LoggerReadings baseline;
};
SimulatedRecipe SimulatedRecipeOf(const RecipeChange& change, const OptionsRecord& o,
                                  const LoggerReadings& baseline);

// Writes the header of the simulated profile (slot 2, channel 1) for storing: sampling, channel
// mask and product texts from the settings; line speed, zones, set-points and fans as simulated;
// the baseline's readings. Zones past the simulated count keep what the header held.
void WriteSimulatedHeader(ChannelRecord& h, const OptionsRecord& o, const SimulatedRecipe& r);

} // namespace tavo
