// Zoom in, zoom out and 100 %, the two scroll bars that pan a zoomed window, and the window
// typed into the four boxes under the graph ("Window Disp ").

#include "graph/ui/graph_ui.h"

#include "graph/graph_scale.h"
#include "graph/ui/graph_ui_parts.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"

#include <QLineEdit>
#include <QScrollBar>

using namespace graph;
using namespace graph::parts;

// ---------------------------------------------------------------------------------------------
// Zoom

void GraphUi::mnuViewZoomIn() {
    enterZoomMode(true);
}

void GraphUi::mnuViewZoomOut() {
    enterZoomMode(false);
}

void GraphUi::enterZoomMode(bool zoomIn) {
    auto& g = s_.Graph;
    if (g.ViewResetPending)
        return;
    g.ZoomInMode = zoomIn;
    g.ZoomOutMode = !zoomIn;
    setMousePointer(zoomIn ? 5 : 12);
    // Cursor mode ends. The lines placed stay with their readouts, and each zoom redraws them at
    // their times, so the picture and the page mark every time the readouts list.
    removeTrackLine();
    // The cursor that followed the mouse was never placed: its time goes with the mode.
    clearFollowingReadout();
    g.CursorStep = 0;
}

void GraphUi::mnuViewZoom100() {
    auto& g = s_.Graph;
    g.ZoomInMode = g.ZoomOutMode = false;
    if (const auto plan = modelPlan(s_.DataModel)) {
        s_.DataTempChannelCount = int16_t(plan->tempChannels);
        s_.DataChannelMask = plan->mask;
    }
    g.ViewResetPending = true;
    if (requestRedraw)
        requestRedraw();
    setMousePointer(0);
}

void GraphUi::zoomClick(double x, double y) {
    auto& g = s_.Graph;
    if (!g.ZoomInMode && !g.ZoomOutMode)
        return;
    const bool in = g.ZoomInMode;
    if (in)
        g.ZoomOutMode = false;
    else
        g.ZoomInMode = false;
    if (g.FirstZoomPending) {
        g.FirstZoomPending = false;
        g.ViewTempMax = g.FullScaleTemp;
    }
    if (in) {
        if (zoomInRefused(double(g.ViewTempMax) - g.ViewTempMin))
            return;
        if (++g.ZoomLevel == 6) {
            g.ZoomLevel = 5;
            return;
        }
    } else if (--g.ZoomLevel == -1) {
        g.ZoomLevel = 0;
        return;
    }
    setMousePointer(11);
    const PlotGeometry pg = geom();
    g.MouseTime = float(pg.mouseTime(x, view()));
    g.MouseTemp = float(pg.mouseTemp(y, view()));
    showMouseReadout();
    const double recordEnd = float(s_.ProfileSampleCount * settingsInterval());
    setView(zoomWindow(view(), g.MouseTime, g.MouseTemp, in, recordEnd));
    redrawView();
    setMousePointer(g.ZoomInMode ? 5 : 12);
    g.ScrollGuard = true;
    HScroll1->setEnabled(true);
    VScroll1->setEnabled(true);
    applyScrollRanges();
    g.ScrollGuard = false;
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and the typed window

void GraphUi::applyScrollRanges() {
    auto& g = s_.Graph;
    const ViewWindow w = view();
    const ScrollSetting h = timeScrollRange(w, s_.ProfileSampleCount, settingsInterval());
    const ScrollSetting v = tempScrollRange(w, g.FullScaleTemp);
    HScroll1->setRange(0, h.max);
    HScroll1->setPageStep(std::max(1, h.largeChange));
    HScroll1->setSingleStep(h.smallChange);
    HScroll1->setValue(h.value);
    g.HScrollLast = h.value;
    VScroll1->setRange(0, v.max);
    VScroll1->setPageStep(std::max(1, v.largeChange));
    VScroll1->setSingleStep(v.smallChange);
    VScroll1->setValue(v.value);
    g.VScrollLast = v.value;
}

// A move of either bar: the window it asks for is shown, or, when the move is refused, the bar
// goes back to its last accepted position (the change that raises is ignored under the guard).
void GraphUi::scrollBarMoved(QScrollBar* bar, int& last,
                             const std::function<std::optional<ViewWindow>(int p)>& windowFor) {
    auto& g = s_.Graph;
    if (g.ScrollGuard)
        return;
    g.ScrollGuard = true;
    const int p = bar->value();
    const auto next = windowFor(p);
    if (!next) {
        bar->setValue(last);
        g.ScrollGuard = false;
        return;
    }
    last = p;
    g.ScrollGuard = false;
    setView(*next);
    redrawView();
}

void GraphUi::redrawView() {
    // The zone-limit lines (the Temp Zone view's) and the cursor lines stand in the new window
    // at their temperatures and times, as a repaint keeps them.
    const std::array<bool, 7> placed = placedCursors();
    const auto zoneLines = s_.Graph.ZoneLineTemp;
    DrawGraphView();
    DrawProfileCurves();
    for (int e = 1; e <= 12; ++e)
        AddZoneLimitLine(e, zoneLines[e]);
    redrawCursorLines(placed);
}

void GraphUi::HScroll1_Change() {
    auto& g = s_.Graph;
    scrollBarMoved(HScroll1, g.HScrollLast, [&](int p) {
        return timeScrollMove(view(), p, g.HScrollLast, HScroll1->singleStep(),
                              s_.ProfileSampleCount, settingsInterval());
    });
}

void GraphUi::VScroll1_Change() {
    auto& g = s_.Graph;
    scrollBarMoved(VScroll1, g.VScrollLast, [&](int p) {
        return tempScrollMove(view(), p, g.VScrollLast, VScroll1->singleStep(), g.FullScaleTemp);
    });
}

void GraphUi::sscmdReDisplay_Click() {
    auto& g = s_.Graph;
    // A refused box leaves the view as it was.
    const WindowEntry w = ReadWindowBoxes(txtSecStart->text(), txtSecEnd->text(),
                                          txtTempStart->text(), txtTempEnd->text());
    if (!w.refusal.isEmpty()) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(w.refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                               QStringLiteral("Alarm Message"), picGraph);
        return;
    }
    setView(w.view);
    g.ViewResetPending = true;
    g.CursorX.fill(0);
    g.CursorStep = 0;
    DrawGraphView();
    DrawProfileCurves();
    EnableCursorLines();
    g.ScrollGuard = true;
    HScroll1->setEnabled(true);
    VScroll1->setEnabled(true);
    applyScrollRanges();
    g.ScrollGuard = false;
    ClearTimeAnalysis();
}
