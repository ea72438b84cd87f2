/*
 * Builds the graph's widgets (picture, scroll bars, ten legend rows, typed-window boxes and the
 * cursor readout grid) and paints three kinds of frame into the picture: the whole profile, the
 * live frame and a zoomed or scrolled view window, each followed by its curves. All state lives in
 * AppState: the view window sits in the Graph fields that view() and setView() map, and every
 * painter, readout and scroll or zoom step reads it from there. Each frame painter records
 * lastFrame_, so RepaintAtCurrentSize can paint the same kind again at a new size and then put the
 * zone lines and cursors back at their times and temperatures. Cursor lines, the tracking line and
 * zone-limit lines are exclusive-or overlays: drawing one again erases it, so their stored
 * positions must always match the picture, which is why every frame clear drops them. Clicks go to
 * zoom or to cursor placement depending on CursorStep, and zoom, scroll and typed windows end by
 * calling DrawGraphView and then DrawProfileCurves.
 */
#include "graph/graph_ui.h"

#include "graph/frmColor.h"
#include "graph/graph_curve.h"
#include "graph/graph_scale.h"
#include "graph/legend_format.h"
#include "graph/zone_line_pen.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

using namespace graph;

namespace {
// Fixed colours: black for axes and plain texts, grey for the dot grid, red for texts flagged red,
// white for an active legend box.
const QColor Black(0, 0, 0);
const QColor Grey(128, 128, 128);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor LightCyan(0, 255, 255);

// Rounds to the nearest whole number and clamps to ±2e9 first, so a coordinate blown up by a tiny
// window span still converts to int without overflow.
int nearestInt(double v) {
    return int(std::clamp(nearest(v), -2.0e9, 2.0e9));
}
// Every path point and grid dot goes through this, so geometry is computed in twips and only
// turned into pixels at the last step.
int px(double twips) {
    return PictureBox::toPixel(twips);
}
} // namespace

// A stored colour packs red in the low byte, green in the next and blue in the third; for example
// 0x00FF00 gives pure green. Any negative value reads as black.
QColor colorFromRecord(int32_t v) {
    if (v < 0)
        return Black;
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Inverse of colorFromRecord; the top byte stays 0, so a chosen colour is never negative and never
// falls into the black-by-sign case.
int32_t colorToRecord(const QColor& c) {
    return int32_t(c.red()) | (int32_t(c.green()) << 8) | (int32_t(c.blue()) << 16);
}

// ---------------------------------------------------------------------------------------------
// Controls

GraphUi::GraphUi(AppState& state, QWidget* parent) : QObject(parent), s_(state) {
    // The picture fills cell (0,0), the vertical bar stands to its right and the horizontal bar
    // below it.
    plotArea_ = new QWidget(parent);
    auto* plotGrid = new QGridLayout(plotArea_);
    plotGrid->setContentsMargins(0, 0, 0, 0);
    plotGrid->setSpacing(0);
    picGraph = new PictureBox(plotArea_);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setMinimumSize(400, 200);
    HScroll1 = new QScrollBar(Qt::Horizontal, plotArea_);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, plotArea_);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Both bars stay disabled until a zoom click or a typed window sets their ranges through
    // applyScrollRanges.
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);
    plotGrid->addWidget(picGraph, 0, 0);
    plotGrid->addWidget(VScroll1, 0, 1);
    plotGrid->addWidget(HScroll1, 1, 0);

    legendArea_ = new QWidget(parent);
    auto* legend = new QGridLayout(legendArea_);
    // Row index i (0..9) is legend line i + 1 everywhere: setLegendLine, legendGreyed,
    // chkColorClick and sscmdColorClick all take this index.
    static const char* names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    for (int i = 0; i < 10; ++i) {
        picLine[i] = new PictureBox(legendArea_);
        picLine[i]->setObjectName(QStringLiteral("picLine%1").arg(i));
        picLine[i]->setFixedSize(40, 12);
        chkColor[i] = new QCheckBox(legendArea_);
        chkColor[i]->setObjectName(QStringLiteral("chkColor%1").arg(i));
        sscmdColor[i] = new QPushButton(QString::fromLatin1(names[i]), legendArea_);
        sscmdColor[i]->setObjectName(QStringLiteral("sscmdColor%1").arg(i));
        lblMaxTemp[i] = new QLabel(legendArea_);
        lblMaxSec[i] = new QLabel(legendArea_);
        // The widest maximum each can show, so that no opened file changes the legend's width
        // and with it the graph's.
        for (auto [l, widest] : {std::pair{lblMaxTemp[i], "-000.00"}, {lblMaxSec[i], "00000.0"}}) {
            l->setFixedWidth(l->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 6);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        legend->addWidget(picLine[i], i, 0);
        legend->addWidget(chkColor[i], i, 1);
        legend->addWidget(sscmdColor[i], i, 2);
        legend->addWidget(lblMaxTemp[i], i, 3);
        legend->addWidget(lblMaxSec[i], i, 4);
        // Each lambda captures its row index, so one handler serves all ten rows.
        connect(chkColor[i], &QCheckBox::toggled, this, [this, i] { chkColorClick(i); });
        connect(sscmdColor[i], &QPushButton::clicked, this, [this, i] { sscmdColorClick(i); });
    }

    // Start and end seconds and lowest and highest degrees of the view window; writeWindowBoxes
    // fills them and sscmdReDisplayClick reads them back.
    windowBoxArea_ = new QWidget(parent);
    auto* boxes = new QGridLayout(windowBoxArea_);
    txtSecStart = new QLineEdit(windowBoxArea_);
    txtSecEnd = new QLineEdit(windowBoxArea_);
    txtTempStart = new QLineEdit(windowBoxArea_);
    txtTempEnd = new QLineEdit(windowBoxArea_);
    sscmdReDisplay = new QPushButton(QStringLiteral("Window Disp "), windowBoxArea_);
    lblSec = new QLabel(windowBoxArea_);
    lblSec->setObjectName(QStringLiteral("lblSec"));
    lblTemp = new QLabel(windowBoxArea_);
    lblTemp->setObjectName(QStringLiteral("lblTemp"));
    boxes->addWidget(txtSecStart, 0, 0);
    boxes->addWidget(txtSecEnd, 0, 1);
    boxes->addWidget(txtTempStart, 0, 2);
    boxes->addWidget(txtTempEnd, 0, 3);
    boxes->addWidget(sscmdReDisplay, 0, 4);
    boxes->addWidget(lblSec, 0, 5);
    boxes->addWidget(lblTemp, 0, 6);
    connect(sscmdReDisplay, &QPushButton::clicked, this, &GraphUi::sscmdReDisplayClick);

    // Cursor t(k+1) takes column 1 + 2k (time in row 1, channel readings in rows 2..9); the column
    // 2 + 2k between two cursors holds their time difference and the slopes.
    timeAnalysisArea_ = new QWidget(parent);
    auto* ta = new QGridLayout(timeAnalysisArea_);
    ta->setSpacing(2);
    for (int k = 0; k < 6; ++k) {
        ta->addWidget(new QLabel(QStringLiteral("t%1").arg(k + 1), timeAnalysisArea_), 0,
                      1 + 2 * k);
        lblTTime[k] = new QLabel(timeAnalysisArea_);
        lblTTime[k]->setObjectName(QStringLiteral("lblT%1Time").arg(k + 1));
        ta->addWidget(lblTTime[k], 1, 1 + 2 * k);
        for (int ch = 0; ch < 8; ++ch) {
            lblTTemp[k][ch] = new QLabel(timeAnalysisArea_);
            lblTTemp[k][ch]->setObjectName(QStringLiteral("lblT%1Temp%2").arg(k + 1).arg(ch));
            ta->addWidget(lblTTemp[k][ch], 2 + ch, 1 + 2 * k);
        }
    }
    for (int k = 0; k < 5; ++k) {
        ta->addWidget(
            new QLabel(QStringLiteral("t%1-t%2").arg(k + 1).arg(k + 2), timeAnalysisArea_), 0,
            2 + 2 * k);
        lblTDiff[k] = new QLabel(timeAnalysisArea_);
        lblTDiff[k]->setObjectName(QStringLiteral("lblT%1T%2Time").arg(k + 1).arg(k + 2));
        ta->addWidget(lblTDiff[k], 1, 2 + 2 * k);
        for (int ch = 0; ch < 8; ++ch) {
            lblTSlope[k][ch] = new QLabel(timeAnalysisArea_);
            lblTSlope[k][ch]->setObjectName(
                QStringLiteral("lblT%1T%2Slope%3").arg(k + 1).arg(k + 2).arg(ch));
            ta->addWidget(lblTSlope[k][ch], 2 + ch, 2 + 2 * k);
        }
    }
    ta->addWidget(new QLabel(QStringLiteral("sec"), timeAnalysisArea_), 1, 0);
    for (int ch = 0; ch < 8; ++ch)
        ta->addWidget(new QLabel(QStringLiteral("S%1").arg(ch + 1), timeAnalysisArea_), 2 + ch, 0);

    connect(picGraph, &PictureBox::MouseDown, this, &GraphUi::picGraphMouseDown);
    connect(picGraph, &PictureBox::MouseMove, this, &GraphUi::picGraphMouseMove);
    connect(picGraph, &PictureBox::MouseLeave, this, &GraphUi::FormMouseMove);
    connect(picGraph, &PictureBox::Resized, this, &GraphUi::RepaintAtCurrentSize);
    connect(HScroll1, &QScrollBar::valueChanged, this, &GraphUi::HScroll1Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &GraphUi::VScroll1Change);

    // Defaults until the shell replaces them: no simulation view, a delta index of 30 (which
    // zoneTable turns into no speed change) and no PCB box checked.
    simulationViewSelected = [] { return false; };
    cvDeltaIndex = [] { return 30; };
    anyPcbBoxChecked = [] { return false; };
    // Prefers the shell's start-temperature box in the top-level window; without it the stored
    // tenths are shown, so 2175 becomes "217.5".
    startTempText = [this]() -> QString {
        if (QWidget* w = plotArea_->window())
            if (auto* t = w->findChild<QLineEdit*>(QStringLiteral("txtStartTemp")))
                return t->text();
        return num::format(s_.Options.StartTempX10 / 10.0, "##0.#");
    };
    // Shell labels are found by object name at call time, so a missing label yields nullptr and
    // setLabel skips it.
    shellLabel = [this](const QString& name) { return findShellLabel(name); };
}

GraphUi::~GraphUi() = default;

// Searches the whole top-level window; returns nullptr when the picture has no window or no label
// of that name exists.
QLabel* GraphUi::findShellLabel(const QString& name) const {
    if (QWidget* w = plotArea_->window())
        return w->findChild<QLabel*>(name);
    return nullptr;
}

// Serves both as the greyed legend background and as the test in legendGreyed, so the two must
// keep reading the same palette entry.
QColor GraphUi::buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// An index outside 0..9 is ignored. The box is cleared to white (active) or the button face
// (greyed) and a one-pixel line is drawn across its middle in the curve's colour.
void GraphUi::setLegendLine(int k, const QColor& lineColor, bool greyed) {
    if (k < 0 || k > 9)
        return;
    PictureBox* box = picLine[size_t(k)];
    box->BackColor = greyed ? buttonFace() : White;
    box->Cls();
    box->DrawWidth = 1;
    box->DrawStyle = PictureBox::Solid;
    box->DrawMode = PictureBox::CopyPen;
    box->ForeColor = lineColor;
    const double h = box->ScaleHeight() / 2;
    box->Line(0, h, box->ScaleWidth(), h, lineColor);
}

// A box on the button-face background marks a line without data, however it was greyed.
bool GraphUi::legendGreyed(int k) const {
    return k >= 0 && k <= 9 && picLine[size_t(k)]->BackColor == buttonFace();
}

// Codes map to shapes: 5 size-all (zoom in), 11 wait, 12 forbidden (zoom out), 14 what's-this
// (cursor mode); any other code, 0 included, gives the arrow. The code is kept and announced to
// listeners.
void GraphUi::setMousePointer(int pointer) {
    MousePointer = pointer;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    case 5:
        shape = Qt::SizeAllCursor;
        break;
    case 11:
        shape = Qt::WaitCursor;
        break;
    case 12:
        shape = Qt::ForbiddenCursor;
        break;
    case 14:
        shape = Qt::WhatsThisCursor;
        break;
    default:
        break;
    }
    picGraph->setCursor(shape);
    emit mousePointerChanged(pointer);
}

void GraphUi::setLabel(QLabel* l, const QString& text) {
    if (l)
        l->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

PlotGeometry GraphUi::geom() const {
    // Read from the picture's current scale, so callers that clear the picture first see the size
    // the clear took.
    return {picGraph->ScaleWidth(), picGraph->ScaleHeight()};
}

ViewWindow GraphUi::view() const {
    const auto& g = s_.Graph;
    // Times are seconds, temperatures tenths of a degree, in both the window and the Graph fields.
    return {g.ViewTimeStart, g.ViewTimeEnd, g.ViewTempMin, g.ViewTempMax};
}

void GraphUi::setView(const ViewWindow& w) {
    auto& g = s_.Graph;
    g.ViewTimeStart = w.timeStart;
    g.ViewTimeEnd = w.timeEnd;
    g.ViewTempMin = w.tempMin;
    g.ViewTempMax = w.tempMax;
}

// Interval of a sampling code; a code outside the table (an unchecked header) reads as the
// first entry rather than dividing by nothing.
static double intervalOf(const AppState& s, int idx) {
    const double d = s.sampleInterval(idx);
    // Falls back to entry 0 and, if that is not positive either, to 0.1 s, so no caller divides by
    // zero.
    return d > 0 ? d : (s.sampleInterval(0) > 0 ? s.sampleInterval(0) : 0.1);
}

double GraphUi::settingsInterval() const {
    return intervalOf(s_, s_.Options.SampleTimeIdx);
}

double GraphUi::setInterval(int slot) const {
    // The slot is clamped to 1..9 and its sampling code comes from the slot's first channel
    // record.
    return intervalOf(s_, s_.Store.at(std::clamp(slot, 1, 9), 1).SampleTimeIdx);
}

int GraphUi::recordLength() const {
    // A sample-count index whose count is not positive falls back to 8000 samples.
    const int n = s_.sampleCount(s_.Options.SampleCountIdx);
    return n > 0 ? n : 8000;
}

double GraphUi::startTemp() const {
    // Degrees parsed from the text hook; without a hook an empty string is parsed.
    return num::Val(startTempText ? startTempText() : QString());
}

bool GraphUi::simulation() const {
    return simulationViewSelected && simulationViewSelected();
}

ZoneTable GraphUi::zoneTable() const {
    // In the simulation view the speed moves by 30 minus the delta index, so an index of 25 adds 5
    // to the line speed. The zone count is clamped to 1..24 and lengths come from
    // ZoneLength[1..count].
    const auto& o = s_.Options;
    ZoneTable z;
    z.speed = o.LineSpeed;
    if (simulation())
        z.speed = o.LineSpeed + 30 - (cvDeltaIndex ? cvDeltaIndex() : 30);
    const int count = std::clamp(o.ZoneCountMinus1 + 1, 1, 24);
    for (int i = 1; i <= count; ++i)
        z.lengthMm.push_back(o.ZoneLength[i]);
    return z;
}

void GraphUi::writeWindowBoxes() {
    const auto& g = s_.Graph;
    // Times as whole seconds; temperatures divided from tenths, so a ViewTempMax of 3000 shows as
    // "300".
    txtSecStart->setText(num::format(g.ViewTimeStart, "###0"));
    txtSecEnd->setText(num::format(g.ViewTimeEnd, "###0"));
    txtTempStart->setText(num::format(g.ViewTempMin / 10.0, "##0"));
    txtTempEnd->setText(num::format(g.ViewTempMax / 10.0, "##0"));
}

// A repaint wipes every exclusive-or overlay with the picture; their positions go with them so
// that no later erase draws a line that is no longer there.
void GraphUi::forgetOverlays() {
    auto& g = s_.Graph;
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    g.ZoneLineTemp.fill(0);
}

void GraphUi::printAt(double x, double y, const QString& text, const QColor& color) {
    // ForeColor is put back afterwards, so the caller's pen survives the text.
    picGraph->CurrentX = x;
    picGraph->CurrentY = y;
    const QColor keep = picGraph->ForeColor;
    picGraph->ForeColor = color;
    picGraph->Print(text);
    picGraph->ForeColor = keep;
}

void GraphUi::drawScaleTexts(const std::vector<PlacedText>& texts) {
    for (const auto& t : texts)
        printAt(t.x, t.y, t.text, t.red ? Red : Black);
}

// Frame steps: clear, axes, top line, temperature and time ticks.
void GraphUi::drawFrameBase(double topLine, int div, int major) {
    // Proportions are taken on a 104-unit width and a 106-unit height: the vertical axis stands at
    // 4/104 of the width, the bottom axis at 100/106 of the height.
    PictureBox& p = *picGraph;
    // The clear takes the widget's current size; the scale is read after it.
    p.Cls();
    const double SW = p.ScaleWidth(), SH = p.ScaleHeight();
    // The clear has just wiped every overlay, so their stored positions are dropped before
    // anything else draws.
    forgetOverlays();
    p.ForeColor = Black;
    p.DrawWidth = 2;
    p.DrawStyle = PictureBox::Solid;
    p.DrawMode = PictureBox::CopyPen;
    // The bottom axis and the top line end with the plot; the acceleration scale stands right of
    // them.
    const PlotGeometry g = geom();
    p.Line(SW * 4 / 104, 0, SW * 4 / 104, SH * 102 / 106);
    // The bottom axis starts one unit left of the vertical axis, so the two cross visibly.
    p.Line(SW * 3 / 104, SH * 100 / 106, g.plotRightX(), SH * 100 / 106);
    p.DrawWidth = 1;
    p.Line(SW * 4 / 104, topLine, g.plotRightX(), topLine);
    p.DrawWidth = 2;
    // Every major-th division gets a longer tick reaching out to 30/1040 of the width; the others
    // start at 35/1040.
    for (int k = 1; k <= div; ++k) {
        const double y = g.gridY(k, div);
        p.Line(k % major == 0 ? SW * 30 / 1040 : SW * 35 / 1040, y, SW * 40 / 1040, y);
    }
    // Forty-four time ticks; every fourth one is longer, matching the wider dot columns of
    // drawDotGrid.
    for (int i = 1; i <= 44; ++i) {
        const double x = g.columnX(i);
        p.Line(x, SH * 1000 / 1060, x, i % 4 == 0 ? SH * 1020 / 1060 : SH * 1010 / 1060);
    }
}

void GraphUi::drawZoneMarks(const ZoneMarks& m) {
    PictureBox& p = *picGraph;
    p.ForeColor = Black;
    p.DrawWidth = 1;
    for (double x : m.boundaryX)
        p.Line(x, 0, x, 150);
    drawScaleTexts(m.labels);
    // Black and width 2 are restored because drawFrameBase's remaining drawing expects the axis
    // pen.
    p.ForeColor = Black;
    p.DrawWidth = 2;
}

// The frame's zone marks and scale texts. Everything is placed by the picture's geometry alone;
// where a small picture brings texts together, the time axis and the temperature scale keep
// theirs, an acceleration label that would overprint the time axis is left out, and the zone
// labels make room (see settleZoneLabels).
void GraphUi::drawFrameTexts(const ZoneMarks& zones, const std::vector<PlacedText>& temperatures,
                             const std::vector<PlacedText>& accelerations,
                             const std::vector<PlacedText>& times) {
    const PlotGeometry pg = geom();
    const TextMetrics m{[this](const QString& t) { return picGraph->TextWidth(t); },
                        picGraph->TextHeight(QStringLiteral("0"))};
    const double gap = 2 * 15; // twips: two pixels between neighbouring texts
    std::vector<PlacedText> timeAxis = times;
    // The unit "sec" joins the time axis texts, so acceleration labels must clear it too.
    timeAxis.push_back({QStringLiteral("sec"), pg.SW - 400, pg.SH * 1040 / 1060 - 100});
    // On a very low picture the top label of a scale would run into the scale's unit above it;
    // the unit stays.
    const PlacedText degrees{QStringLiteral("'C"), 50, 50};
    // Temperature labels that collide with the degree unit are dropped and the unit is kept.
    std::vector<PlacedText> fixed = withoutClashes(temperatures, {degrees}, m, gap);
    fixed.push_back(degrees);
    // The acceleration scale and its unit are left out in the simulation view.
    if (!simulation()) {
        const PlacedText g{QStringLiteral("g"), pg.SW - 200, 50};
        std::vector<PlacedText> clear = timeAxis;
        clear.push_back(g);
        for (const PlacedText& t : withoutClashes(accelerations, clear, m, gap))
            fixed.push_back(t);
        fixed.push_back(g);
    }
    fixed.insert(fixed.end(), timeAxis.begin(), timeAxis.end());
    ZoneMarks settled = zones;
    // Zone labels are settled last, against every text already fixed, so they are the only ones
    // that move.
    settled.labels = settleZoneLabels(zones.labels, fixed, m, gap);
    drawZoneMarks(settled);
    drawScaleTexts(fixed);
}

// Dots stand at 43 column positions times div - 1 row positions; dots on a major row or on every
// fourth column go into the 2-pixel set. For div 44 and major 4 rows 4, 8, ... 40 are wide.
void GraphUi::drawDotGrid(int div, int major) {
    PictureBox& p = *picGraph;
    const double SH = p.ScaleHeight();
    const PlotGeometry g = geom();
    std::vector<QPoint> thin, wide;
    for (int i = 1; i <= 43; ++i) {
        const int x = px(nearest(g.columnX(i)));
        for (int j = 1; j <= div - 1; ++j) {
            // Row j sits at j/div of the axis height (1000/1060 of the picture), the same spacing
            // as the tick marks.
            const QPoint pt(x, px(nearest(double(j) / div * SH * 1000 / 1060)));
            (j % major == 0 || i % 4 == 0 ? wide : thin).push_back(pt);
        }
    }
    p.ForeColor = Grey;
    p.PointsPixels(thin.data(), int(thin.size()), Grey, 1);
    p.PointsPixels(wide.data(), int(wide.size()), Grey, 2);
}

void GraphUi::ClearTimeAnalysis() {
    // Clears every time, difference, reading and slope label of the cursor grid.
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

// ---------------------------------------------------------------------------------------------
// Whole-profile view

void GraphUi::DrawFullProfileGraph() {
    auto& g = s_.Graph;
    // A pending first zoom sets the temperature top to the full scale on the next zoom click.
    // Cursor mode is switched off without erasing lines, because the repaint wipes them and
    // forgetOverlays drops their positions.
    g.FirstZoomPending = true;
    g.ZoomLevel = 0;
    g.ZoomInMode = g.ZoomOutMode = false;
    g.CursorStep = 0;
    ClearTimeAnalysis();
    paintWholeProfile();
    s_.Live.LiveRunEnded = true;
}

// The whole-profile frame and the active set's curves, from the store and the settings alone:
// painting it again at another size gives the same scale, window and curves.
void GraphUi::paintWholeProfile() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    // The store's slots count from 1 while ActiveSlot counts from 0; the clamp keeps any value on
    // 1..9.
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int rl = recordLength();
    const double d = settingsInterval();
    // This scan ends a channel at any value of 4095 or more; the view painters scan with
    // exact-4095 alignment instead.
    const StartScan scan = scanStart(set, s_.DataTempChannelCount, rl, startTemp(), true);
    int offset = scan.offset;
    // Display-all mode always plots from the first sample.
    if (s_.Tavo.DisplayAllMode)
        offset = 0;
    g.StartSampleOffset = int16_t(offset);
    // Without a loaded profile the scale is chosen as for a peak of 2500 tenths.
    const FullScale fs = chooseFullScale(s_.ProfileLoaded ? scan.peak : 2500);
    g.FullScaleTemp = fs.fullScaleTemp;
    g.ScalePeakTemp = int16_t(fs.peak);
    g.TempGridDivisions = int16_t(fs.div);
    g.TempGridMajorEvery = int16_t(fs.major);
    g.ValidSampleSpan = int16_t(validSampleSpan(set, s_.DataTempChannelCount, rl, offset));
    // The time axis spans the valid time rounded up to a whole hundred seconds: 1234 valid samples
    // at 0.5 s are 617 s, so 700 s or 1400 samples, unless the record length is smaller.
    s_.ProfileSampleCount =
        int16_t(profileSampleCountFor(g.ValidSampleSpan, d, rl, s_.ProfileLoaded));
    const double total = s_.ProfileSampleCount * d;

    picGraph->beginBatch();
    drawFrameBase(100, fs.div, fs.major);
    // The window is set before the zone marks, so windowedZoneMarks sees 0..total seconds and
    // 0..full scale.
    setView({0, float(total), 0, fs.fullScaleTemp});
    ZoneMarks zones;
    if (o.LineLength != 0) {
        ViewWindow zw = view();
        const auto& t = s_.Tavo;
        // Only with Tavo mode on and no role flag set are the zones shifted by the reference PCB's
        // time before the point minus the current Tavo's time before it.
        if (t.TavoMode && !t.RefPcbRole && !t.RefTavoRole && !t.CurTavoRole && !t.PcbRole) {
            // Line the oven zones up with the current Tavo profile as aligned on the reference.
            zw.timeStart = t.RefPcbTimeBeforePt - t.CurTavoTimeBeforePt;
            zw.timeEnd = float(zw.timeStart + total);
        }
        // The Tavo flags are copied into a plain vector for the zone-mark routine.
        std::vector<bool> ng;
        for (bool f : t.ZoneNgFlags)
            ng.push_back(f);
        zones = windowedZoneMarks(geom(), zw, zoneTable(), ng, false);
    }
    const PlotGeometry pg = geom();
    drawFrameTexts(zones, temperatureScale(pg, fs.div, fs.major, fs.peak),
                   accelerationScale(pg, fs.div, fs.major, fs.peak), timeScale(pg, total));
    drawDotGrid(fs.div, fs.major);

    // The size check keeps the index inside the shown-slot mask; curves appear only for a shown
    // active slot of a loaded profile.
    if (s_.ShownSlotMask.size() > s_.ActiveSlot && s_.ActiveSlot >= 0 &&
        s_.ShownSlotMask[s_.ActiveSlot] == u'1' && s_.ProfileLoaded)
        drawFullCurves();

    // This window is what writeWindowBoxes, the mouse readouts and the scroll ranges use
    // afterwards.
    setView({0, float(total), 0, fs.fullScaleTemp});
    writeWindowBoxes();
    picGraph->endBatch();
    // A later resize repaints this kind of frame.
    lastFrame_ = Frame::Whole;
}

// The active set's legend and curves in the whole-profile view.
void GraphUi::drawFullCurves() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    PictureBox& p = *picGraph;
    const PlotGeometry pg = geom();
    p.ForeColor = Black;
    p.DrawWidth = 1;
    p.DrawStyle = PictureBox::Solid;
    p.DrawMode = PictureBox::CopyPen;

    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    // Only the temperature channels are drawn in display-all mode with a PCB box checked;
    // otherwise every data channel is, never more than 8.
    const int n = std::clamp<int>(s_.Tavo.DisplayAllMode && anyPcbBoxChecked && anyPcbBoxChecked()
                                      ? s_.DataTempChannelCount
                                      : s_.DataChannelCount,
                                  0, 8);
    const int row = colourRow(slot);
    const bool sim = simulation();
    const double d = settingsInterval();
    const int count = std::max<int>(1, s_.ProfileSampleCount);
    const double peak = g.ScalePeakTemp;
    // The counted samples span 10/11 of the plot width: with a plot width of 11000 twips and 1000
    // samples each sample advances 10 twips.
    const double xScale = pg.plotWidth() * (10.0 / 11.0) / count;
    // The height of the zero level used when an acceleration curve starts at sample value 0.
    const double zeroLine = pg.SH * (10.0 / 11.0) * (1000.0 / 1060.0);
    // Samples are numbered from 1, so the curve starts one past the start offset and stops at
    // LastSample at most.
    const int first = g.StartSampleOffset + 1;
    const int lastSample = std::min(g.StartSampleOffset + count, LastSample);

    for (int ch = 1; ch <= n; ++ch) {
        // Maxima are reset even for channels skipped below, so the legend never shows a stale
        // peak.
        g.ChannelMaxTemp[ch] = 0;
        g.ChannelMaxTime[ch] = 0;
        // The simulated board has no acceleration curves; they keep their own line numbers there.
        const bool accel = IsAccelerationChannel(s_.DataModel, ch);
        // In the simulation view the channel number itself is the legend line, up to 10; a line of
        // 0 means the channel has no legend row and is not drawn.
        const int line = sim ? (ch <= 10 ? ch : 0) : LegendLineOf(s_.DataModel, ch);
        if (line == 0)
            continue;
        const QColor colour = colorFromRecord(o.CurveColor(row, line));
        // The row is first drawn active and enabled, then greyed below when the mask or the show
        // flag turns the curve off.
        setLegendLine(line - 1, colour, false);
        chkColor[size_t(line - 1)]->setEnabled(true);
        sscmdColor[size_t(line - 1)]->setEnabled(true);
        chkColor[size_t(line - 1)]->setChecked(o.CurveShow(row, line) != 0);
        const bool maskOn = s_.DataChannelMask.size() >= ch && s_.DataChannelMask[ch - 1] == u'1';
        if (!maskOn || o.CurveShow(row, line) == 0) {
            setLegendLine(line - 1, colour, true);
            continue;
        }
        // A negative stored colour is written back as 0 in the options, so the pen and later
        // dialogs agree on black.
        if (o.CurveColor(row, line) < 0)
            o.CurveColor(row, line) = 0;
        const QColor pen = colorFromRecord(o.CurveColor(row, line));
        p.ForeColor = pen;

        CurvePath path;
        const auto& samples = set[ch].Samples;
        int maxV = 0;
        float maxT = 0;
        bool noData = false;
        for (int s = first; s <= lastSample; ++s) {
            const int v = samples[s];
            // Channels beyond the temperature count end at the "no sample" value.
            if (ch > s_.DataTempChannelCount && v == SampleNone)
                break;
            const int x = nearestInt(pg.plotLeftX() + (s - first) * xScale);
            int y = nearestInt(pg.fullScaleY(v, peak));
            // Acceleration curves are lifted by the acceleration scale's offset.
            if (accel)
                y = nearestInt(y - pg.accelShift());
            // In the simulation view acceleration channels are not drawn, but their maxima are
            // still collected below.
            if (!sim || !accel) {
                // The first sample, a zero or an invalid value starts a new segment; a temperature
                // channel whose first sample is 0 has no data, so its row is greyed and no maximum
                // is kept.
                if (s == first || v == 0 || v >= SampleInvalidMin) {
                    if (s == first && v == 0 && !accel) {
                        noData = true;
                        break;
                    }
                    // A zero at the first acceleration sample starts at the zero line; a later
                    // zero on an acceleration channel keeps the line going, while on a temperature
                    // channel it opens a gap.
                    if (s == first && v == 0)
                        path.moveTo(px(x), px(zeroLine));
                    else if (v == 0 && accel)
                        path.lineTo(px(x), px(y));
                    else
                        path.moveTo(px(x), px(y));
                } else {
                    path.lineTo(px(x), px(y));
                }
                g.PenX = x;
                g.PenY = y;
            }
            // With >= the later of equal samples wins. The time counts from the curve's first
            // sample: 40 samples at 0.5 s give 20 s.
            if (v >= maxV && v < SampleInvalidMin) {
                maxV = v;
                maxT = float((s - first) * d);
            }
        }
        if (noData) {
            setLegendLine(line - 1, colour, true);
            continue;
        }
        g.ChannelMaxTemp[ch] = int16_t(maxV);
        g.ChannelMaxTime[ch] = maxT;
        // The collected segments are drawn as polylines in one pass.
        path.flush([&](const QPoint* pts, int cnt) { p.PolylinePixels(pts, cnt, pen); });
    }
}

// ---------------------------------------------------------------------------------------------
// Live frame

void GraphUi::DrawLiveGraphFrame() {
    auto& g = s_.Graph;
    g.ViewResetPending = false;
    g.FirstZoomPending = true;
    g.ZoomLevel = 0;
    g.ZoomInMode = g.ZoomOutMode = false;
    g.CursorStep = 0;
    ClearTimeAnalysis();
    paintLiveFrame();
}

void GraphUi::paintLiveFrame() {
    auto& g = s_.Graph;
    // The live frame always uses a fixed 300-degree scale (3000 tenths) with 66 divisions, every
    // sixth one labelled, and spans the whole record length.
    g.ScalePeakTemp = 3000;
    g.FullScaleTemp = 3000.0f;
    g.TempGridDivisions = 66;
    g.TempGridMajorEvery = 6;
    const int rl = recordLength();
    s_.ProfileSampleCount = int16_t(rl);
    const double total = rl * settingsInterval();

    picGraph->beginBatch();
    drawFrameBase(50, 66, 6);
    ZoneMarks zones;
    if (s_.Options.LineLength != 0)
        zones = plainZoneMarks(geom(), {0, float(total), 0, 3000}, zoneTable());
    const PlotGeometry pg = geom();
    drawFrameTexts(zones, temperatureScale(pg, 66, 6, 3000), accelerationScale(pg, 66, 6, 3000),
                   timeScale(pg, total));
    drawDotGrid(66, 6);
    picGraph->DrawWidth = 1;
    // The window is the frame's own, 0 to 300 degrees: a top of 500 would put the mouse
    // readouts and the typed window out of step with the scale drawn.
    setView({0, float(total), 0, g.FullScaleTemp});
    writeWindowBoxes();
    picGraph->endBatch();
    lastFrame_ = Frame::Live;
}

// ---------------------------------------------------------------------------------------------
// View window

void GraphUi::DrawGraphView() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    PictureBox& p = *picGraph;
    picGraph->beginBatch();
    // Models 0 and 2 have 8 channels and models 1 and 3 have 6; any other model keeps the count it
    // had.
    if (s_.DataModel == 0 || s_.DataModel == 2)
        s_.DataChannelCount = 8;
    else if (s_.DataModel == 1 || s_.DataModel == 3)
        s_.DataChannelCount = 6;
    // The view frame always has 44 divisions with every fourth one labelled, whatever the
    // full-scale choice was.
    drawFrameBase(100, 44, 4);
    const ViewWindow w = view();
    const PlotGeometry pg = geom();
    ZoneMarks zones;
    if (o.LineLength != 0) {
        std::vector<bool> ng;
        for (bool f : s_.Tavo.ZoneNgFlags)
            ng.push_back(f);
        zones = windowedZoneMarks(pg, w, zoneTable(), ng, true);
    }
    drawFrameTexts(zones, viewTemperatureScale(pg, w),
                   viewAccelerationScale(pg, w, g.TempGridDivisions, g.TempGridMajorEvery),
                   viewTimeScale(pg, w));
    drawDotGrid(44, 4);
    p.DrawWidth = 1;
    p.DrawStyle = PictureBox::Solid;
    p.ForeColor = Black;

    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const ProfileSet& set = s_.Store[slot];
    const int rl = recordLength();
    // With start-temperature sync the offset is scanned again, ending a channel only at exactly
    // 4095.
    if (g.SyncStartTemp)
        g.StartSampleOffset =
            int16_t(scanStart(set, s_.DataTempChannelCount, rl, startTemp(), false).offset);
    if (s_.Tavo.DisplayAllMode)
        g.StartSampleOffset = 0;
    // Position s plots sample s + 1; positions below 0 hold no sample and are skipped by the loop
    // below.
    const SampleWindow win = sampleWindow(w, settingsInterval(), g.StartSampleOffset);
    const int row = colourRow(slot);
    const bool accelRule = s_.DataModel == 0 || s_.DataModel == 1;
    const int channels = std::clamp<int>(s_.DataChannelCount, 0, 8);
    const QString mask = o.ChannelMask.text();
    // Values at or above the top of a window stretched to 1.1 times its span are pinned to the top
    // edge, values below its bottom to the bottom edge, and both break the line. For 1000..2000
    // tenths the top is 2100, so 2150 is pinned.
    const float top = float(w.tempMin + (double(w.tempMax) - w.tempMin) * 1.1);
    const double low = nearest(w.tempMin), high = nearest(top);
    // At least two positions are needed, since x divides by their difference.
    if (win.last > win.first) {
        for (int ch = 1; ch <= channels; ++ch) {
            // Models 0 and 1 use the acceleration rule when mapping a channel to its curve line.
            const int line = curveLineOf(ch, channels, accelRule);
            if (line == 0 || mask[ch - 1] != u'1' || o.CurveShow(row, line) == 0)
                continue;
            const QColor pen = colorFromRecord(o.CurveColor(row, line));
            p.ForeColor = pen;
            const auto& samples = set[ch].Samples;
            CurvePath path;
            // Before time 0 there is no sample: the curve starts at position 0.
            for (int s = std::max(win.first, 0); s <= win.last; ++s) {
                // The curve stops past the record length or past the last sample a record holds.
                if (s > rl || s + 1 > LastSample)
                    break;
                // Position win.first maps to the plot's left edge and win.last to its right edge.
                const int x =
                    nearestInt(pg.plotLeftX() +
                               double(s - win.first) / (win.last - win.first) * pg.plotWidth());
                const int v = samples[s + 1];
                // An invalid sample ends the curve.
                if (v >= SampleInvalidMin)
                    break;
                int y;
                bool move = !path.started();
                if (v < low) {
                    y = nearestInt(pg.plotBottomY());
                    move = true;
                } else if (v >= high) {
                    y = 0;
                    move = true;
                } else {
                    y = nearestInt(pg.windowY(v, w));
                }
                if (move)
                    path.moveTo(px(x), px(y));
                else
                    path.lineTo(px(x), px(y));
                g.PenX = x;
                g.PenY = y;
            }
            path.flush([&](const QPoint* pts, int cnt) { p.PolylinePixels(pts, cnt, pen); });
        }
    }
    writeWindowBoxes();
    picGraph->endBatch();
    lastFrame_ = Frame::View;
}

// ---------------------------------------------------------------------------------------------
// Curves of every shown set

void GraphUi::DrawProfileCurves() {
    auto& g = s_.Graph;
    auto& o = s_.Options;
    PictureBox& p = *picGraph;
    p.DrawWidth = 1;
    p.ForeColor = Black;

    int channels = 0;
    // A known model sets the temperature channel count and mask; an unknown one leaves them as
    // they were and draws no channel.
    if (const auto plan = modelPlan(s_.DataModel)) {
        channels = plan->channels;
        s_.DataTempChannelCount = int16_t(plan->tempChannels);
        s_.DataChannelMask = plan->mask;
    }
    const int tempChannels = std::clamp<int>(s_.DataTempChannelCount, 0, 8);
    const bool accelRule = s_.DataModel == 0 || s_.DataModel == 1;
    const int rl = recordLength();
    // Slot 1's sampling interval is used for every set.
    const double d = setInterval(1);
    const ViewWindow w = view();
    const PlotGeometry pg = geom();
    const bool sim = simulation();
    const double top = w.tempMin + (double(w.tempMax) - w.tempMin) * 11 / 10;
    const double low = nearest(w.tempMin), high = nearest(top);
    const double startT = startTemp();
    const double zeroLine = nearest(pg.SH * (10.0 / 11.0) * (1000.0 / 1060.0));

    p.beginBatch();
    for (int slot = 1; slot <= 9; ++slot) {
        const ProfileSet& set = s_.Store[slot];
        // Each set gets its own scanned offset; after the loop StartSampleOffset holds the last
        // slot's value.
        if (g.SyncStartTemp)
            g.StartSampleOffset = int16_t(scanStart(set, tempChannels, rl, startT, false).offset);
        if (s_.Tavo.DisplayAllMode)
            g.StartSampleOffset = 0;
        const SampleWindow win = sampleWindow(w, d, g.StartSampleOffset);
        // The window bounds are kept in 16 bits, so values below -32768 are raised to it;
        // sampleWindow already caps them at 32767 from above.
        g.ViewFirstSample = int16_t(std::max(win.first, -32768));
        g.ViewLastSample = int16_t(std::max(win.last, -32768));
        // Unshown slots and slots without a file are skipped after the window fields are updated.
        if (s_.ShownSlotMask.size() < slot || s_.ShownSlotMask[slot - 1] != u'1' ||
            s_.SlotFileName[slot].isEmpty())
            continue;
        const int row = colourRow(slot);
        // The reference high and low slots plot the highest or lowest temperature channel at each
        // sample instead of the channel's own value.
        const bool high4 = slot == SlotRefTavoHigh || slot == SlotRefPcbHigh;
        const bool low5 = slot == SlotRefTavoLow || slot == SlotRefPcbLow;
        if (win.last <= win.first)
            continue;
        // Positions run from win.first to win.last - 1, so the last drawn point lies one step
        // short of the right edge.
        const double xScale = pg.plotWidth() / (win.last - win.first);
        for (int ch = 1; ch <= channels; ++ch) {
            const int line = curveLineOf(ch, channels, accelRule);
            // A greyed legend row, as ShowLoadedProfile greys masked channels, hides that line for
            // every set.
            if (line == 0 || legendGreyed(line - 1) || o.CurveShow(row, line) == 0)
                continue;
            const bool accel = ch > tempChannels;
            // Outside simulation, acceleration is drawn only for colour rows 2 and 7.
            if (accel && (sim || (row != 2 && row != 7)))
                continue; // acceleration is drawn for the current sets only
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
                if (v >= SampleInvalidMin)
                    break;
                int y;
                bool move = !path.started();
                if (v < low) {
                    y = nearestInt(pg.plotBottomY());
                    move = true;
                } else if (v >= high) {
                    y = 0;
                    move = true;
                } else if (!accel) {
                    // High: the largest valid temperature sample, starting from 0. Low: the
                    // smallest positive one, starting from the "no sample" value. Samples 2100,
                    // 2250 and 0 give a high of 2250 and a low of 2100.
                    int plotted = v;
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
                    // Rounded once before the acceleration shift and once after it.
                    y = nearestInt(nearestInt(pg.windowY(v, w)) - pg.accelShift());
                }
                if (move)
                    path.moveTo(px(x), px(y));
                else
                    path.lineTo(px(x), px(y));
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

void GraphUi::HScroll1Change() {
    auto& g = s_.Graph;
    // The guard stops the value change from a snap-back setValue from running a second move.
    if (g.ScrollGuard)
        return;
    g.ScrollGuard = true;
    const int p = HScroll1->value();
    const auto next = timeScrollMove(view(), p, g.HScrollLast, HScroll1->singleStep(),
                                     s_.ProfileSampleCount, settingsInterval());
    // A refused move puts the bar back where it was and leaves the view unchanged.
    if (!next) {
        HScroll1->setValue(g.HScrollLast);
        g.ScrollGuard = false;
        return;
    }
    // The accepted position becomes the start of the next move before the view is redrawn.
    g.HScrollLast = p;
    g.ScrollGuard = false;
    setView(*next);
    DrawGraphView();
    DrawProfileCurves();
}

void GraphUi::VScroll1Change() {
    auto& g = s_.Graph;
    if (g.ScrollGuard)
        return;
    g.ScrollGuard = true;
    const int p = VScroll1->value();
    // Same flow as the time bar, against the full scale instead of the profile's duration.
    const auto next =
        tempScrollMove(view(), p, g.VScrollLast, VScroll1->singleStep(), g.FullScaleTemp);
    if (!next) {
        VScroll1->setValue(g.VScrollLast);
        g.ScrollGuard = false;
        return;
    }
    g.VScrollLast = p;
    g.ScrollGuard = false;
    setView(*next);
    DrawGraphView();
    DrawProfileCurves();
}

void GraphUi::sscmdReDisplayClick() {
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
    // While ViewResetPending is set, enterZoomMode does nothing; here only DrawLiveGraphFrame
    // clears it.
    g.ViewResetPending = true;
    // Cursor positions are dropped without an exclusive-or erase because DrawGraphView repaints
    // the picture; with CursorStep 0, EnableCursorLines then turns cursor mode on again.
    g.CursorX.fill(0);
    g.CursorStep = 0;
    DrawGraphView();
    DrawProfileCurves();
    EnableCursorLines();
    // The guard keeps the range changes from being taken as scroll moves.
    g.ScrollGuard = true;
    HScroll1->setEnabled(true);
    VScroll1->setEnabled(true);
    applyScrollRanges();
    g.ScrollGuard = false;
    ClearTimeAnalysis();
}

// ---------------------------------------------------------------------------------------------
// Presentation of a loaded profile

void GraphUi::ShowLoadedProfile() {
    auto& o = s_.Options;
    auto& g = s_.Graph;
    // Slot 1, channel 1 holds the header of the loaded file; its settings replace the options.
    ChannelRecord& h = s_.Store.at(1, 1);
    checkLoadedHeader(h);

    o.SampleTimeIdx = h.SampleTimeIdx;
    o.SampleCountIdx = h.SampleCountIdx;
    o.Customer = h.Customer.text();
    o.JobNo = h.JobNo.text();
    o.BatchNo = h.BatchNo.text();
    o.MachineNo = h.MachineNo.text();
    o.SolderType = h.SolderType.text();
    o.LineSpeed = h.LineSpeed;
    o.ZoneCountMinus1 = h.ZoneCountMinus1;
    o.LineLength = h.LineLength;
    o.AddInform = h.AddInform.text();
    o.UniformZoneLength = h.UniformZoneLength;
    // Only zones 1..count are copied; entries beyond keep their earlier values.
    for (int z = 1; z <= h.ZoneCountMinus1 + 1; ++z) {
        o.ZoneLowerTemp[z] = h.ZoneLowerTemp[z];
        o.ZoneUpperTemp[z] = h.ZoneUpperTemp[z];
        o.ZoneLength[z] = h.ZoneLength[z];
        o.FanTop[z] = h.FanTop[z];
        o.FanBottom[z] = h.FanBottom[z];
    }

    // The name tables are indexed from 1 while the stored indices count from 0.
    setLabel(shellLabel ? shellLabel(QStringLiteral("lblSampleTime")) : nullptr,
             s_.SampleTimeName[o.SampleTimeIdx + 1]);
    setLabel(shellLabel ? shellLabel(QStringLiteral("lblTotalSamples")) : nullptr,
             s_.SampleCountName[o.SampleCountIdx + 1]);
    // The profile sample count comes from the count's displayed name, parsed as a number.
    s_.ProfileSampleCount = int16_t(num::Val(s_.SampleCountName[o.SampleCountIdx + 1]));
    s_.ProfileMaxIntTemp = h.MaxIntTempX10;
    s_.ProfileBatteryMv = h.BatteryMilliVolt;
    s_.ProfileLoaded = true;
    // Only slot 1 is shown and it becomes the active slot.
    s_.ShownSlotMask = QStringLiteral("100000000");
    s_.ActiveSlot = 0;

    const int channels = std::clamp<int>(s_.DataChannelCount, 0, 8);
    auto legendIndex = [&](int c) { return LegendLineOf(s_.DataModel, c) - 1; };
    auto isVibration = [&](int c) { return IsAccelerationChannel(s_.DataModel, c); };
    // The loader's channel mask: the curve drawing below resets DataChannelMask to the model's.
    const QString mask = s_.DataChannelMask;
    auto maskOn = [&](int c) { return mask.size() >= c && mask[c - 1] == u'1'; };
    // Masked-on channels get an active, enabled row; masked-off ones a greyed row, which
    // DrawProfileCurves then skips.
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
        chkColor[size_t(k)]->setChecked(o.CurveShow(1, k + 1) != 0);
    }

    // Zone lines are forgotten without erasing because the full repaint clears the picture.
    g.ZoneLineTemp.fill(0);
    DrawFullProfileGraph();
    DrawProfileCurves();
    // The whole-profile view has no window to scroll.
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);

    // Maxima are shown only for channels that are shown, checked and masked on; the rest stay
    // blank.
    for (int k = 0; k < 10; ++k) {
        lblMaxTemp[size_t(k)]->clear();
        lblMaxSec[size_t(k)]->clear();
    }
    for (int c = 1; c <= channels; ++c) {
        const int k = legendIndex(c);
        if (k < 0 || o.CurveShow(1, k + 1) == 0 || !chkColor[size_t(k)]->isChecked() || !maskOn(c))
            continue;
        // The second argument is true for temperature channels, so acceleration peaks are
        // formatted as raw values.
        lblMaxTemp[size_t(k)]->setText(gw::FormatMaxValue(g.ChannelMaxTemp[c], !isVibration(c)));
        lblMaxSec[size_t(k)]->setText(gw::FormatMaxTime(g.ChannelMaxTime[c], o.SampleTimeIdx));
    }

    // The logger's read-outs as the redraw tick shows them, except that a value of 0 leaves the
    // caption as it is.
    auto paint = [this](QLabel* l, const gw::Readout& r) {
        if (!l)
            return;
        if (!r.text.isEmpty())
            setLabel(l, r.text);
        if (r.recolour) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, r.fore);
            pal.setColor(QPalette::Window, r.back);
            l->setPalette(pal);
            l->setAutoFillBackground(true);
        }
    };
    paint(shellLabel ? shellLabel(QStringLiteral("lblMaxIntTemp")) : nullptr,
          gw::IntTempReadout(s_.ProfileMaxIntTemp));
    paint(shellLabel ? shellLabel(QStringLiteral("lblBatVolt")) : nullptr,
          gw::BatteryReadout(s_.ProfileBatteryMv));

    // Cursor mode starts at once; the pointer is then set back to the arrow.
    EnableCursorLines();
    setMousePointer(0);
}

// ---------------------------------------------------------------------------------------------
// A new size

void GraphUi::RepaintAtCurrentSize() {
    PictureBox& p = *picGraph;
    // Nothing is repainted unless the picture reports its size as outdated.
    if (!p.sizeOutdated())
        return;
    auto& g = s_.Graph;
    // The overlays lie where the old size put them; they come back at their times and
    // temperatures. Readouts and cursor mode stay as they are.
    std::array<bool, 7> placed{};
    // Placed cursors and zone-line temperatures are copied first, since the frame painters drop
    // them.
    for (int k = 1; k <= 6; ++k)
        placed[size_t(k)] = g.CursorX[k] != 0;
    const auto zoneLines = g.ZoneLineTemp;
    // The caller's pen is saved here and restored at the end, so the repaint is invisible to
    // whatever mode was drawing.
    const int mode = p.DrawMode, style = p.DrawStyle, width = p.DrawWidth;
    const QColor fore = p.ForeColor;
    p.DrawMode = PictureBox::CopyPen;
    p.DrawStyle = PictureBox::Solid;
    p.DrawWidth = 1;
    p.ForeColor = Black;

    switch (lastFrame_) {
    case Frame::None:
        p.Cls();
        break;
    case Frame::Whole:
        paintWholeProfile();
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

    // Each remembered temperature is drawn again; entries of 0 are skipped by AddZoneLimitLine.
    for (int e = 1; e <= 12; ++e)
        AddZoneLimitLine(e, zoneLines[e]);
    setCursorPen();
    const PlotGeometry pg = geom();
    for (int k = 1; k <= 6; ++k)
        if (placed[size_t(k)]) {
            // A cursor's new x comes from its stored time through the current window, so it lands
            // at the same time on the new size.
            g.CursorX[k] = float(pg.timeToX(g.CursorTime[k], view()));
            drawCursor(k);
        }
    p.DrawMode = mode;
    p.DrawStyle = style;
    p.DrawWidth = width;
    p.ForeColor = fore;
}

// ---------------------------------------------------------------------------------------------
// Cursor lines, tracking line and readouts

void GraphUi::setCursorPen() {
    // In exclusive-or with the background colour, a line shows black on the white picture and a
    // second pass restores the pixels.
    picGraph->DrawMode = PictureBox::XorPen;
    picGraph->DrawStyle = PictureBox::Solid;
    picGraph->DrawWidth = 1;
    picGraph->ForeColor = picGraph->BackColor;
}

void GraphUi::setTrackPen() {
    // Same exclusive-or pen as the cursors, dotted, so the tracking line can be told apart.
    picGraph->DrawMode = PictureBox::XorPen;
    picGraph->DrawStyle = PictureBox::Dot;
    picGraph->DrawWidth = 1;
    picGraph->ForeColor = picGraph->BackColor;
}

// Line and label of cursor tk; drawing them again removes them. The label is printed in
// exclusive-or like the line (black on the white picture), so that removing it also restores
// the axis it may touch instead of leaving a white notch.
void GraphUi::drawCursor(int k) {
    // The label starts 600 twips above the bottom, at the line.
    const double x = s_.Graph.CursorX[k];
    const double SH = picGraph->ScaleHeight();
    picGraph->Line(x, 0, x, SH);
    picGraph->CurrentX = x;
    picGraph->CurrentY = SH - 600;
    const QColor keep = picGraph->ForeColor;
    picGraph->ForeColor = picGraph->BackColor;
    picGraph->PrintXor(QStringLiteral(" t%1").arg(k));
    picGraph->ForeColor = keep;
}

void GraphUi::removeTrackLine() {
    auto& g = s_.Graph;
    // A stored position of 0 means no tracking line is on the picture.
    if (g.TrackLineX != 0) {
        setTrackPen();
        picGraph->Line(g.TrackLineX, 0, g.TrackLineX, picGraph->ScaleHeight());
    }
    g.TrackLineX = 0;
}

void GraphUi::removeCursorLines() {
    auto& g = s_.Graph;
    // Drawing each placed cursor a second time erases it; the positions are dropped afterwards.
    setCursorPen();
    for (int k = 1; k <= 6; ++k)
        if (g.CursorX[k] != 0)
            drawCursor(k);
    g.CursorX.fill(0);
}

void GraphUi::EnableCursorLines() {
    auto& g = s_.Graph;
    // Already on: nothing changes, so the saved pen is not overwritten by the cursor pen.
    if (g.CursorStep != 0)
        return;
    g.CursorStep = 1;
    // The pen saved here is what mnuViewCursorOff restores.
    g.SavedDrawMode = picGraph->DrawMode;
    g.SavedDrawStyle = picGraph->DrawStyle;
    g.SavedForeColor = picGraph->ForeColor;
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
    // The tracking line is erased with its own dotted pen before the cursors are removed.
    if (g.TrackLineX != 0) {
        setTrackPen();
        picGraph->Line(g.TrackLineX, 0, g.TrackLineX, picGraph->ScaleHeight());
        g.TrackLineX = 0;
    }
    removeCursorLines();
    g.CursorStep = 0;
    ClearTimeAnalysis();
    picGraph->DrawMode = g.SavedDrawMode;
    picGraph->DrawStyle = g.SavedDrawStyle;
    picGraph->ForeColor = g.SavedForeColor;
    // The pointer returns to the zoom mode's shape, or the arrow when no zoom mode is on.
    setMousePointer(g.ZoomInMode ? 5 : g.ZoomOutMode ? 12 : 0);
}

bool GraphUi::readingEnabled(int ch) const {
    // Enabled only for channels 1..8 that are masked on and shown in the active slot's colour row.
    const QString mask = s_.Options.ChannelMask.text();
    const int row = colourRow(s_.ActiveSlot + 1);
    return ch >= 1 && ch <= 8 && mask[ch - 1] == u'1' && s_.Options.CurveShow(row, ch) != 0;
}

QString GraphUi::readingAt(int ch, double t, bool limitToProfile) const {
    const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
    const int offset = s_.Graph.StartSampleOffset;
    std::optional<double> limit;
    // The limit is the profile's sample count past the start offset; cursor readouts stop there.
    if (limitToProfile)
        limit = double(s_.ProfileSampleCount) + offset;
    return readingText(s_.Store.at(slot, ch), t, setInterval(slot), offset, readingEnabled(ch),
                       limit);
}

void GraphUi::showMouseReadout() {
    // Time to 0.1 s; temperature from tenths to degrees.
    lblSec->setText(num::format(s_.Graph.MouseTime, "####0.0"));
    lblTemp->setText(num::format(s_.Graph.MouseTemp / 10.0, "##0.0"));
}

void GraphUi::picGraphMouseDown(int button, int, double x, double y) {
    auto& g = s_.Graph;
    // The right button opens the popup once; PopupShown stays set here, so later right clicks do
    // nothing.
    if (button == 2) {
        if (!s_.PopupShown) {
            if (showPopupMenu)
                showPopupMenu(x, y);
            s_.PopupShown = true;
        }
        return;
    }
    // Clicks during a live run or left of the plot area are ignored.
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
    // A click before time 0 places nothing.
    if (g.MouseTime < 0)
        return;
    const int k = g.CursorStep;
    if (k >= 1 && k <= 6) {
        // A cursor at the same time as the one before it is refused and the step stays where it
        // was.
        if (k >= 2 && g.MouseTime == g.CursorTime[k - 1])
            return;
        g.CursorTime[k] = g.MouseTime;
        g.CursorX[k] = float(x);
        drawCursor(k);
    } else if (k == 7) {
        // The seventh click removes all six cursors, unless it falls at cursor t6's time.
        if (g.MouseTime == g.CursorTime[6])
            return;
        removeCursorLines();
    }
    picGraph->ForeColor = picGraph->BackColor;
    showMouseReadout();
    // With start-temperature sync the offset is scanned again for the PCB channels before the
    // readings are taken.
    if (g.SyncStartTemp) {
        const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
        g.StartSampleOffset = int16_t(
            scanStart(s_.Store[slot], s_.PcbTempChannelCount, recordLength(), startTemp(), false)
                .offset);
    }
    placedReadouts(k);
}

void GraphUi::placedReadouts(int k) {
    auto& g = s_.Graph;
    // Readings cover the PCB temperature channels only, at most 8.
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    if (k >= 1 && k <= 6) {
        const int i = k - 1;
        lblTTime[size_t(i)]->setText(num::format(g.CursorTime[k], "####0.0"));
        // The next column's time held the tracking preview and is cleared; for k = 3, column 3 is
        // filled, column 4 cleared and the difference |t2 - t3| written.
        if (k < 6)
            lblTTime[size_t(k)]->clear();
        if (k >= 2)
            lblTDiff[size_t(k - 2)]->setText(
                num::format(std::fabs(g.CursorTime[k - 1] - g.CursorTime[k]), "####0.0"));
        else
            lblTDiff[0]->clear();
        for (int ch = 1; ch <= channels; ++ch) {
            const QString reading = readingAt(ch, g.CursorTime[k], true);
            lblTTemp[size_t(i)][size_t(ch - 1)]->setText(reading);
            // The slope uses this reading, the previous cursor's reading and the difference just
            // written.
            if (k >= 2)
                lblTSlope[size_t(k - 2)][size_t(ch - 1)]->setText(
                    slopeText(reading, lblTTemp[size_t(i - 1)][size_t(ch - 1)]->text(),
                              lblTDiff[size_t(k - 2)]->text()));
        }
        if (k < 6)
            for (int ch = 1; ch <= channels; ++ch)
                lblTTemp[size_t(k)][size_t(ch - 1)]->clear();
    } else if (k == 7) {
        ClearTimeAnalysis();
    }
    // Steps run 1..6, then 7, where the next click clears everything and the step wraps back to 1.
    g.CursorStep = int16_t(k + 1 == 8 ? 1 : k + 1);
}

void GraphUi::picGraphMouseMove(int, int, double x, double y) {
    auto& g = s_.Graph;
    if (s_.Live.LiveRunActive)
        return;
    setTrackPen();
    if (g.CursorStep != 0) {
        const double SH = picGraph->ScaleHeight();
        // The previous tracking line is erased by drawing it again before the new one is drawn.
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
    // No preview outside 0..record duration or while the seventh click is pending.
    if (!(g.MouseTime >= 0 && g.MouseTime <= duration && g.CursorStep != 7))
        return;
    // The offset is scanned at most once while StartOffsetComputed stays set.
    if (g.SyncStartTemp && !g.StartOffsetComputed) {
        const int slot = std::clamp<int>(s_.ActiveSlot + 1, 1, 9);
        g.StartSampleOffset = int16_t(
            scanStart(s_.Store[slot], s_.PcbTempChannelCount, recordLength(), startTemp(), false)
                .offset);
        g.StartOffsetComputed = true;
    }
    const int k = g.CursorStep;
    if (k < 1 || k > 6)
        return;
    // The preview time is the rounded readout text parsed back, so 12.34 s becomes 12.3 and
    // matches what the label shows.
    const QString timeText = num::format(g.MouseTime, "####0.0");
    g.CursorTime[k] = float(num::Val(timeText));
    lblTTime[size_t(k - 1)]->setText(timeText);
    if (k >= 2)
        lblTDiff[size_t(k - 2)]->setText(
            num::format(std::fabs(g.CursorTime[k - 1] - g.CursorTime[k]), "####0.0"));
    // Readings need a file in slot 1.
    if (s_.SlotFileName[1].isEmpty())
        return;
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    for (int ch = 1; ch <= channels; ++ch)
        lblTTemp[size_t(k - 1)][size_t(ch - 1)]->setText(readingAt(ch, g.CursorTime[k], false));
}

void GraphUi::FormMouseMove() {
    // Leaving the picture clears the mouse readout and the preview column of the current step, its
    // difference included.
    lblSec->clear();
    lblTemp->clear();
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
    // Entries outside 1..12 and a temperature of 0 are ignored; a temperature already drawn is not
    // drawn again, because a second exclusive-or pass would erase it.
    if (!OneBased<int16_t, 12>::valid(entry) || tempDeg == 0)
        return;
    for (int16_t t : g.ZoneLineTemp)
        if (t == tempDeg)
            return;
    graph::XorZoneLine(*picGraph, g, tempDeg);
    g.ZoneLineTemp[entry] = int16_t(tempDeg);
}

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
    // While a typed window is pending, zoom mode cannot be entered.
    if (g.ViewResetPending)
        return;
    g.ZoomInMode = zoomIn;
    g.ZoomOutMode = !zoomIn;
    setMousePointer(zoomIn ? 5 : 12);
    // Cursor mode ends; its lines go with it so the picture and the overlay list agree.
    removeTrackLine();
    removeCursorLines();
    g.CursorStep = 0;
}

void GraphUi::mnuViewZoom100() {
    auto& g = s_.Graph;
    g.ZoomInMode = g.ZoomOutMode = false;
    // Only the channel plan is reset here; the redraw itself is left to the requestRedraw hook.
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
        // On the first zoom the window top becomes the full scale.
        g.ViewTempMax = g.FullScaleTemp;
    }
    if (in) {
        if (zoomInRefused(double(g.ViewTempMax) - g.ViewTempMin))
            return;
        // The zoom level stays within 0..5: a sixth zoom-in or a zoom-out below 0 puts the level
        // back and changes nothing.
        if (++g.ZoomLevel == 6) {
            g.ZoomLevel = 5;
            return;
        }
    } else if (--g.ZoomLevel == -1) {
        g.ZoomLevel = 0;
        return;
    }
    // The wait pointer shows during the redraw; the zoom mode's pointer comes back afterwards.
    setMousePointer(11);
    const PlotGeometry pg = geom();
    g.MouseTime = float(pg.mouseTime(x, view()));
    g.MouseTemp = float(pg.mouseTemp(y, view()));
    showMouseReadout();
    const double recordEnd = float(s_.ProfileSampleCount * settingsInterval());
    // The new window is built around the clicked point, within the record's end in seconds.
    setView(zoomWindow(view(), g.MouseTime, g.MouseTemp, in, recordEnd));
    DrawGraphView();
    DrawProfileCurves();
    setMousePointer(g.ZoomInMode ? 5 : 12);
    // The guard keeps the range changes from being taken as scroll moves.
    g.ScrollGuard = true;
    HScroll1->setEnabled(true);
    VScroll1->setEnabled(true);
    applyScrollRanges();
    g.ScrollGuard = false;
}

// ---------------------------------------------------------------------------------------------
// Legend commands and the comparison window

void GraphUi::chkColorClick(int index) {
    auto& g = s_.Graph;
    // Ignored while check events are suppressed or for an index outside 0..9.
    if (g.SuppressCheckEvents || index < 0 || index > 9)
        return;
    const bool on = chkColor[size_t(index)]->isChecked();
    // The show flag is set for all seven colour rows at once, -1 for on and 0 for off.
    for (int row = 1; row <= 7; ++row)
        s_.Options.CurveShow(row, index + 1) = on ? -1 : 0;
    if (chkColorChanged)
        chkColorChanged(index, on);
}

void GraphUi::sscmdColorClick(int index) {
    if (index < 0 || index > 9)
        return;
    // The colour belongs to the active slot's colour row.
    const int row = colourRow(s_.ActiveSlot + 1);
    auto& entry = s_.Options.CurveColor(row, index + 1);
    // A cancelled chooser leaves the stored colour as it was.
    if (s_.Dialogs)
        if (const auto c = s_.Dialogs->chooseColor(colorFromRecord(entry), picGraph))
            entry = colorToRecord(*c);
    PictureBox* box = picLine[size_t(index)];
    box->DrawWidth = 1;
    box->DrawStyle = PictureBox::Solid;
    box->DrawMode = PictureBox::CopyPen;
    box->ForeColor = colorFromRecord(entry);
    const double h = box->ScaleHeight() / 2;
    // The new line is drawn over the box's existing background without a clear, so a greyed row
    // stays greyed.
    box->Line(0, h, box->ScaleWidth(), h);
}

void GraphUi::mnuGraphCompare() {
    // The dialog works on the same state and graph; it runs only when a dialog service is set.
    frmColor dialog(s_, *this, picGraph->window());
    if (s_.Dialogs)
        s_.Dialogs->execModal(dialog);
}
