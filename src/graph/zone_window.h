#pragma once
// Which oven zones a frame marks, and in which time window: the zone table of the settings, and
// the move that lines the zones up with the sets a Tavo comparison aligned.

#include "graph/graph_geometry.h"

#include <vector>

struct AppState;
struct OptionsRecord;

namespace graph {

// The settings' oven zones, passed at the conveyor speed `speed` (cm/min).
ZoneTable zoneTableOf(const OptionsRecord& o, double speed);

// The NG flags of the Tavo judgement, zone 1 first.
std::vector<bool> zoneNgFlagsOf(const AppState& s);

// Seconds by which a whole-profile frame drawn now moves its zone window: RefPcbTimeBeforePt -
// CurTavoTimeBeforePt while a workflow step draws (Tavo mode raised, no role) a set of the
// comparison that measured those times, that is one of its aligned sets or the board it
// predicted, and the comparison stands (its Ref PCB and Cur Tavo steps named). Any other profile
// is marked where its own record puts the zones: 0.
double comparisonZoneShift(const AppState& s);

// The shift `shift` a frame of slot `slot` was drawn with, as a repaint of that frame keeps it:
// 0 once the slot holds another set than the comparison's own (a file put there since).
double keptZoneShift(const AppState& s, int slot, double shift);

} // namespace graph
