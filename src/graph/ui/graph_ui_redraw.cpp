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

#include <tuple>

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
    parkScrollBars();
}

void GraphUi::parkScrollBars() {
    // Nothing to scroll: the bars stand still at their start, as when the window opened, rather
    // than where the last zoom left them.
    auto& g = s_.Graph;
    const bool guard = g.ScrollGuard;
    g.ScrollGuard = true;
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setEnabled(false);
        bar->setRange(0, 0);
    }
    g.HScrollLast = g.VScrollLast = 0;
    g.ScrollGuard = guard;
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
    const double d = settingsInterval();
    const FullScale fs = alignWholeProfile();
    const int offset = g.StartSampleOffset;
    const double total = s_.ProfileSampleCount * d;
    setView({0, float(total), 0, fs.fullScaleTemp});
    forgetOverlays();
    const bool curves = activeSetShown();
    WholeProfilePlan plan;
    if (curves) {
        plan = settleActiveSet();
    } else {
        showMaxima({});
        // Slot 1 before it holds a profile: its legend as the start shows it, every box
        // enabled, whatever picture (a comparison's, a judgement's, Program Checker's channels)
        // laid the boxes out before.
        if (slot == SlotMain && !s_.ProfileLoaded) {
            showActiveLegend({});
            for (size_t k = 0; k < 10; ++k) {
                chkColor[k]->setEnabled(true);
                sscmdColor[k]->setEnabled(true);
            }
        }
    }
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
    showDrawnSetNames();
}

bool GraphUi::activeSetShown() const {
    return s_.ShownSlotMask.size() > s_.ActiveSlot && s_.ActiveSlot >= 0 &&
           s_.ShownSlotMask[s_.ActiveSlot] == u'1' && s_.ProfileLoaded;
}

// Where the whole profile starts the active set's curves (at the start temperature; at the first
// sample in the combined view), and what follows from it: the samples it spans and its
// temperature scale.
FullScale GraphUi::alignWholeProfile() {
    auto& g = s_.Graph;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int rl = recordLength();
    const StartScan scan = scanStart(set, s_.DataTempChannelCount, rl, startTemp(), true);
    const int offset = s_.Tavo.DisplayAllMode ? 0 : scan.offset;
    g.StartSampleOffset = int16_t(offset);
    g.SlotStartOffset[slot] = int16_t(offset);
    const FullScale fs = chooseFullScale(s_.ProfileLoaded ? scan.peak : 2500);
    g.FullScaleTemp = fs.fullScaleTemp;
    g.ScalePeakTemp = int16_t(fs.peak);
    g.TempGridDivisions = int16_t(fs.div);
    g.TempGridMajorEvery = int16_t(fs.major);
    g.ValidSampleSpan = int16_t(validSampleSpan(set, s_.DataTempChannelCount, rl, offset));
    s_.ProfileSampleCount =
        int16_t(profileSampleCountFor(g.ValidSampleSpan, settingsInterval(), rl, s_.ProfileLoaded));
    return fs;
}

// The samples the whole-profile view spans of the active set, first and last: the profile's
// sample count from the sample after the start offset.
std::pair<int, int> GraphUi::activeSampleSpan() const {
    const int offset = s_.Graph.StartSampleOffset;
    return {offset + 1, std::min(offset + std::max<int>(1, s_.ProfileSampleCount), LastSample)};
}

// The active set's channels as both views draw them: the channels the set was read with (the
// temperature channels alone when the combined view shows board profiles), each on its legend
// line, drawn when the channel mask holds it, its line is shown, the set holds a sample of it
// (a stored simulation holds no acceleration channel) and, for a temperature channel, its curve
// does not start at 0 from `first` (a channel read without data). The whole-profile
// frame and a view window draw the same curves, so the legend boxes name what either shows.
std::vector<GraphUi::ActiveChannel> GraphUi::activeSetChannels(int first, int last) const {
    const auto& o = s_.Options;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int n = std::clamp<int>(s_.Tavo.DisplayAllMode && anyPcbBoxChecked && anyPcbBoxChecked()
                                      ? s_.DataTempChannelCount
                                      : s_.DataChannelCount,
                                  0, 8);
    const int row = colourRow(slot);
    const bool sim = simulation();
    std::vector<ActiveChannel> channels;
    for (int ch = 1; ch <= n; ++ch) {
        ActiveChannel c;
        c.channel = ch;
        c.acceleration = IsAccelerationChannel(s_.DataModel, ch);
        c.line = LegendLineOf(s_.DataModel, ch);
        const bool maskOn = s_.DataChannelMask.size() >= ch && s_.DataChannelMask[ch - 1] == u'1';
        c.drawn = c.line != 0 && maskOn && o.CurveShow(row, c.line) != 0 &&
                  !(first <= last && !c.acceleration && set[ch].Samples[first] == 0) &&
                  !set[ch].holdsNoSample();
        c.painted = c.drawn && (!sim || !c.acceleration);
        channels.push_back(c);
    }
    return channels;
}

// The legend of the active set: each of its channels' boxes as showActiveLegendLine shows it, and
// every line it has no channel on as the start-up shows such a line, its sample in the set's
// colour on white, ticked as its line is shown, so that no box keeps the colours, the grey or the
// tick of an earlier picture (a judgement's, a comparison's, another model's). Another set that
// draws such a line ticks it (DrawProfileCurves).
void GraphUi::showActiveLegend(const std::vector<ActiveChannel>& channels) {
    const int row = colourRow(std::clamp<int>(s_.ActiveSlot + 1, 1, 9));
    std::array<bool, 10> used{};
    for (const ActiveChannel& c : channels)
        if (c.line >= 1 && c.line <= 10)
            used[size_t(c.line - 1)] = true;
    for (int k = 0; k < 10; ++k)
        if (!used[size_t(k)]) {
            setLegendLine(k, colorFromRecord(s_.Options.CurveColor(row, k + 1)), false);
            showLegendTick(k, s_.Options.CurveShow(row, k + 1) != 0);
        }
    for (const ActiveChannel& c : channels)
        showActiveLegendLine(c);
}

// The legend box of an active set's channel: its colour, enabled, ticked as its line is shown,
// and greyed when its curve is not drawn.
void GraphUi::showActiveLegendLine(const ActiveChannel& c) {
    if (c.line == 0)
        return;
    const int row = colourRow(std::clamp<int>(s_.ActiveSlot + 1, 1, 9));
    const QColor colour = colorFromRecord(s_.Options.CurveColor(row, c.line));
    setLegendLine(c.line - 1, colour, false);
    chkColor[size_t(c.line - 1)]->setEnabled(true);
    sscmdColor[size_t(c.line - 1)]->setEnabled(true);
    showLegendTick(c.line - 1, s_.Options.CurveShow(row, c.line) != 0);
    if (!c.drawn)
        setLegendLine(c.line - 1, colour, true);
}

// The active set's legend boxes and per-channel maxima in the whole-profile view, and which of
// its curves to paint in which colour.
WholeProfilePlan GraphUi::settleActiveSet() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int row = colourRow(slot);
    const double d = settingsInterval();
    WholeProfilePlan plan;
    plan.set = &set;
    plan.count = std::max<int>(1, s_.ProfileSampleCount);
    std::tie(plan.first, plan.last) = activeSampleSpan();
    plan.peak = g.ScalePeakTemp;
    plan.tempChannels = s_.DataTempChannelCount;

    const std::vector<ActiveChannel> channels = activeSetChannels(plan.first, plan.last);
    showActiveLegend(channels);
    for (const ActiveChannel& c : channels) {
        g.ChannelMaxTemp[c.channel] = 0;
        g.ChannelMaxTime[c.channel] = 0;
        if (!c.drawn)
            continue;
        if (o.CurveColor(row, c.line) < 0)
            o.CurveColor(row, c.line) = 0;
        const ChannelPeak peak = curvePeak(set[c.channel], plan.first, plan.last,
                                           c.channel > s_.DataTempChannelCount, d);
        g.ChannelMaxTemp[c.channel] = peak.temp;
        g.ChannelMaxTime[c.channel] = peak.time;
        if (c.painted)
            plan.curves.push_back(
                {c.channel, colorFromRecord(o.CurveColor(row, c.line)), c.acceleration, c.line});
    }
    showMaxima(channels);
    return plan;
}

// The maxima beside the legend are those of the active set as the whole profile shows it: each
// line with its channel's maximum and its time, a line without a curve (or without a channel)
// none, whichever command drew the picture.
void GraphUi::showMaxima(const std::vector<ActiveChannel>& channels) {
    std::array<bool, 10> shown{};
    for (const ActiveChannel& c : channels) {
        if (!c.drawn || c.line < 1 || c.line > 10)
            continue;
        const size_t k = size_t(c.line - 1);
        shown[k] = true;
        lblMaxTemp[k]->setText(FormatMaxValue(s_.Graph.ChannelMaxTemp[c.channel], !c.acceleration));
        lblMaxSec[k]->setText(
            FormatMaxTime(s_.Graph.ChannelMaxTime[c.channel], s_.Options.SampleTimeIdx));
    }
    for (size_t k = 0; k < 10; ++k)
        if (!shown[k]) {
            lblMaxTemp[k]->clear();
            lblMaxSec[k]->clear();
        }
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
    showDrawnSetNames();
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
    // The legend shows which lines of the set drawn are drawn, as the whole-profile frame's
    // does: the set may be another than the one the last frame drew (a judgement draws the sets
    // it judged, and leaves slot 1 active).
    {
        const auto [first, last] = activeSampleSpan();
        showActiveLegend(activeSetChannels(first, last));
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
    showDrawnSetNames();
}

// The active set's curves in the view window: the curves the whole-profile view draws of it,
// unshifted, every one on the window's temperature mapping.
ViewPlan GraphUi::viewPlan() const {
    const auto& o = s_.Options;
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    ViewPlan plan;
    plan.set = &s_.Store[slot];
    plan.geometry = geom();
    plan.view = view();
    plan.window = sampleWindow(plan.view, settingsInterval(), s_.Graph.StartSampleOffset);
    plan.recordLength = recordLength();
    const int row = colourRow(slot);
    const auto [first, last] = activeSampleSpan();
    for (const ActiveChannel& c : activeSetChannels(first, last))
        if (c.painted)
            plan.curves.push_back(
                {c.channel, colorFromRecord(o.CurveColor(row, c.line)), false, c.line});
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
    if (settingsTakenFromProfile)
        settingsTakenFromProfile();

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

    // The logger's read-outs as the redraw tick shows them: a header's 0 is no reading, so
    // nothing of the profile shown before stays.
    auto shell = [this](const char* name) {
        return shellLabel ? shellLabel(QString::fromLatin1(name)) : nullptr;
    };
    ShowReadout(shell("lblMaxIntTemp"), graph::IntTempReadout(s_.ProfileMaxIntTemp));
    ShowReadout(shell("lblBatVolt"), graph::BatteryReadout(s_.ProfileBatteryMv));

    EnableCursorLines();
    setMousePointer(0);
}

// ---------------------------------------------------------------------------------------------
// A new size

void GraphUi::RepaintAtCurrentSize() {
    if (picGraph->sizeOutdated())
        RepaintFrame();
}

// A zoomed picture keeps its window; the rest is what the whole profile works out from where its
// curves start: a fresh start with this start temperature, zoomed alike, shows no other offset
// nor maxima.
void GraphUi::StartTempChanged() {
    RepaintWithWholeProfileMaxima();
}

// A view window draws no maxima of its own: they are those the whole profile works out for the
// lines shown now, as a fresh start zoomed alike shows them.
void GraphUi::RepaintWithWholeProfileMaxima() {
    if (lastFrame_ == Frame::View)
        asDrawn([this] {
            alignWholeProfile();
            if (activeSetShown())
                settleActiveSet();
            else
                showMaxima({});
            auto& g = s_.Graph;
            const bool guard = g.ScrollGuard;
            g.ScrollGuard = true;
            applyScrollRanges();
            g.ScrollGuard = guard;
        });
    RepaintFrame();
}

// Runs `work` with the set and the view the picture was drawn for as the active ones, whatever
// is active since (a judgement makes slot 1 active after drawing the sets it judged).
void GraphUi::asDrawn(const std::function<void()>& work) {
    const auto& g = s_.Graph;
    const int active = s_.ActiveSlot;
    const bool combined = s_.Tavo.DisplayAllMode;
    if (g.Drawn.activeSlot >= 1 && g.Drawn.activeSlot <= 9)
        s_.ActiveSlot = int16_t(g.Drawn.activeSlot - 1);
    s_.Tavo.DisplayAllMode = g.Drawn.combined;
    work();
    s_.ActiveSlot = int16_t(active);
    s_.Tavo.DisplayAllMode = combined;
}

void GraphUi::RepaintFrame() {
    PictureBox& p = *picGraph;
    auto& g = s_.Graph;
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

    // The frame is drawn for the set and in the view it was drawn for.
    asDrawn([&] {
        switch (lastFrame_) {
        case Frame::None:
            p.Cls();
            g.Drawn.restart(DrawnPicture::Frame::None, 0, false);
            showDrawnSetNames();
            break;
        case Frame::Whole:
            paintWholeProfile(keptZoneShift(s_, g.Drawn.activeSlot, g.Drawn.zoneShift));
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
    });

    for (int e = 1; e <= 12; ++e)
        AddZoneLimitLine(e, zoneLines[e]);
    redrawCursorLines(placed);
    p.DrawMode = mode;
    p.DrawStyle = style;
    p.DrawWidth = width;
    p.ForeColor = fore;
}
