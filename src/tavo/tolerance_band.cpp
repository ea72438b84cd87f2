#include "tavo/tolerance_band.h"

#include "model/app_state.h"
#include "platform/numeric.h"
#include "tavo/peak_window.h"
#include "tavo/tavo_engine.h"

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

int16_t banded(int16_t v, double offset) {
    if (v == SampleNone)
        return SampleNone;
    return num::toInt16Clamped(num::roundHalfEven(double(v) + offset));
}

// Which of the three windows sample j lies in (0 before, 1 around, 2 after the peak time).
struct Windows {
    long long end1, end2; // last sample of windows 0 and 1
};

Windows windowsOf(double tb, double dt, BandPartition p) {
    const double lo = (tb - 5) / dt, hi = (tb + 5) / dt;
    if (p == BandPartition::Rounded) {
        // Runs 1..b1, b1..b2, b2..n: the later run wins at b1 and b2.
        return {SampleIndex(lo) - 1, SampleIndex(hi) - 1};
    }
    return {(long long)std::floor(lo), (long long)std::floor(hi)};
}

void bandFromStore(AppState& s, int src, int hi, int lo, int channels) {
    const ChannelRecord& c1 = s.Store.at(SlotMain, 1);
    const double dt = s.sampleInterval(c1.SampleTimeIdx);
    const BandTolerances tol{num::Val(s.Tavo.Labels.lblTolBeforePT),
                             num::Val(s.Tavo.Labels.lblTolPT),
                             num::Val(s.Tavo.Labels.lblTolAfterPT)};
    BuildBand(s.Store[src], s.Store[hi], s.Store[lo], num::Val(s.Tavo.Labels.lblTimeBeforePT), dt,
              s.sampleCount(s.Options.SampleCountIdx), channels, tol, BandPartition::Rounded);
    s.SlotFileName[hi] = QStringLiteral(" ");
    s.SlotFileName[lo] = QStringLiteral(" ");
}

} // namespace

void BuildBand(const ProfileSet& source, ProfileSet& high, ProfileSet& low, double tb, double dt,
               int n, int lastChannel, const BandTolerances& tol, BandPartition partition) {
    if (dt <= 0)
        return;
    n = std::clamp(n, 0, SamplesPerChannel);
    lastChannel = std::clamp(lastChannel, 0, 8);
    const Windows w = windowsOf(tb, dt, partition);
    const double t[3] = {tol.before * 10, tol.around * 10, tol.after * 10};
    for (int c = 1; c <= lastChannel; ++c) {
        const auto& src = source[c].Samples;
        auto& h = high[c].Samples;
        auto& l = low[c].Samples;
        for (int j = 1; j <= n; ++j) {
            const int k = j <= w.end1 ? 0 : (j <= w.end2 ? 1 : 2);
            h[j] = banded(src[j], t[k]);
            l[j] = banded(src[j], -t[k]);
        }
    }
}

bool BuildRefPcbTolBand(AppState& s) {
    if (!WindowUsable(s.Tavo.Labels))
        return false;
    bandFromStore(s, SlotRefPcb, SlotRefPcbHigh, SlotRefPcbLow, s.PcbTempChannelCount);
    return true;
}

bool BuildRefTavoTolBand(AppState& s) {
    if (!WindowUsable(s.Tavo.Labels))
        return false;
    const TavoLayout l = TavoChannelLayout(s.Options.TavoModel, s.TavoChannelCount);
    bandFromStore(s, SlotRefTavo, SlotRefTavoHigh, SlotRefTavoLow, l.tempChannels);
    return true;
}

} // namespace tavo
