/*
 * Removes the listed limit lines with the graph's exclusive-or pen, draws the planned ones, then
 * keeps the new list; the erasing must come first.
 */
#include "analysis/ui/zone_lines.h"

#include "analysis/zone_analysis.h"
#include "graph/ui/zone_line_pen.h"
#include "model/graph_state.h"
#include "model/options_record.h"

namespace analysis {

void DrawZoneLimitLines(PictureBox& pic, GraphState& g, const OptionsRecord& o) {
    const ZoneLinePlan plan = PlanZoneLimitLines(g.ZoneLineTemp, o);
    for (int t : plan.erase)
        graph::XorZoneLine(pic, g, t);
    for (int t : plan.draw)
        graph::XorZoneLine(pic, g, t);
    g.ZoneLineTemp = plan.list;
}

} // namespace analysis
