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

namespace {
// Whether slot `slot` holds a set the comparison that stands made: one of its aligned sets (the
// steps name no file of the sets they make; a file named there was put in by the comparison
// window) or, in slot 1, the board it predicted.
bool comparisonsOwnSet(const AppState& s, int slot) {
    const auto& names = s.Tavo.Labels.lblTavoFileName;
    if (names[0].isEmpty() || names[2].isEmpty())
        return false;
    if (slot == SlotMain)
        return !names[3].isEmpty() && QFileInfo(s.SlotFileName[SlotMain]).fileName() == names[3];
    return slot >= 1 && slot <= 9 && s.SlotFileName[slot].trimmed().isEmpty();
}
} // namespace

double comparisonZoneShift(const AppState& s) {
    const TavoState& t = s.Tavo;
    if (!t.TavoMode || t.PcbRole || t.RefPcbRole || t.RefTavoRole || t.CurTavoRole)
        return 0;
    if (!comparisonsOwnSet(s, s.ActiveSlot + 1))
        return 0;
    return double(t.RefPcbTimeBeforePt) - double(t.CurTavoTimeBeforePt);
}

double keptZoneShift(const AppState& s, int slot, double shift) {
    return shift != 0 && comparisonsOwnSet(s, slot) ? shift : 0;
}

} // namespace graph
