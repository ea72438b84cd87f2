#pragma once
// The dotted limit lines of the temperature windows on the graph picture. They are drawn with an
// exclusive-or pen, so drawing a line again removes it; GraphState::ZoneLineTemp lists the
// temperatures now on the picture. Every routine here puts the line of a temperature on the same
// pixels, so a removal always meets the line it removes.

#include <optional>

class PictureBox;
struct GraphState;

namespace graph {

// Height of the line of a temperature (whole degrees) on the graph's temperature axis, in the
// picture's scale units; empty when the view window has no height or the temperature lies
// outside the plot (below the window, where the time axis is labelled, or above its top).
std::optional<float> ZoneLineY(const GraphState& g, double scaleHeight, int tempDegrees);

// Draws (or, drawn a second time, removes) the line of one temperature in whole degrees.
void XorZoneLine(PictureBox& pic, const GraphState& g, int tempDegrees);

// Removes every listed line and empties the list.
void EraseZoneLimitLines(PictureBox& pic, GraphState& g);

} // namespace graph
