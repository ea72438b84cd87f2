#pragma once
// The dotted limit lines of the temperature windows on the graph picture. They are drawn with an
// exclusive-or pen, so drawing a line again removes it; GraphState::ZoneLineTemp lists the
// temperatures now on the picture. Every routine here puts the line of a temperature on the same
// pixels, so a removal always meets the line it removes.

#include <QColor>

class PictureBox;
struct GraphState;
struct OptionsRecord;

namespace analysis {

// Colour n of the classic 16-colour palette.
QColor QBColor(int n);

// Draws (or, drawn a second time, removes) the line of one temperature in whole degrees.
void XorZoneLine(PictureBox& pic, const GraphState& g, int tempDegrees);

// Removes every listed line and empties the list.
void EraseZoneLimitLines(PictureBox& pic, GraphState& g);

// Removes the listed lines, then draws and lists the limits of windows 1..5 and the peak range.
void DrawZoneLimitLines(PictureBox& pic, GraphState& g, const OptionsRecord& o);

} // namespace analysis
