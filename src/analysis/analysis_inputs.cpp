/*
 * Gathers the inputs of the three profile analyses from the program state. A shared fill sets the
 * profile slot, the settings, the selected specification, the sampling and the graph's channel
 * peaks. Each entry point then sets the temperature channel count and the mask: the PWI grid takes
 * the data's own, and the zone analyses take the PCB model's count and the settings' mask.
 */
#include "analysis/analysis_inputs.h"

#include "model/app_state.h"

namespace analysis {

namespace {
AnalysisInputs common(const AppState& s, int slot) {
    AnalysisInputs in;
    // A slot outside SlotMain..SlotRefPcbLow leaves profile null instead of reaching into the
    // store.
    if (slot >= SlotMain && slot <= SlotRefPcbLow)
        in.profile = &s.Store[slot];
    in.options = &s.Options;
    in.spec = SelectedSpec(s);
    in.sampleInterval = s.sampleInterval(s.Options.SampleTimeIdx);
    in.sampleCount = s.ProfileSampleCount;
    in.channelMaxTemp = s.Graph.ChannelMaxTemp;
    in.channelMaxTime = s.Graph.ChannelMaxTime;
    in.startSampleOffset = s.Graph.StartSampleOffset;
    return in;
}
} // namespace

AnalysisInputs PwiInputsOf(const AppState& s) {
    AnalysisInputs in = common(s, s.Analysis.AnalysisSlot + 1);
    in.tempChannelCount = s.DataTempChannelCount;
    in.channelMask = s.DataChannelMask;
    return in;
}

AnalysisInputs ZoneInputsOf(const AppState& s) {
    AnalysisInputs in = common(s, s.ActiveSlot + 1);
    in.tempChannelCount = s.PcbTempChannelCount;
    in.channelMask = s.Options.ChannelMask.text();
    return in;
}

AnalysisInputs ZoneTableInputsOf(const AppState& s) {
    AnalysisInputs in = common(s, SlotMain);
    in.tempChannelCount = s.PcbTempChannelCount;
    in.channelMask = s.Options.ChannelMask.text();
    return in;
}

} // namespace analysis
