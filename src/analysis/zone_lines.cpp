/*
 * Draws and removes the dotted limit lines of the temperature windows with an exclusive-or pen.
 * The list in GraphState::ZoneLineTemp records what is on the picture. Each line is placed by
 * ZoneLineY, and the picture's pen settings are put back after every line. EraseZoneLimitLines
 * empties the list, while DrawZoneLimitLines replaces it with the plan from PlanZoneLimitLines.
 */
#include "analysis/zone_lines.h"

#include "analysis/zone_analysis.h"
#include "app/options_record.h"
#include "graph/graph_state.h"
#include "platform/picture_box.h"

namespace analysis {

QColor QBColor(int n) {
    static const QRgb palette[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    // Masking with 15 maps any integer onto the 16 entries, so out-of-range indices wrap instead
    // of reading past the table.
    return QColor(palette[n & 15]);
}

void XorZoneLine(PictureBox& pic, const GraphState& g, int tempDegrees) {
    const auto y = ZoneLineY(g, pic.ScaleHeight(), tempDegrees);
    // A temperature that ZoneLineY places nowhere draws nothing, and nothing is XORed.
    if (!y)
        return;
    const int mode = pic.DrawMode, width = pic.DrawWidth, style = pic.DrawStyle;
    const QColor fore = pic.ForeColor;
    pic.DrawMode = PictureBox::XorPen;
    pic.DrawWidth = 1;
    pic.DrawStyle = PictureBox::Dot;
    pic.ForeColor = QBColor(11);
    // The line starts 40/1040 of the width from the left and runs to the right edge; both ends are
    // the same for every call, so a second call meets the same pixels.
    pic.Line(pic.ScaleWidth() * 40.0 / 1040.0, *y, pic.ScaleWidth(), *y);
    // The graph's own drawing expects its pen as it left it.
    pic.DrawMode = mode;
    pic.DrawWidth = width;
    pic.DrawStyle = style;
    pic.ForeColor = fore;
}

void EraseZoneLimitLines(PictureBox& pic, GraphState& g) {
    for (int j = 1; j <= 12; ++j) {
        if (g.ZoneLineTemp[j] != 0) {
            XorZoneLine(pic, g, g.ZoneLineTemp[j]);
            // Clearing each entry as its line goes keeps the list matching the picture.
            g.ZoneLineTemp[j] = 0;
        }
    }
}

void DrawZoneLimitLines(PictureBox& pic, GraphState& g, const OptionsRecord& o) {
    const ZoneLinePlan plan = PlanZoneLimitLines(g.ZoneLineTemp, o);
    for (int t : plan.erase)
        XorZoneLine(pic, g, t);
    for (int t : plan.draw)
        XorZoneLine(pic, g, t);
    g.ZoneLineTemp = plan.list;
}

} // namespace analysis
