/*
 * Turns the settings' temperature windows into box texts, refusals of typed pairs, per-channel
 * zone measurements and the plan of the graph's limit lines. AnalyzeTempZones sends each
 * taking-part channel of the profile through MeasureChannel with the five windows. It stores the
 * counts, entries, exits and steepest slopes in the shared AnalysisState and returns one text row
 * per channel. PlanZoneLimitLines works only on the listed temperatures and the settings; its
 * caller does the drawing and stores the list it returns.
 */
#include "analysis/zone_analysis.h"

#include "analysis/profile_stats.h"
#include "model/analysis_state.h"
#include "model/options_record.h"
#include "model/spec_record.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {
// Channel ch is 1-based and maps to mask character ch-1; a mask shorter than ch counts as off.
bool maskOn(const QString& mask, int ch) {
    return mask.size() >= ch && mask[ch - 1] == u'1';
}

// An engaged but empty row: its labels are blanked, unlike a row left nullopt, which keeps its
// texts.
ZoneRowTexts blankRow() {
    return ZoneRowTexts{};
}
} // namespace

// Settings arrays are 1-based (windows 1..5), the result 0-based, so window k lands at index k-1
// and the peak at 5.
std::array<ZoneLimit, 6> ZoneViewLimits(const OptionsRecord& o) {
    std::array<ZoneLimit, 6> limits;
    for (int k = 1; k <= 5; ++k)
        limits[size_t(k - 1)] = {o.TempRangeLow[k], o.TempRangeHigh[k]};
    limits[5] = {o.PeakTempLow, o.PeakTempHigh};
    return limits;
}

// Takes the high end of each pair when upper is set, else the low end.
std::array<QString, 6> ZoneLimitTexts(const std::array<ZoneLimit, 6>& limits, bool upper) {
    std::array<QString, 6> texts;
    for (size_t k = 0; k < 6; ++k)
        texts[k] = num::whole(upper ? limits[k].high : limits[k].low);
    return texts;
}

std::optional<ZonePairRefusal> RefuseZonePair(size_t k, ZoneLimit typed, ZoneLimit stored) {
    constexpr int Lowest = -3276, Highest = 3276; // their tenths fit a 16-bit sample
    const int low = typed.low, high = typed.high;
    // Index 3 (the caldro window) is never refused, nor is a pair with an unset end or one
    // unchanged from the settings.
    if (k == 3 || low == 0 || high == 0 || (low == stored.low && high == stored.high))
        return std::nullopt;
    const bool cooling = k == 4;
    // Example: k=0, typed 150~150 against stored 150~200 fails 150 >= 151. Left would allow
    // -3276..149, right 151..3276; low matches stored, so right was typed and is refused with
    // 151..3276.
    const int gap = k == 5 ? 0 : 1; // the ends of a window that counts time differ
    if (cooling ? low >= high + gap : high >= low + gap)
        return std::nullopt;
    // The cooling window's left box holds its upper end.
    const ZonePairRefusal left = cooling ? ZonePairRefusal{false, high + gap, Highest}
                                         : ZonePairRefusal{false, Lowest, high - gap};
    const ZonePairRefusal right = cooling ? ZonePairRefusal{true, Lowest, low - gap}
                                          : ZonePairRefusal{true, low + gap, Highest};
    const bool rightTyped = low == stored.low;
    // When no value of the right box fits (its range is empty), the left box is refused instead.
    return rightTyped && right.lo <= right.hi ? right : left;
}

bool WindowNotSet(const OptionsRecord& o, int k) {
    if (k < 1 || k > 5)
        return false;
    // The caldro window (k 4) counts as unset by its lower end alone; other windows need both ends
    // 0.
    return o.TempRangeLow[k] == 0 && (k == 4 || o.TempRangeHigh[k] == 0);
}

ZoneTableTexts AnalyzeTempZones(const AnalysisInputs& in, const LegendGreyed& greyed,
                                ZoneRunKind kind, AnalysisState& a) {
    ZoneTableTexts rows;
    const bool view = kind == ZoneRunKind::View;
    const SpecRecord* spec = in.spec;
    const double dt = in.sampleInterval;
    // Clamping keeps the sample count and channel count within the arrays whatever the inputs say.
    const int n = std::clamp<int>(in.sampleCount, 0, SamplesPerChannel);
    const int tempChannels = std::clamp<int>(in.tempChannelCount, 0, 8);
    // In the view, rows past the temperature channels stay nullopt and keep their labels; the Run
    // button blanks them.
    const int channels = view ? tempChannels : 8;
    const QString& mask = in.channelMask;
    const bool usable = dt > 0 && in.profile && in.options;

    // Slopes of every handled channel are reset first, so a channel that is skipped or has no
    // slope search leaves 0, not an earlier run's value.
    for (int c = 1; c <= channels; ++c) {
        a.MaxRiseSlope[c] = 0;
        a.MaxFallSlope[c] = 0;
    }

    for (int c = 1; c <= channels; ++c) {
        // The c <= tempChannels test keeps acceleration channels out even when the Run button
        // walks all eight.
        bool part = usable && maskOn(mask, c) && c <= tempChannels;
        // The view measures what was recorded: a channel without a single sample (no file
        // open, or a run the checker's programming emptied) shows nothing, not windows of 0.0.
        if (view)
            part = part && in.options->CurveShow(1, c) != 0 && !greyed[c - 1] &&
                   !(*in.profile)[c].holdsNoSample();
        if (!part) {
            rows[c - 1] = blankRow();
            continue;
        }
        const Samples& v = (*in.profile)[c].Samples;
        const PeakRef peak = PeakReference(in.channelMaxTime[c], in.startSampleOffset, dt);
        // The "Temp Zone" view measures slopes only from a peak after the first sample.
        const bool slopes = !view || peak.Time != 0;
        ChannelRequest r;
        r.n = n;
        r.peak = peak.Position;
        for (int k = 1; k <= 5; ++k) {
            r.window[size_t(k)] = true;
            r.low[size_t(k)] = in.options->TempRangeLow[k];
            r.high[size_t(k)] = in.options->TempRangeHigh[k];
        }
        r.rise = r.fall = slopes;
        // Without a specification the slope window is 0 seconds.
        r.slopeWindow = spec ? SlopeWindowSeconds(spec->DeltaTIdx) : 0.0;
        r.dt = dt;
        const ChannelMeasures m = MeasureChannel(v, r);

        ZoneRowTexts row;
        for (int k = 1; k <= 5; ++k) {
            const WindowScan& w = m.window[size_t(k)];
            // The scan results are stored for every window, including those left unset, which then
            // get no text.
            a.TempWindowCount[k][c] = w.Count;
            a.TempWindowEntry[k][c] = w.Entry;
            a.TempWindowExit[k][c] = w.Exit;
            // A window the specification leaves empty (0~0; the caldro window has a lower end
            // only) measures nothing: it shows no figure rather than a time of 0.
            if (WindowNotSet(*in.options, k))
                continue;
            // Example: 120 samples in the window at dt 0.5 gives "60.0".
            row.time[k - 1] = num::format(w.Count * dt, QStringLiteral("####0.0"));
            row.slope[k - 1] = k == 4 ? CaldroSlopeText(v, w, dt, peak) : WindowSlopeText(v, w, dt);
        }
        // The maximum is held in tenths of a degree, so 2453 shows as "245.3".
        row.peak = num::format(in.channelMaxTemp[c] / 10.0, QStringLiteral("##0.0"));

        if (slopes) {
            // Both ends are checked in turn, so when both exist the fall's end is the one left in
            // ScratchSampleIndex.
            for (const auto& end : {m.riseEnd, m.fallEnd})
                if (end)
                    a.ScratchSampleIndex = *end;
            a.MaxRiseSlope[c] = m.maxRise;
            a.MaxFallSlope[c] = m.maxFall;
            // The view shows two decimals on the steepest slopes, the Run button one.
            row.maxRise = num::format(a.MaxRiseSlope[c],
                                      view ? QStringLiteral("+#0.00") : QStringLiteral("+#0.0"));
            row.maxFall = num::format(a.MaxFallSlope[c],
                                      view ? QStringLiteral("#0.00") : QStringLiteral("#0.0"));
        }
        rows[c - 1] = row;
    }
    return rows;
}

ZoneLinePlan PlanZoneLimitLines(const OneBased<int16_t, 12>& listed, const OptionsRecord& o) {
    ZoneLinePlan plan;
    // Every listed line is XORed again, which removes it before the new set goes on.
    for (int16_t t : listed)
        if (t != 0)
            plan.erase.push_back(t);
    // Entries are 1-based: windows 1..6 take entries 2k-1 and 2k, so all twelve can be used.
    plan.list.fill(0);
    auto add = [&](int entry, int t) {
        // 0 means a free entry; a listed temperature is on the picture already, and a second
        // XOR line would remove it.
        if (t == 0 || std::abs(t) > 3276)
            return;
        // Example: T1 150~180 and T2 180~220 list 180 once, at entry 2; entry 3 stays 0 and only
        // one line is drawn at 180.
        for (int16_t have : plan.list)
            if (have == t)
                return;
        plan.list[entry] = int16_t(t);
        plan.draw.push_back(t);
    };
    const std::array<ZoneLimit, 6> limits = ZoneViewLimits(o);
    for (int k = 1; k <= 6; ++k) {
        add(2 * k - 1, limits[size_t(k - 1)].low);
        add(2 * k, limits[size_t(k - 1)].high);
    }
    return plan;
}

} // namespace analysis
