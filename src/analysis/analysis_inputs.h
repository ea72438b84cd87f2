#pragma once
// What the profile analyses read, gathered in one place: the set analysed, the settings' window
// limits and channel choices, the selected specification, and each channel's peak as the graph's
// last full draw found it. The analyses take these and nothing else of the program's state, so a
// test can hand them a profile of its own.

#include "model/profile_store.h"
#include "platform/bytes.h"

#include <QString>

struct AppState;
struct OptionsRecord;
struct SpecRecord;

namespace analysis {

struct AnalysisInputs {
    const ProfileSet* profile = nullptr; // the set analysed; none analyses nothing
    const OptionsRecord* options = nullptr;
    const SpecRecord* spec = nullptr;    // the selected specification; none when out of the table
    double sampleInterval = 0;           // seconds; 0 for an unknown sampling code
    int sampleCount = 0;                 // samples per channel of the profile in use
    int tempChannelCount = 0;            // temperature channels taking part (1..n)
    QString channelMask;                 // "1" per channel that takes part
    OneBased<int16_t, 8> channelMaxTemp; // tenths of a degree
    OneBased<float, 8> channelMaxTime;   // seconds from the view's first sample
    int16_t startSampleOffset = 0;       // samples before the view's first sample
};

// The PWI grid: slot AnalysisSlot + 1, the data's own channel mask and temperature channels.
AnalysisInputs PwiInputsOf(const AppState& s);
// The temperature-zone analysis: slot ActiveSlot + 1, the settings' channel mask and the PCB
// model's temperature channels.
AnalysisInputs ZoneInputsOf(const AppState& s);
// The oven-zone table: slot 1, the settings' channel mask and the PCB model's temperature
// channels.
AnalysisInputs ZoneTableInputsOf(const AppState& s);

} // namespace analysis
