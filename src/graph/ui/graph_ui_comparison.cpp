// The curves of every shown set drawn over the frame: the opened profile and the comparison
// sets (reference and current Tavo and PCB profiles, simulated profiles), the tolerance bands as
// envelopes; the legend's show and colour commands and the comparison-colour window.

#include "graph/ui/graph_ui.h"

#include "graph/graph_scale.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui_parts.h"
#include "model/app_state.h"
#include "platform/dialogs.h"

#include <QCheckBox>

using namespace graph;
using namespace graph::parts;

// Which sets are drawn and how: each set's start alignment and sample window (the last set's
// stay behind for the readouts), the channel counts and mask of the profile's model, and the
// curves of every shown set in their colour rows; then the painting.
void GraphUi::DrawProfileCurves() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    int channels = 0;
    if (const auto plan = modelPlan(s_.DataModel)) {
        channels = plan->channels;
        s_.DataTempChannelCount = int16_t(plan->tempChannels);
        s_.DataChannelMask = plan->mask;
    }
    const int tempChannels = std::clamp<int>(s_.DataTempChannelCount, 0, 8);
    const int rl = recordLength();
    const double d = setInterval(1);
    const ViewWindow w = view();
    const bool sim = simulation();
    const double startT = startTemp();
    std::array<bool, 10> greyed{};
    for (int k = 0; k < 10; ++k)
        greyed[size_t(k)] = legendGreyed(k);

    ShownSetsPlan plan;
    plan.view = w;
    plan.recordLength = rl;
    plan.tempChannels = tempChannels;
    // The frame's g scale says where acceleration stands: one major division up in the
    // whole-profile frame, on the window's own mapping in a view window (its active set's too).
    plan.raiseAcceleration = g.Drawn.frame != DrawnPicture::Frame::View;
    for (int slot = 1; slot <= 9; ++slot) {
        const ProfileSet& set = s_.Store[slot];
        // Each set's own alignment; the shown profile's offset, which its maxima and readouts
        // are counted from, stays as its frame left it.
        int offset = g.StartSampleOffset;
        if (g.SyncStartTemp)
            offset = scanStart(set, tempChannels, rl, startT, false).offset;
        if (s_.Tavo.DisplayAllMode)
            offset = 0;
        g.SlotStartOffset[slot] = int16_t(offset);
        const SampleWindow win = sampleWindow(w, d, offset);
        g.ViewFirstSample = int16_t(std::max(win.first, -32768));
        g.ViewLastSample = int16_t(std::max(win.last, -32768));
        if (s_.ShownSlotMask.size() < slot || s_.ShownSlotMask[slot - 1] != u'1' ||
            s_.SlotFileName[slot].isEmpty() || win.last <= win.first)
            continue;
        g.Drawn.show(slot, s_.DataModel);
        const int row = colourRow(slot);
        ShownSet shown;
        shown.set = &set;
        shown.window = win;
        if (slot == SlotRefTavoHigh || slot == SlotRefPcbHigh)
            shown.band = ShownSet::Band::High;
        else if (slot == SlotRefTavoLow || slot == SlotRefPcbLow)
            shown.band = ShownSet::Band::Low;
        for (int ch = 1; ch <= channels; ++ch) {
            const int line = VibrationLineOf(s_.DataModel, channels, ch);
            if (line == 0 || greyed[size_t(line - 1)] || o.CurveShow(row, line) == 0 ||
                set[ch].holdsNoSample())
                continue;
            const bool accel = ch > tempChannels;
            if (accel && (sim || (row != 2 && row != 7)))
                continue; // acceleration is drawn for the current sets only
            if (o.CurveColor(row, line) < 0)
                o.CurveColor(row, line) = 0;
            shown.curves.push_back({ch, colorFromRecord(o.CurveColor(row, line)), accel, line});
        }
        const DrawnCurve::Band band = shown.band == ShownSet::Band::High  ? DrawnCurve::Band::High
                                      : shown.band == ShownSet::Band::Low ? DrawnCurve::Band::Low
                                                                          : DrawnCurve::Band::None;
        for (const ChannelCurve& c : shown.curves)
            g.Drawn.curves.push_back(
                {slot, c.channel, c.line, row, offset, d,
                 c.acceleration && plan.raiseAcceleration, band, false});
        plan.sets.push_back(std::move(shown));
    }

    picGraph->beginBatch();
    plan.geometry = geom();
    paintShownSets(*picGraph, plan);
    picGraph->endBatch();
    writeWindowBoxes();
    tickDrawnLines();
    showDrawnSetNames();
}

// A line the active set does not draw may be drawn by another set (a combined view shows the
// current board's vibration over a reference board read without it): its box is ticked, as the
// box's tick is what shows or hides that line of every set.
void GraphUi::tickDrawnLines() {
    std::array<bool, 10> drawn{};
    for (const DrawnCurve& c : s_.Graph.Drawn.curves)
        if (c.line >= 1 && c.line <= 10)
            drawn[size_t(c.line - 1)] = true;
    for (int k = 0; k < 10; ++k)
        if (drawn[size_t(k)] && !chkColor[size_t(k)]->isChecked())
            showLegendTick(k, true);
}

// ---------------------------------------------------------------------------------------------
// Legend commands and the comparison window

void GraphUi::chkColor_Click(int index) {
    auto& g = s_.Graph;
    if (g.SuppressCheckEvents || index < 0 || index > 9)
        return;
    const bool on = chkColor[size_t(index)]->isChecked();
    for (int row = 1; row <= 7; ++row)
        s_.Options.CurveShow(row, index + 1) = on ? -1 : 0;
    if (chkColorChanged)
        chkColorChanged(index, on);
}

// The picture is painted again as it stands: the same sets, view, zoom, cursor lines and zone-limit
// lines, with the lines the boxes show now and the maxima beside the legend for them. The page and
// the bitmap take the picture's curves, so they follow with it, and the analysis panel shown
// describes the lines shown. A live run's frame is left alone: the run draws its samples as they
// come, and painting the frame again would wipe them.
void GraphUi::legendBoxClicked(int index) {
    if (s_.Graph.SuppressCheckEvents || index < 0 || index > 9 || lastFrame_ == Frame::None ||
        lastFrame_ == Frame::Live)
        return;
    RepaintWithWholeProfileMaxima();
    if (linesShownChanged)
        linesShownChanged();
}

void GraphUi::sscmdColor_Click(int index) {
    if (index < 0 || index > 9)
        return;
    const int row = colourRow(s_.ActiveSlot + 1);
    auto& entry = s_.Options.CurveColor(row, index + 1);
    if (s_.Dialogs)
        if (const auto c = s_.Dialogs->chooseColor(RgbFromRecord(entry), picGraph))
            entry = RgbToRecord(*c);
    PictureBox* box = picLine[size_t(index)];
    box->DrawWidth = 1;
    box->DrawStyle = PictureBox::Solid;
    box->DrawMode = PictureBox::CopyPen;
    box->ForeColor = colorFromRecord(entry);
    const double h = box->ScaleHeight() / 2;
    box->Line(0, h, box->ScaleWidth(), h);
}

void GraphUi::mnuGraphCompare() {
    frmColor dialog(s_, *this, picGraph->window());
    if (!s_.Dialogs || s_.Dialogs->execModal(dialog) != QDialog::Accepted)
        return;
    // The page prints the colours, curves and sets "OK" stored: the picture and its legend show
    // them at once, in the view they show. The live-run frame a start (or Program Checker's OK)
    // leaves draws no set: the sets are shown whole over the checker's record, as Zoom 100%
    // shows them.
    if (lastFrame_ == Frame::Live || lastFrame_ == Frame::None) {
        DrawFullProfileGraph();
        DrawProfileCurves();
    } else {
        // The maxima beside the legend follow the lines shown now, zoomed or not.
        RepaintWithWholeProfileMaxima();
    }
    // The legend names the lines of the set the frame was drawn for.
    const int drawn = s_.Graph.Drawn.activeSlot;
    const int slot = drawn >= 1 && drawn <= 9 ? drawn : std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    for (int k = 0; k < 10; ++k)
        setLegendLine(k, colorFromRecord(s_.Options.CurveColor(colourRow(slot), k + 1)),
                      legendGreyed(k));
    // The analysis panel shown describes the lines shown now.
    if (linesShownChanged)
        linesShownChanged();
}
