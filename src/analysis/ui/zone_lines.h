#pragma once
// The temperature-zone analysis' limit lines on the graph picture (drawn with the graph's
// exclusive-or zone pen, see graph/ui/zone_line_pen.h).

class PictureBox;
struct GraphState;
struct OptionsRecord;

namespace analysis {

// Removes the listed lines, then draws and lists the limits of windows 1..5 and the peak range.
void DrawZoneLimitLines(PictureBox& pic, GraphState& g, const OptionsRecord& o);

} // namespace analysis
