#include "graph/zone_window.h"

#include "model/app_state.h"

#include <QFileInfo>
#include <algorithm>

namespace graph {

ZoneTable zoneTableOf(const OptionsRecord& o, double speed) {
    ZoneTable z;
    z.speed = speed;
    const int count = std::clamp(o.ZoneCountMinus1 + 1, 1, 24);
    for (int i = 1; i <= count; ++i)
        z.lengthMm.push_back(o.ZoneLength[i]);
    return z;
}

std::vector<bool> zoneNgFlagsOf(const AppState& s) {
    std::vector<bool> ng;
    for (bool f : s.Tavo.ZoneNgFlags)
        ng.push_back(f);
    return ng;
}

double comparisonZoneShift(const AppState& s) {
    const TavoState& t = s.Tavo;
    if (!t.TavoMode || t.PcbRole || t.RefPcbRole || t.RefTavoRole || t.CurTavoRole)
        return 0;
    const auto& names = t.Labels.lblTavoFileName;
    if (names[0].isEmpty() || names[2].isEmpty())
        return 0;
    if (s.ActiveSlot + 1 == SlotMain &&
        (names[3].isEmpty() || QFileInfo(s.SlotFileName[SlotMain]).fileName() != names[3]))
        return 0;
    return double(t.RefPcbTimeBeforePt) - double(t.CurTavoTimeBeforePt);
}

} // namespace graph
