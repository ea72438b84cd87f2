/*
 * Builds the panel's maximum-temperature and maximum-time texts. ShowCurMaxLabels gathers the
 * shown profile's model, channel count, mask, per-channel maxima and visibility tests from the
 * application state into CurMaxInputs, and CurMaxLabelTexts turns them into strings at each
 * channel's legend line. TakeBoardLayout copies the PCB channel plan into the data fields those
 * texts are built from.
 */
#include "tavo/cur_max_labels.h"

#include "model/app_state.h"
#include "model/profile_store.h"
#include "platform/numeric.h"

#include <algorithm>

namespace tavo {

void CurMaxLabelTexts(const CurMaxInputs& in, std::array<QString, 10>& maxTemp,
                      std::array<QString, 10>& maxSec) {
    // The column is the profile's alone: a place none of its channels reaches shows nothing of
    // the profile shown before.
    maxTemp.fill(QString());
    maxSec.fill(QString());
    const int n = std::clamp(in.channelCount, 0, 8);
    for (int c = 1; c <= n; ++c) {
        // LegendLineOf gives a 1-based line; a result outside 1 to 10 leaves the channel out.
        const int p = LegendLineOf(in.model, c) - 1;
        if (p < 0 || p > 9)
            continue;
        const bool shown =
            in.channelMask.mid(c - 1, 1) == u"1" && (!in.curveShown || in.curveShown(p)) &&
            !(in.legendGreyed && in.legendGreyed(p)) && (!in.measured || in.measured(c));
        if (!shown)
            continue;
        const double raw = in.maxTemp[size_t(c - 1)];
        // Example: a temperature maximum of 2453 tenths is divided by 10 and printed as 245.3.
        maxTemp[size_t(p)] = IsAccelerationChannel(in.model, c)
                                 ? num::format(raw / VibrationUnitsPerG, QStringLiteral("##0.00"))
                                 : num::format(raw / 10.0, QStringLiteral("##0.0"));
        maxSec[size_t(p)] = num::format(in.maxTime[size_t(c - 1)], QStringLiteral("####0.0"));
    }
}

void ShowCurMaxLabels(AppState& s) {
    CurMaxInputs in;
    in.model = s.DataModel;
    in.channelCount = s.DataChannelCount;
    in.channelMask = s.DataChannelMask;
    in.curveShown = [&s](int p) { return s.Options.CurveShow(1, p + 1) != 0; };
    in.legendGreyed = s.Tavo.Hooks.legendGreyed;
    // A channel the profile has no sample in (a board's X-v and Z-v when the fixture measures
    // none) has no maximum to show.
    const int n = std::clamp(s.sampleCount(s.Options.SampleCountIdx), 0, SamplesPerChannel);
    in.measured = [&s, n](int c) {
        const auto& v = s.Store.at(SlotMain, c).Samples;
        return std::any_of(v.begin(), v.begin() + n, [](int16_t x) { return IsValidSample(x); });
    };
    for (int ch = 1; ch <= 8; ++ch) {
        in.maxTemp[size_t(ch - 1)] = s.Graph.ChannelMaxTemp[ch];
        in.maxTime[size_t(ch - 1)] = s.Graph.ChannelMaxTime[ch];
    }
    CurMaxLabelTexts(in, s.Tavo.Labels.lblMaxTempTarg, s.Tavo.Labels.lblMaxSecTarg);
    if (s.Tavo.Hooks.labelsChanged)
        s.Tavo.Hooks.labelsChanged();
}

void TakeBoardLayout(AppState& s) {
    s.DataChannelCount = s.PcbChannelCount;
    s.DataTempChannelCount = s.PcbTempChannelCount;
    s.DataChannelMask = s.Options.ChannelMask.text();
    s.DataModel = s.Options.PcbModel;
}

} // namespace tavo
