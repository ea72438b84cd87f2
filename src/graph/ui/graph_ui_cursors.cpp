// Cursor lines t1..t6 and the tracking line that follows the mouse (drawn in exclusive-or, so
// that drawing one again removes it), the readouts of times, temperatures and slopes at the
// cursors and under the mouse, what a click or a move on the graph does, and the zone-limit
// lines the temperature-zone analysis puts on the picture.

#include "graph/ui/graph_ui.h"

#include "graph/graph_scale.h"
#include "graph/ui/graph_ui_parts.h"
#include "graph/ui/zone_line_pen.h"
#include "model/app_state.h"
#include "platform/numeric.h"
#include "platform/ui/palette_qt.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

using namespace graph;
using namespace graph::parts;

void GraphUi::ClearTimeAnalysis() {
    // Without their readouts the cursors count as not placed.
    s_.Graph.CursorPlaced.fill(false);
    for (auto* l : lblTTime)
        l->clear();
    for (auto* l : lblTDiff)
        l->clear();
    for (auto& row : lblTTemp)
        for (auto* l : row)
            l->clear();
    for (auto& row : lblTSlope)
        for (auto* l : row)
            l->clear();
}

void GraphUi::KeepReadoutRows(int channels) {
    channels = std::clamp(channels, 0, 8);
    // The rows of the channels the model has are read at each cursor that stands, as its click
    // read them: a model of more channels chosen after one of fewer has its rows back.
    for (int k = 1; k <= 6; ++k)
        if (s_.Graph.CursorPlaced[k])
            for (int ch = 1; ch <= channels; ++ch)
                readAtCursor(k, ch);
    for (int ch = channels + 1; ch <= 8; ++ch) {
        for (auto& row : lblTTemp)
            row[size_t(ch - 1)]->clear();
        for (auto& row : lblTSlope)
            row[size_t(ch - 1)]->clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Cursor lines, tracking line and readouts

void GraphUi::setCursorPen() {
    picGraph->DrawMode = PictureBox::XorPen;
    picGraph->DrawStyle = PictureBox::Solid;
    picGraph->DrawWidth = 1;
    picGraph->ForeColor = picGraph->BackColor;
}

void GraphUi::setTrackPen() {
    picGraph->DrawMode = PictureBox::XorPen;
    picGraph->DrawStyle = PictureBox::Dot;
    picGraph->DrawWidth = 1;
    picGraph->ForeColor = picGraph->BackColor;
}

// Line and label of cursor tk; drawing them again removes them. The label is printed in
// exclusive-or like the line (black on the white picture), so that removing it also restores
// the curve or grid dots it covers instead of leaving a white patch.
void GraphUi::drawCursor(int k) {
    const double x = s_.Graph.CursorX[k];
    const double SH = picGraph->ScaleHeight();
    picGraph->Line(x, 0, x, SH);
    const QString name = QStringLiteral(" t%1").arg(k);
    picGraph->CurrentX = x;
    picGraph->CurrentY = cursorNameTop(geom(), picGraph->TextHeight(name), 2 * 15);
    const QColor keep = picGraph->ForeColor;
    picGraph->ForeColor = picGraph->BackColor;
    picGraph->PrintXor(name);
    picGraph->ForeColor = keep;
}

std::array<bool, 7> GraphUi::placedCursors() const {
    std::array<bool, 7> placed{};
    for (int k = 1; k <= 6; ++k)
        placed[size_t(k)] = s_.Graph.CursorPlaced[k];
    return placed;
}

void GraphUi::redrawCursorLines(const std::array<bool, 7>& placed) {
    auto& g = s_.Graph;
    PictureBox& p = *picGraph;
    const int mode = p.DrawMode, style = p.DrawStyle, width = p.DrawWidth;
    const QColor fore = p.ForeColor;
    setCursorPen();
    const PlotGeometry pg = geom();
    const ViewWindow w = view();
    const double shownEnd = w.timeStart + 1.1 * (double(w.timeEnd) - w.timeStart);
    for (int k = 1; k <= 6; ++k) {
        g.CursorX[k] = 0;
        if (!placed[size_t(k)] || g.CursorTime[k] < w.timeStart || g.CursorTime[k] > shownEnd)
            continue;
        g.CursorX[k] = float(pg.timeToX(g.CursorTime[k], w));
        drawCursor(k);
    }
    p.DrawMode = mode;
    p.DrawStyle = style;
    p.DrawWidth = width;
    p.ForeColor = fore;
}

void GraphUi::removeTrackLine() {
    auto& g = s_.Graph;
    if (g.TrackLineX != 0) {
        setTrackPen();
        picGraph->Line(g.TrackLineX, 0, g.TrackLineX, picGraph->ScaleHeight());
    }
    g.TrackLineX = 0;
}

void GraphUi::removeCursorLines() {
    auto& g = s_.Graph;
    setCursorPen();
    for (int k = 1; k <= 6; ++k)
        if (g.CursorX[k] != 0)
            drawCursor(k);
    g.CursorX.fill(0);
}

void GraphUi::EnableCursorLines() {
    auto& g = s_.Graph;
    if (g.CursorStep != 0)
        return;
    // A new placement from t1: lines still on the picture from before (cursor mode ended by a
    // zoom mode) go, and with them their readouts.
    removeTrackLine();
    bool placed = false;
    for (int k = 1; k <= 6; ++k)
        placed = placed || g.CursorPlaced[k] || g.CursorX[k] != 0;
    if (placed) {
        removeCursorLines();
        ClearTimeAnalysis();
    }
    g.CursorStep = 1;
    g.SavedDrawMode = picGraph->DrawMode;
    g.SavedDrawStyle = picGraph->DrawStyle;
    g.SavedForeColor = toRgb(picGraph->ForeColor);
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    picGraph->DrawMode = PictureBox::XorPen;
    picGraph->DrawStyle = PictureBox::Solid;
    picGraph->DrawWidth = 2;
    picGraph->ForeColor = picGraph->BackColor;
    setMousePointer(14);
}

void GraphUi::mnuViewCursorOn() {
    EnableCursorLines();
}

void GraphUi::mnuViewCursorOff() {
    auto& g = s_.Graph;
    removeTrackLine();
    removeCursorLines();
    g.CursorStep = 0;
    ClearTimeAnalysis();
    picGraph->DrawMode = g.SavedDrawMode;
    picGraph->DrawStyle = g.SavedDrawStyle;
    picGraph->ForeColor = toQColor(g.SavedForeColor);
    setMousePointer(g.ZoomInMode ? 5 : g.ZoomOutMode ? 12 : 0);
}

bool GraphUi::readingEnabled(int ch) const {
    const QString mask = s_.Options.ChannelMask.text();
    const int row = colourRow(s_.ActiveSlot + 1);
    return ch >= 1 && ch <= 8 && mask[ch - 1] == u'1' && s_.Options.CurveShow(row, ch) != 0;
}

// The reading of the curve under the cursor: the active set's samples counted from the offset its
// curves were drawn with.
QString GraphUi::readingAt(int ch, double t, bool limitToProfile) const {
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const int offset = s_.Graph.StartSampleOffset;
    std::optional<double> limit;
    if (limitToProfile)
        limit = double(s_.ProfileSampleCount) + offset;
    return readingText(s_.Store.at(slot, ch), t, setInterval(slot), offset, readingEnabled(ch),
                       limit);
}

void GraphUi::showMouseReadout() {
    lblSec->setText(num::format(s_.Graph.MouseTime, "####0.0"));
    lblTemp->setText(num::format(s_.Graph.MouseTemp / 10.0, "##0.0"));
}

void GraphUi::picGraph_MouseDown(int button, int, double x, double y) {
    auto& g = s_.Graph;
    if (button == 2) {
        if (!s_.PopupShown) {
            if (showPopupMenu)
                showPopupMenu(x, y);
            s_.PopupShown = true;
        }
        return;
    }
    if (s_.Live.LiveRunActive || x < geom().plotLeftX())
        return;
    if (g.CursorStep == 0)
        zoomClick(x, y);
    else
        cursorClick(x, y);
}

void GraphUi::cursorClick(double x, double y) {
    auto& g = s_.Graph;
    setCursorPen();
    const PlotGeometry pg = geom();
    g.MouseTime = float(pg.mouseTime(x, view()));
    g.MouseTemp = float(pg.mouseTemp(y, view()));
    if (g.MouseTime < 0)
        return;
    // Two cursors listed at the same time would give a span of 0.0 to divide by.
    const float t = cursorTimeAt(g.MouseTime);
    const int k = g.CursorStep;
    if (k >= 1 && k <= 6) {
        if (k >= 2 && t == g.CursorTime[k - 1])
            return;
        g.CursorTime[k] = t;
        g.CursorX[k] = float(pg.timeToX(t, view()));
        g.CursorPlaced[k] = true;
        drawCursor(k);
    } else if (k == 7) {
        if (t == g.CursorTime[6])
            return;
        removeCursorLines();
    }
    picGraph->ForeColor = picGraph->BackColor;
    showMouseReadout();
    placedReadouts(k);
}

void GraphUi::readAtCursor(int k, int ch) {
    const auto& g = s_.Graph;
    const size_t i = size_t(k - 1), c = size_t(ch - 1);
    const QString reading = readingAt(ch, g.CursorTime[k], true);
    lblTTemp[i][c]->setText(reading);
    if (k >= 2 && g.CursorPlaced[k - 1])
        lblTSlope[i - 1][c]->setText(
            slopeText(reading, lblTTemp[i - 1][c]->text(), lblTDiff[i - 1]->text()));
}

void GraphUi::placedReadouts(int k) {
    auto& g = s_.Graph;
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    if (k >= 1 && k <= 6) {
        const int i = k - 1;
        lblTTime[size_t(i)]->setText(num::format(g.CursorTime[k], "####0.0"));
        if (k < 6)
            lblTTime[size_t(k)]->clear();
        if (k >= 2)
            lblTDiff[size_t(k - 2)]->setText(
                num::format(std::fabs(g.CursorTime[k - 1] - g.CursorTime[k]), "####0.0"));
        else
            lblTDiff[0]->clear();
        for (int ch = 1; ch <= channels; ++ch)
            readAtCursor(k, ch);
        if (k < 6)
            for (int ch = 1; ch <= channels; ++ch)
                lblTTemp[size_t(k)][size_t(ch - 1)]->clear();
    } else if (k == 7) {
        ClearTimeAnalysis();
    }
    g.CursorStep = int16_t(k + 1 == 8 ? 1 : k + 1);
}

void GraphUi::picGraph_MouseMove(int, int, double x, double y) {
    auto& g = s_.Graph;
    if (s_.Live.LiveRunActive)
        return;
    setTrackPen();
    if (g.CursorStep != 0) {
        const double SH = picGraph->ScaleHeight();
        if (g.TrackLineX != 0)
            picGraph->Line(g.TrackLineX, 0, g.TrackLineX, SH);
        picGraph->Line(x, 0, x, SH);
        g.TrackLineX = float(x);
    }
    const PlotGeometry pg = geom();
    g.MouseTime = float(pg.mouseTime(x, view()));
    g.MouseTemp = float(pg.mouseTemp(y, view()));
    showMouseReadout();
    const double duration = recordLength() * settingsInterval();
    if (!(g.MouseTime >= 0 && g.MouseTime <= duration && g.CursorStep != 7))
        return;
    const int k = g.CursorStep;
    if (k < 1 || k > 6)
        return;
    g.CursorTime[k] = cursorTimeAt(g.MouseTime);
    lblTTime[size_t(k - 1)]->setText(num::format(g.CursorTime[k], "####0.0"));
    if (k >= 2)
        lblTDiff[size_t(k - 2)]->setText(
            num::format(std::fabs(g.CursorTime[k - 1] - g.CursorTime[k]), "####0.0"));
    // Readings only of a set that holds a profile (a file's, or a computed set's).
    if (s_.SlotFileName[std::clamp<int>(s_.ActiveSlot + 1, 1, 9)].isEmpty())
        return;
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    for (int ch = 1; ch <= channels; ++ch)
        lblTTemp[size_t(k - 1)][size_t(ch - 1)]->setText(readingAt(ch, g.CursorTime[k], false));
}

void GraphUi::Form_MouseMove() {
    lblSec->clear();
    lblTemp->clear();
    clearFollowingReadout();
}

void GraphUi::clearFollowingReadout() {
    const int k = s_.Graph.CursorStep;
    if (k < 1 || k > 6)
        return;
    lblTTime[size_t(k - 1)]->clear();
    if (k >= 2)
        lblTDiff[size_t(k - 2)]->clear();
    for (auto* l : lblTTemp[size_t(k - 1)])
        l->clear();
}

// ---------------------------------------------------------------------------------------------
// Zone-limit lines

// The zone-limit pen and its list are the temperature-zone analysis' own (analysis/zone_lines):
// one drawing routine puts every line on the same pixels, so a removal always meets its line.
void GraphUi::EraseZoneLimitLines() {
    graph::EraseZoneLimitLines(*picGraph, s_.Graph);
}

void GraphUi::AddZoneLimitLine(int entry, int tempDeg) {
    auto& g = s_.Graph;
    if (!OneBased<int16_t, 12>::valid(entry) || tempDeg == 0)
        return;
    for (int16_t t : g.ZoneLineTemp)
        if (t == tempDeg)
            return;
    graph::XorZoneLine(*picGraph, g, tempDeg);
    g.ZoneLineTemp[entry] = int16_t(tempDeg);
}
