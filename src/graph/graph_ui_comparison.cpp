// The curves of every shown set drawn over the frame: the opened profile and the comparison
// sets (reference and current Tavo and PCB profiles, simulated profiles), the tolerance bands as
// envelopes; the legend's show and colour commands and the comparison-colour window.

#include "graph/graph_ui.h"

#include "graph/frmColor.h"
#include "graph/graph_curve.h"
#include "graph/graph_scale.h"
#include "graph/graph_ui_parts.h"
#include "model/app_state.h"
#include "platform/dialogs.h"

#include <QCheckBox>

using namespace graph;
using namespace graph::parts;

// Draws every shown set in slots 1 to 9 inside one paint batch. The sample window and start offset
// are recomputed for each slot before the show check, so afterwards ViewFirstSample and
// ViewLastSample hold slot 9's values. The window boxes are written last.
void GraphUi::DrawProfileCurves() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    PictureBox& p = *picGraph;
    p.DrawWidth = 1;
    p.ForeColor = Black;

    int channels = 0;
    // With no plan for the model, channels stays 0, so no curve is drawn and the stored
    // temperature-channel count keeps its previous value.
    if (const auto plan = modelPlan(s_.DataModel)) {
        channels = plan->channels;
        s_.DataTempChannelCount = int16_t(plan->tempChannels);
        s_.DataChannelMask = plan->mask;
    }
    const int tempChannels = std::clamp<int>(s_.DataTempChannelCount, 0, 8);
    const bool accelRule = s_.DataModel == 0 || s_.DataModel == 1;
    const int rl = recordLength();
    const double d = setInterval(1);
    const ViewWindow w = view();
    const PlotGeometry pg = geom();
    const bool sim = simulation();
    // The top gets a margin of a tenth of the range: tempMin 0 and tempMax 300 give top 330.
    const double top = w.tempMin + (double(w.tempMax) - w.tempMin) * 11 / 10;
    const double low = nearest(w.tempMin), high = nearest(top);
    const double startT = startTemp();
    // The accelerometer zero row: with SH 583, 583·10/11 = 530, then 530·1000/1060 = 500.
    const double zeroLine = nearest(pg.SH * (10.0 / 11.0) * (1000.0 / 1060.0));

    p.beginBatch();
    for (int slot = 1; slot <= 9; ++slot) {
        const ProfileSet& set = s_.Store[slot];
        if (g.SyncStartTemp)
            g.StartSampleOffset = int16_t(scanStart(set, tempChannels, rl, startT, false).offset);
        // Display-all mode overrides the start-temperature sync, so every set starts at sample 0.
        if (s_.Tavo.DisplayAllMode)
            g.StartSampleOffset = 0;
        const SampleWindow win = sampleWindow(w, d, g.StartSampleOffset);
        // The value is floored at -32768 before the narrowing cast.
        g.ViewFirstSample = int16_t(std::max(win.first, -32768));
        g.ViewLastSample = int16_t(std::max(win.last, -32768));
        // The mask has one character per slot, and only '1' shows it; a mask shorter than the slot
        // number hides the slot.
        if (s_.ShownSlotMask.size() < slot || s_.ShownSlotMask[slot - 1] != u'1' ||
            s_.SlotFileName[slot].isEmpty())
            continue;
        const int row = colourRow(slot);
        const bool high4 = slot == SlotRefTavoHigh || slot == SlotRefPcbHigh;
        const bool low5 = slot == SlotRefTavoLow || slot == SlotRefPcbLow;
        // This also keeps xScale from dividing by zero or going negative.
        if (win.last <= win.first)
            continue;
        const double xScale = pg.plotWidth() / (win.last - win.first);
        for (int ch = 1; ch <= channels; ++ch) {
            const int line = curveLineOf(ch, channels, accelRule);
            if (line == 0 || legendGreyed(line - 1) || o.CurveShow(row, line) == 0)
                continue;
            const bool accel = ch > tempChannels;
            if (accel && (sim || (row != 2 && row != 7)))
                continue; // acceleration is drawn for the current sets only
            // A negative stored colour is reset to 0 in the options themselves, not just for this
            // drawing.
            if (o.CurveColor(row, line) < 0)
                o.CurveColor(row, line) = 0;
            const QColor pen = colorFromRecord(o.CurveColor(row, line));
            p.ForeColor = pen;
            const auto& samples = set[ch].Samples;
            CurvePath path;
            // Before time 0 there is no sample: the curve starts at position 0.
            for (int s = std::max(win.first, 0); s <= win.last - 1; ++s) {
                if (s > rl || s + 1 > LastSample)
                    break;
                const int x = nearestInt(pg.plotLeftX() + (s - win.first) * xScale);
                const int v = samples[s + 1];
                // The first invalid sample ends this curve; later valid samples are not drawn.
                if (v >= SampleInvalidMin)
                    break;
                int y;
                bool move = !path.started();
                // Out-of-range values are pinned to the bottom or top edge with a move, so no line
                // is drawn into the pinned point, though the next point continues from it.
                if (v < low) {
                    y = nearestInt(pg.plotBottomY());
                    move = true;
                } else if (v >= high) {
                    y = 0;
                    move = true;
                } else if (!accel) {
                    int plotted = v;
                    // The high reference sets plot the largest valid reading over all temperature
                    // channels at this sample. The low ones plot the smallest positive reading, or
                    // SampleNone if none is positive.
                    if (high4) {
                        plotted = 0;
                        for (int c = 1; c <= tempChannels; ++c) {
                            const int e = set[c].Samples[s + 1];
                            if (e < SampleInvalidMin && e > plotted)
                                plotted = e;
                        }
                    } else if (low5) {
                        plotted = SampleNone;
                        for (int c = 1; c <= tempChannels; ++c) {
                            const int e = set[c].Samples[s + 1];
                            if (e > 0 && e < plotted)
                                plotted = e;
                        }
                    }
                    y = nearestInt(pg.windowY(plotted, w));
                } else if (v == 0) {
                    y = int(zeroLine);
                } else {
                    // Nonzero acceleration is rounded to window coordinates, then moved by
                    // accelShift.
                    y = nearestInt(nearestInt(pg.windowY(v, w)) - pg.accelShift());
                }
                if (move)
                    path.moveTo(px(x), px(y));
                else
                    path.lineTo(px(x), px(y));
                // The last plotted point is kept as the pen position.
                g.PenX = x;
                g.PenY = y;
            }
            path.flush([&](const QPoint* pts, int cnt) { p.PolylinePixels(pts, cnt, pen); });
        }
    }
    p.endBatch();
    writeWindowBoxes();
}

// ---------------------------------------------------------------------------------------------
// Legend commands and the comparison window

void GraphUi::chkColorClick(int index) {
    auto& g = s_.Graph;
    // SuppressCheckEvents lets code set the boxes without changing the options.
    if (g.SuppressCheckEvents || index < 0 || index > 9)
        return;
    const bool on = chkColor[size_t(index)]->isChecked();
    // The show flag is set for one legend line in all seven colour rows: -1 for shown, 0 for
    // hidden.
    for (int row = 1; row <= 7; ++row)
        s_.Options.CurveShow(row, index + 1) = on ? -1 : 0;
    if (chkColorChanged)
        chkColorChanged(index, on);
}

void GraphUi::sscmdColorClick(int index) {
    if (index < 0 || index > 9)
        return;
    // The colour is edited in the active slot's row; a cancelled chooser or missing dialog service
    // leaves it unchanged, but the legend sample line is still redrawn at mid-height.
    const int row = colourRow(s_.ActiveSlot + 1);
    auto& entry = s_.Options.CurveColor(row, index + 1);
    if (s_.Dialogs)
        if (const auto c = s_.Dialogs->chooseColor(colorFromRecord(entry), picGraph))
            entry = colorToRecord(*c);
    PictureBox* box = picLine[size_t(index)];
    box->DrawWidth = 1;
    box->DrawStyle = PictureBox::Solid;
    box->DrawMode = PictureBox::CopyPen;
    box->ForeColor = colorFromRecord(entry);
    const double h = box->ScaleHeight() / 2;
    box->Line(0, h, box->ScaleWidth(), h);
}

void GraphUi::mnuGraphCompare() {
    // Without a dialog service the comparison window is built but never shown.
    frmColor dialog(s_, *this, picGraph->window());
    if (s_.Dialogs)
        s_.Dialogs->execModal(dialog);
}
