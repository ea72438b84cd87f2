/*
 * Draws and removes the dotted temperature-window lines on the graph picture. ZoneLineY turns a
 * whole-degree temperature into a picture height. XorZoneLine draws a line there with a borrowed
 * exclusive-or pen. EraseZoneLimitLines draws each listed line once more to remove it.
 */
#include "graph/ui/zone_line_pen.h"

#include "graph/graph_geometry.h"
#include "model/graph_state.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/picture_box.h"

namespace graph {

std::optional<float> ZoneLineY(const GraphState& g, double scaleHeight, int tempDegrees) {
    const double span = double(g.ViewTempMax) - double(g.ViewTempMin);
    if (!TempOnPlot(tempDegrees * 10.0, g.ViewTempMin, g.ViewTempMax))
        return std::nullopt;
    // Temperatures and the window are in tenths, hence × 10. For a 0..3000 window at 300 degrees:
    // (3300 − 3000) / 3000 = 0.1 of the height, then scaled by 40/44 and 1000/1060.
    const double y = (span * 11.0 / 10.0 + g.ViewTempMin - tempDegrees * 10.0) / span *
                     scaleHeight * 40.0 / 44.0 * 1000.0 / 1060.0;
    return static_cast<float>(y);
}

void XorZoneLine(PictureBox& pic, const GraphState& g, int tempDegrees) {
    const auto y = ZoneLineY(g, pic.ScaleHeight(), tempDegrees);
    if (!y)
        return;
    const int mode = pic.DrawMode, width = pic.DrawWidth, style = pic.DrawStyle;
    const QColor fore = pic.ForeColor;
    pic.DrawMode = PictureBox::XorPen;
    pic.DrawWidth = 1;
    pic.DrawStyle = PictureBox::Dot;
    pic.ForeColor = toQColor(QBColor(11));
    const PlotGeometry plot{pic.ScaleWidth(), pic.ScaleHeight()};
    pic.Line(plot.plotLeftX(), *y, plot.plotRightX(), *y);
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
            // The entry is cleared so that a second erase cannot redraw, and so restore, the line.
            g.ZoneLineTemp[j] = 0;
        }
    }
}

} // namespace graph
