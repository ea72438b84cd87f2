#include "tavo/cur_max_labels.h"

#include "model/app_state.h"
#include "platform/numeric.h"

#include <algorithm>

namespace tavo {

int TavoTempChannelCount(int tavoModel, int tavoChannelCount) {
    return tavoModel == 2 ? tavoChannelCount : tavoChannelCount - 2;
}

int CurMaxPosition(int k, int n, int t) {
    return k < t ? k : k + 10 - n;
}

void CurMaxLabelTexts(const CurMaxInputs& in, std::array<QString, 10>& maxTemp,
                      std::array<QString, 10>& maxSec) {
    const int n = std::clamp(in.channelCount, 0, 8);
    for (int k = 0; k < n; ++k) {
        const int p = CurMaxPosition(k, n, in.tempChannelCount);
        if (p < 0 || p > 9)
            continue;
        const bool shown = in.channelMask.mid(k, 1) == u"1" &&
                           (!in.curveShown || in.curveShown(p)) &&
                           !(in.legendGreyed && in.legendGreyed(p));
        if (!shown) {
            maxTemp[size_t(p)].clear();
            maxSec[size_t(p)].clear();
            continue;
        }
        const double raw = in.maxTemp[size_t(k)];
        maxTemp[size_t(p)] = k < in.tempChannelCount
                                 ? num::format(raw / 10.0, QStringLiteral("##0.0"))
                                 : num::format(raw / 3000.0, QStringLiteral("##0.00"));
        maxSec[size_t(p)] = num::format(in.maxTime[size_t(k)], QStringLiteral("####0.0"));
    }
}

void ShowCurMaxLabels(AppState& s) {
    CurMaxInputs in;
    in.channelCount = s.TavoChannelCount;
    in.tempChannelCount = TavoTempChannelCount(s.Options.TavoModel, s.TavoChannelCount);
    in.channelMask = s.DataChannelMask;
    in.curveShown = [&s](int p) { return s.Options.CurveShow(1, p + 1) != 0; };
    in.legendGreyed = s.Tavo.Hooks.legendGreyed;
    for (int ch = 1; ch <= 8; ++ch) {
        in.maxTemp[size_t(ch - 1)] = s.Graph.ChannelMaxTemp[ch];
        in.maxTime[size_t(ch - 1)] = s.Graph.ChannelMaxTime[ch];
    }
    CurMaxLabelTexts(in, s.Tavo.Labels.lblMaxTempTarg, s.Tavo.Labels.lblMaxSecTarg);
    if (s.Tavo.Hooks.labelsChanged)
        s.Tavo.Hooks.labelsChanged();
}

} // namespace tavo
