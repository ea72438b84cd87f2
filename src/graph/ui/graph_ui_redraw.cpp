// The redraws of the picture: the whole profile with its automatic scale, the live-run frame and
// the view window, each with what it resets and what it leaves behind; the presentation of a
// newly loaded profile; and painting the last frame again when the picture changes size.

#include "graph/ui/graph_ui.h"

#include "graph/graph_scale.h"
#include "graph/legend_format.h"
#include "graph/ui/graph_curve.h"
#include "graph/ui/graph_ui_parts.h"
#include "graph/zone_window.h"
#include "model/app_state.h"
#include "model/settings_header.h"
#include "platform/numeric.h"
#include "platform/ui/palette_qt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using namespace graph;
using namespace graph::parts;

// ---------------------------------------------------------------------------------------------
// Whole-profile view

// A frame drawn afresh forgets the zoom and the cursor lines and their readouts.
void GraphUi::resetZoomAndCursors() {
    auto& g = s_.Graph;
    g.FirstZoomPending = true;
    g.ZoomLevel = 0;
    g.ZoomInMode = g.ZoomOutMode = false;
    g.CursorStep = 0;
    ClearTimeAnalysis();
}

void GraphUi::DrawFullProfileGraph() {
    resetZoomAndCursors();
    paintWholeProfile(comparisonZoneShift(s_));
    s_.Live.LiveRunEnded = true;
}

// The whole-profile frame and the active set's curves, from the store and the settings alone:
// painting it again at another size gives the same scale, window and curves (and, given the same
// shift, the same zone marks).
void GraphUi::paintWholeProfile(double zoneShift) {
    auto& g = s_.Graph;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int rl = recordLength();
    const double d = settingsInterval();
    const StartScan scan = scanStart(set, s_.DataTempChannelCount, rl, startTemp(), true);
    int offset = scan.offset;
    if (s_.Tavo.DisplayAllMode)
        offset = 0;
    g.StartSampleOffset = int16_t(offset);
    g.SlotStartOffset[slot] = int16_t(offset);
    const FullScale fs = chooseFullScale(s_.ProfileLoaded ? scan.peak : 2500);
    g.FullScaleTemp = fs.fullScaleTemp;
    g.ScalePeakTemp = int16_t(fs.peak);
    g.TempGridDivisions = int16_t(fs.div);
    g.TempGridMajorEvery = int16_t(fs.major);
    g.ValidSampleSpan = int16_t(validSampleSpan(set, s_.DataTempChannelCount, rl, offset));
    s_.ProfileSampleCount =
        int16_t(profileSampleCountFor(g.ValidSampleSpan, d, rl, s_.ProfileLoaded));
    const double total = s_.ProfileSampleCount * d;
    setView({0, float(total), 0, fs.fullScaleTemp});
    forgetOverlays();
    const bool curves = s_.ShownSlotMask.size() > s_.ActiveSlot && s_.ActiveSlot >= 0 &&
                        s_.ShownSlotMask[s_.ActiveSlot] == u'1' && s_.ProfileLoaded;
    WholeProfilePlan plan;
    if (curves)
        plan = settleActiveSet();
    g.Drawn.restart(DrawnPicture::Frame::Whole, slot, s_.Tavo.DisplayAllMode);
    if (curves)
        g.Drawn.show(slot, s_.DataModel);
    for (const ChannelCurve& c : plan.curves)
        g.Drawn.curves.push_back({slot, c.channel, c.line, colourRow(slot), offset, d,
                                  c.acceleration, DrawnCurve::Band::None, true});

    picGraph->beginBatch();
    drawWholeProfileFrame(fs, total, zoneShift);
    if (curves) {
        plan.geometry = geom(); // the picture's size as the frame's clear left it
        paintWholeProfileCurves(*picGraph, plan);
    }
    writeWindowBoxes();
    picGraph->endBatch();
    lastFrame_ = Frame::Whole;
}

// The active set's legend boxes and per-channel maxima in the whole-profile view, and which of
// its curves to paint in which colour.
WholeProfilePlan GraphUi::settleActiveSet() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int n = std::clamp<int>(s_.Tavo.DisplayAllMode && anyPcbBoxChecked && anyPcbBoxChecked()
                                      ? s_.DataTempChannelCount
                                      : s_.DataChannelCount,
                                  0, 8);
    const int row = colourRow(slot);
    const bool sim = simulation();
    const double d = settingsInterval();
    WholeProfilePlan plan;
    plan.set = &set;
    plan.count = std::max<int>(1, s_.ProfileSampleCount);
    plan.first = g.StartSampleOffset + 1;
    plan.last = std::min(g.StartSampleOffset + plan.count, LastSample);
    plan.peak = g.ScalePeakTemp;
    plan.tempChannels = s_.DataTempChannelCount;

    for (int ch = 1; ch <= n; ++ch) {
        g.ChannelMaxTemp[ch] = 0;
        g.ChannelMaxTime[ch] = 0;
        // The simulated board has no acceleration curves; they keep their own line numbers there.
        const bool accel = IsAccelerationChannel(s_.DataModel, ch);
        const int line = sim ? (ch <= 10 ? ch : 0) : LegendLineOf(s_.DataModel, ch);
        if (line == 0)
            continue;
        const QColor colour = colorFromRecord(o.CurveColor(row, line));
        setLegendLine(line - 1, colour, false);
        chkColor[size_t(line - 1)]->setEnabled(true);
        sscmdColor[size_t(line - 1)]->setEnabled(true);
        showLegendTick(line - 1, o.CurveShow(row, line) != 0);
        const bool maskOn = s_.DataChannelMask.size() >= ch && s_.DataChannelMask[ch - 1] == u'1';
        if (!maskOn || o.CurveShow(row, line) == 0) {
            setLegendLine(line - 1, colour, true);
            continue;
        }
        if (o.CurveColor(row, line) < 0)
            o.CurveColor(row, line) = 0;
        // A temperature channel whose curve starts at 0 holds no data.
        if (plan.first <= plan.last && !accel && set[ch].Samples[plan.first] == 0) {
            setLegendLine(line - 1, colour, true);
            continue;
        }
        const ChannelPeak peak =
            curvePeak(set[ch], plan.first, plan.last, ch > s_.DataTempChannelCount, d);
        g.ChannelMaxTemp[ch] = peak.temp;
        g.ChannelMaxTime[ch] = peak.time;
        if (!sim || !accel)
            plan.curves.push_back({ch, colorFromRecord(o.CurveColor(row, line)), accel, line});
    }
    return plan;
}

// ---------------------------------------------------------------------------------------------
// Live frame

void GraphUi::DrawLiveGraphFrame() {
    s_.Graph.ViewResetPending = false;
    // A live run draws its samples from the first: no offset of an earlier profile carries over.
    s_.Graph.StartSampleOffset = 0;
    s_.Graph.SlotStartOffset.fill(0);
    resetZoomAndCursors();
    paintLiveFrame();
}

void GraphUi::paintLiveFrame() {
    auto& g = s_.Graph;
    g.ScalePeakTemp = 3000;
    g.FullScaleTemp = 3000.0f;
    g.TempGridDivisions = 66;
    g.TempGridMajorEvery = 6;
    const int rl = recordLength();
    s_.ProfileSampleCount = int16_t(rl);
    const double total = rl * settingsInterval();
    // The window is the frame's own, 0 to 300 degrees: a top of 500 would put the mouse
    // readouts and the typed window out of step with the scale drawn.
    setView({0, float(total), 0, g.FullScaleTemp});
    forgetOverlays();
    g.Drawn.restart(DrawnPicture::Frame::Live, 1, false);

    picGraph->beginBatch();
    drawLiveFrame(total);
    writeWindowBoxes();
    picGraph->endBatch();
    lastFrame_ = Frame::Live;
}

// ---------------------------------------------------------------------------------------------
// View window

void GraphUi::DrawGraphView() {
    auto& g = s_.Graph;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    if (g.SyncStartTemp)
        g.StartSampleOffset = int16_t(
            scanStart(set, s_.DataTempChannelCount, recordLength(), startTemp(), false).offset);
    if (s_.Tavo.DisplayAllMode)
        g.StartSampleOffset = 0;
    g.SlotStartOffset[slot] = g.StartSampleOffset;
    forgetOverlays();

    const ViewPlan plan = viewPlan();
    // The legend shows which lines of the set drawn are shown, as the whole-profile frame's
    // does: the set may be another than the one the last frame drew (a judgement draws the sets
    // it judged, and leaves slot 1 active).
    {
        const auto model = modelPlan(s_.DataModel);
        const int channels = std::clamp<int>(model ? model->channels : s_.DataChannelCount, 0, 8);
        for (int ch = 1; ch <= channels; ++ch)
            if (const int line = VibrationLineOf(s_.DataModel, channels, ch); line != 0)
                showLegendTick(line - 1, s_.Options.CurveShow(colourRow(slot), line) != 0);
    }
    g.Drawn.restart(DrawnPicture::Frame::View, slot, s_.Tavo.DisplayAllMode);
    g.Drawn.show(slot, s_.DataModel);
    for (const ChannelCurve& c : plan.curves)
        g.Drawn.curves.push_back({slot, c.channel, c.line, colourRow(slot), g.StartSampleOffset,
                                  settingsInterval(), false, DrawnCurve::Band::None, true});

    picGraph->beginBatch();
    drawViewFrame();
    paintViewCurves(*picGraph, plan);
    writeWindowBoxes();
    picGraph->endBatch();
    lastFrame_ = Frame::View;
}

// The active set's curves in the view window: every channel of the profile's model with "1" in
// the settings' channel mask and its line shown, unshifted, whatever the legend boxes say.
ViewPlan GraphUi::viewPlan() const {
    const auto& o = s_.Options;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    ViewPlan plan;
    plan.set = &s_.Store[slot];
    plan.geometry = geom();
    plan.view = view();
    plan.window = sampleWindow(plan.view, settingsInterval(), s_.Graph.StartSampleOffset);
    plan.recordLength = recordLength();
    const auto model = modelPlan(s_.DataModel);
    const int channels = std::clamp<int>(model ? model->channels : s_.DataChannelCount, 0, 8);
    const int row = colourRow(slot);
    const QString mask = o.ChannelMask.text();
    for (int ch = 1; ch <= channels; ++ch) {
        const int line = VibrationLineOf(s_.DataModel, channels, ch);
        if (line == 0 || mask[ch - 1] != u'1' || o.CurveShow(row, line) == 0)
            continue;
        plan.curves.push_back({ch, colorFromRecord(o.CurveColor(row, line)), false, line});
    }
    return plan;
}

// ---------------------------------------------------------------------------------------------
// Presentation of a loaded profile

void GraphUi::ShowLoadedProfile() {
    auto& o = s_.Options;
    auto& g = s_.Graph;
    ChannelRecord& h = s_.Store.at(1, 1);
    // Checked before its fields index a table; the settings take all but the loader's mask.
    settings::CheckHeaderForSettings(h, settings::LoadedLineLengthDefault);
    settings::CopyHeaderToSettings(h, o, settings::LoadedProfileCopy);

    setLabel(shellLabel ? shellLabel(QStringLiteral("lblSampleTime")) : nullptr,
             s_.SampleTimeName[o.SampleTimeIdx + 1]);
    setLabel(shellLabel ? shellLabel(QStringLiteral("lblTotalSamples")) : nullptr,
             s_.SampleCountName[o.SampleCountIdx + 1]);
    s_.ProfileSampleCount = int16_t(num::Val(s_.SampleCountName[o.SampleCountIdx + 1]));
    s_.ProfileMaxIntTemp = h.MaxIntTempX10;
    s_.ProfileBatteryMv = h.BatteryMilliVolt;
    s_.ProfileLoaded = true;
    s_.ShownSlotMask = QStringLiteral("100000000");
    s_.ActiveSlot = 0;

    const int channels = std::clamp<int>(s_.DataChannelCount, 0, 8);
    auto legendIndex = [&](int c) { return LegendLineOf(s_.DataModel, c) - 1; };
    auto isVibration = [&](int c) { return IsAccelerationChannel(s_.DataModel, c); };
    // The loader's channel mask: the curve drawing below resets DataChannelMask to the model's.
    const QString mask = s_.DataChannelMask;
    auto maskOn = [&](int c) { return mask.size() >= c && mask[c - 1] == u'1'; };
    for (int c = 1; c <= channels; ++c) {
        const int k = legendIndex(c);
        if (k < 0)
            continue;
        const QColor colour = colorFromRecord(o.CurveColor(1, k + 1));
        if (maskOn(c)) {
            setLegendLine(k, colour, false);
            chkColor[size_t(k)]->setEnabled(true);
            sscmdColor[size_t(k)]->setEnabled(true);
        } else {
            setLegendLine(k, colour, true);
        }
        showLegendTick(k, o.CurveShow(1, k + 1) != 0);
    }

    g.ZoneLineTemp.fill(0);
    DrawFullProfileGraph();
    DrawProfileCurves();
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);

    for (int k = 0; k < 10; ++k) {
        lblMaxTemp[size_t(k)]->clear();
        lblMaxSec[size_t(k)]->clear();
    }
    for (int c = 1; c <= channels; ++c) {
        const int k = legendIndex(c);
        if (k < 0 || o.CurveShow(1, k + 1) == 0 || !chkColor[size_t(k)]->isChecked() || !maskOn(c))
            continue;
        lblMaxTemp[size_t(k)]->setText(graph::FormatMaxValue(g.ChannelMaxTemp[c], !isVibration(c)));
        lblMaxSec[size_t(k)]->setText(graph::FormatMaxTime(g.ChannelMaxTime[c], o.SampleTimeIdx));
    }

    // The logger's read-outs as the redraw tick shows them, except that a value of 0 leaves the
    // caption as it is.
    auto paint = [this](QLabel* l, const graph::Readout& r) {
        if (!l)
            return;
        if (!r.text.isEmpty())
            setLabel(l, r.text);
        if (r.recolour) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, toQColor(r.fore));
            pal.setColor(QPalette::Window, toQColor(r.back));
            l->setPalette(pal);
            l->setAutoFillBackground(true);
        }
    };
    paint(shellLabel ? shellLabel(QStringLiteral("lblMaxIntTemp")) : nullptr,
          graph::IntTempReadout(s_.ProfileMaxIntTemp));
    paint(shellLabel ? shellLabel(QStringLiteral("lblBatVolt")) : nullptr,
          graph::BatteryReadout(s_.ProfileBatteryMv));

    EnableCursorLines();
    setMousePointer(0);
}

// ---------------------------------------------------------------------------------------------
// A new size

void GraphUi::RepaintAtCurrentSize() {
    if (picGraph->sizeOutdated())
        RepaintFrame();
}

void GraphUi::RepaintFrame() {
    PictureBox& p = *picGraph;
    auto& g = s_.Graph;
    // The frame is drawn for the set and in the view it was drawn for, whatever the active set
    // is since (a judgement makes slot 1 active after drawing the sets it judged).
    const int active = s_.ActiveSlot;
    const bool combined = s_.Tavo.DisplayAllMode;
    if (g.Drawn.activeSlot >= 1 && g.Drawn.activeSlot <= 9)
        s_.ActiveSlot = int16_t(g.Drawn.activeSlot - 1);
    s_.Tavo.DisplayAllMode = g.Drawn.combined;
    // The overlays lie where the old size put them; they come back at their times and
    // temperatures. Readouts and cursor mode stay as they are.
    const std::array<bool, 7> placed = placedCursors();
    const auto zoneLines = g.ZoneLineTemp;
    const int mode = p.DrawMode, style = p.DrawStyle, width = p.DrawWidth;
    const QColor fore = p.ForeColor;
    p.DrawMode = PictureBox::CopyPen;
    p.DrawStyle = PictureBox::Solid;
    p.DrawWidth = 1;
    p.ForeColor = Black;

    switch (lastFrame_) {
    case Frame::None:
        p.Cls();
        g.Drawn.restart(DrawnPicture::Frame::None, 0, false);
        break;
    case Frame::Whole:
        paintWholeProfile(g.Drawn.zoneShift);
        DrawProfileCurves();
        break;
    case Frame::View:
        DrawGraphView();
        DrawProfileCurves();
        break;
    case Frame::Live:
        paintLiveFrame();
        if (repaintLiveRun)
            repaintLiveRun();
        break;
    }

    s_.ActiveSlot = int16_t(active);
    s_.Tavo.DisplayAllMode = combined;

    for (int e = 1; e <= 12; ++e)
        AddZoneLimitLine(e, zoneLines[e]);
    redrawCursorLines(placed);
    p.DrawMode = mode;
    p.DrawStyle = style;
    p.DrawWidth = width;
    p.ForeColor = fore;
}
