// The graph's controls: the picture with its scroll bars, the legend of the ten curve lines,
// the window boxes and the time-analysis readouts; the legend boxes, the mouse pointer and the
// settings every other part of the graph reads (interval, record length, start temperature).

#include "graph/ui/graph_ui.h"

#include "graph/legend_format.h"
#include "graph/ui/graph_ui_parts.h"
#include "graph/zone_window.h"
#include "model/app_state.h"
#include "platform/numeric.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

using namespace graph;
using namespace graph::parts;

// A colour is kept in the record as an int32; both directions go through Rgb, so the record layout
// lives only in RgbFromRecord and RgbToRecord.
QColor colorFromRecord(int32_t v) {
    return toQColor(RgbFromRecord(v));
}

int32_t colorToRecord(const QColor& c) {
    return RgbToRecord(toRgb(c));
}

// ---------------------------------------------------------------------------------------------
// Controls

GraphUi::GraphUi(AppState& state, QWidget* parent) : QObject(parent), s_(state) {
    // Five areas are built on the parent (plot, legend, set names, window boxes, time analysis),
    // each with its own grid layout; they are only parented here and are added to no layout of the
    // parent. Object names let other code find widgets by name.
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
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);
    // The picture sits at cell (0,0) with the vertical bar to its right and the horizontal bar
    // below it; the corner cell stays empty.
    plotGrid->addWidget(picGraph, 0, 0);
    plotGrid->addWidget(VScroll1, 0, 1);
    plotGrid->addWidget(HScroll1, 1, 0);

    legendArea_ = new QWidget(parent);
    auto* legend = new QGridLayout(legendArea_);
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
        lblMaxTemp[i]->setObjectName(QStringLiteral("lblMaxTemp%1").arg(i));
        lblMaxSec[i] = new QLabel(legendArea_);
        lblMaxSec[i]->setObjectName(QStringLiteral("lblMaxSec%1").arg(i));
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
        // toggled fires on every change of state, including the setChecked in showLegendTick,
        // which raises SuppressCheckEvents around it. clicked fires only on a user click, so the
        // two signals reach separate handlers.
        connect(chkColor[i], &QCheckBox::toggled, this, [this, i] { chkColor_Click(i); });
        connect(chkColor[i], &QCheckBox::clicked, this, [this, i] { legendBoxClicked(i); });
        connect(sscmdColor[i], &QPushButton::clicked, this, [this, i] { sscmdColor_Click(i); });
    }

    // The sets drawn, under the legend: a file's name takes the width the legend leaves (no
    // name widens it and narrows the graph) and is shortened in its middle; the roles stay whole.
    setNameArea_ = new QWidget(parent);
    setNameArea_->setObjectName(QStringLiteral("setNameArea"));
    // It takes the room its column leaves and asks for none, so that a list shown or hidden
    // never changes the window's least size (nor, on a small screen, the window's size).
    setNameArea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // showDrawnSetNames later places each set's line sample, role and file name here as a triple
    // of cells.
    auto* sets = new QGridLayout(setNameArea_);
    sets->setRowStretch(3, 1); // the rows stand at the top
    sets->setContentsMargins(0, 2, 0, 0);
    sets->setHorizontalSpacing(4);
    sets->setVerticalSpacing(2);
    for (size_t i = 0; i < picSetLine.size(); ++i) {
        picSetLine[i] = new PictureBox(setNameArea_);
        picSetLine[i]->setObjectName(QStringLiteral("picSetLine%1").arg(i));
        picSetLine[i]->setFixedSize(16, 10);
        lblSetRole[i] = new QLabel(setNameArea_);
        lblSetRole[i]->setObjectName(QStringLiteral("lblSetRole%1").arg(i));
        lblSetFile[i] = new ElidedLabel(setNameArea_);
        lblSetFile[i]->setObjectName(QStringLiteral("lblSetFile%1").arg(i));
        // Ignored horizontally, so a long path never asks for width and the ElidedLabel gets only
        // what the grid gives it.
        lblSetFile[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // All three start hidden until showDrawnSetNames picks sets to show.
        for (QWidget* w :
             std::initializer_list<QWidget*>{picSetLine[i], lblSetRole[i], lblSetFile[i]})
            w->hide();
    }

    windowBoxArea_ = new QWidget(parent);
    auto* boxes = new QGridLayout(windowBoxArea_);
    txtSecStart = new QLineEdit(windowBoxArea_);
    txtSecEnd = new QLineEdit(windowBoxArea_);
    txtTempStart = new QLineEdit(windowBoxArea_);
    txtTempEnd = new QLineEdit(windowBoxArea_);
    sscmdReDisplay = new QPushButton(QStringLiteral("Window Disp "), windowBoxArea_);
    for (auto [box, name] : {std::pair{txtSecStart, "txtSecStart"},
                             {txtSecEnd, "txtSecEnd"},
                             {txtTempStart, "txtTempStart"},
                             {txtTempEnd, "txtTempEnd"}})
        box->setObjectName(QString::fromLatin1(name));
    sscmdReDisplay->setObjectName(QStringLiteral("sscmdReDisplay"));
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
    connect(sscmdReDisplay, &QPushButton::clicked, this, &GraphUi::sscmdReDisplay_Click);
    // Enter in a box of the window takes the window typed, as "Window Disp " does.
    for (QLineEdit* box : {txtSecStart, txtSecEnd, txtTempStart, txtTempEnd})
        connect(box, &QLineEdit::returnPressed, this, &GraphUi::sscmdReDisplay_Click);

    timeAnalysisArea_ = new QWidget(parent);
    auto* ta = new QGridLayout(timeAnalysisArea_);
    ta->setSpacing(2);
    // Column 0 holds the row titles, the odd columns 1 to 11 the six times t1..t6 and the even
    // columns 2 to 10 the differences of neighbours. Row 0 holds the headings, row 1 the times and
    // rows 2 to 9 the channels S1..S8.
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
    // The difference t1-t2 lands in column 2, between t1 in column 1 and t2 in column 3.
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

    connect(picGraph, &PictureBox::MouseDown, this, &GraphUi::picGraph_MouseDown);
    connect(picGraph, &PictureBox::MouseMove, this, &GraphUi::picGraph_MouseMove);
    // Leaving the picture is handled by Form_MouseMove, not by a picture handler; a resize
    // repaints at the new size.
    connect(picGraph, &PictureBox::MouseLeave, this, &GraphUi::Form_MouseMove);
    connect(picGraph, &PictureBox::Resized, this, &GraphUi::RepaintAtCurrentSize);
    connect(HScroll1, &QScrollBar::valueChanged, this, &GraphUi::HScroll1_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &GraphUi::VScroll1_Change);

    // These are the hooks used when the host sets none: no Simulation view, no PCB box checked,
    // and a delta index of 30, which cancels out in zoneTable.
    simulationViewSelected = [] { return false; };
    cvDeltaIndex = [] { return 30; };
    anyPcbBoxChecked = [] { return false; };
    // The start temperature comes from the window's txtStartTemp box when one is found by name.
    // Otherwise the stored tenths are formatted, so 1505 gives 150.5. sscmdStore_Click in the
    // comparison window reads the same hook.
    startTempText = [this]() -> QString {
        if (QWidget* w = plotArea_->window())
            if (auto* t = w->findChild<QLineEdit*>(QStringLiteral("txtStartTemp")))
                return t->text();
        return num::format(s_.Options.StartTempX10 / 10.0, "##0.#");
    };
    // The lookup is by object name and may give null; setLabel and ShowReadout both skip a null
    // label.
    shellLabel = [this](const QString& name) { return findShellLabel(name); };
}

// The widgets belong to the parent widget's tree, so this destructor leaves them to it.
GraphUi::~GraphUi() = default;

// findChild searches all descendants of the top-level window, so a label of that name anywhere in
// the window is found.
QLabel* GraphUi::findShellLabel(const QString& name) const {
    if (QWidget* w = plotArea_->window())
        return w->findChild<QLabel*>(name);
    return nullptr;
}

// The application's button colour serves as the greyed background, and legendGreyed compares
// against the same colour.
QColor GraphUi::buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

namespace {
// A sample of a curve's line: a box cleared to `back` with the line across its middle.
void paintLineSample(PictureBox& box, const QColor& line, const QColor& back, int width) {
    // BackColor is set before Cls so that the box clears to it; legendGreyed later reads this
    // BackColor.
    box.BackColor = back;
    box.Cls();
    box.DrawWidth = width;
    box.DrawStyle = PictureBox::Solid;
    box.DrawMode = PictureBox::CopyPen;
    box.ForeColor = line;
    const double h = box.ScaleHeight() / 2;
    box.Line(0, h, box.ScaleWidth(), h, line);
}
} // namespace

void GraphUi::setLegendLine(int k, const QColor& lineColor, bool greyed) {
    // A k outside 0..9 is ignored, so picLine is never indexed past its ten boxes.
    if (k < 0 || k > 9)
        return;
    paintLineSample(*picLine[size_t(k)], lineColor, greyed ? buttonFace() : White, 1);
}

void GraphUi::showLegendTick(int k, bool on) {
    if (k < 0 || k > 9)
        return;
    auto& g = s_.Graph;
    // The previous flag is restored, not cleared, so a call made while events are already
    // suppressed leaves them suppressed.
    const bool keep = g.SuppressCheckEvents;
    g.SuppressCheckEvents = true;
    chkColor[size_t(k)]->setChecked(on);
    g.SuppressCheckEvents = keep;
    // The hook is told even when the box already held that state and setChecked emitted no
    // toggled.
    if (chkColorChanged)
        chkColorChanged(k, on);
}

void GraphUi::showDrawnSetNames() {
    const DrawnPicture& pic = s_.Graph.Drawn;
    // The sets with a curve on the picture, each once, in the order drawn, with the colour of
    // its first curve.
    std::vector<std::pair<int, QColor>> drawn;
    // Each set takes its colour from the first curve of its slot. A set without a curve is left
    // out, so sets 1 and 3 with curves only for slot 3 give one entry.
    for (const DrawnSet& set : pic.sets)
        for (const DrawnCurve& c : pic.curves)
            if (c.slot == set.slot) {
                drawn.emplace_back(set.slot, colorFromRecord(s_.Options.CurveColor(c.row, c.line)));
                break;
            }
    // Slot 1 alone is named by the file caption under the graph.
    const bool listed =
        std::any_of(drawn.begin(), drawn.end(), [](const auto& d) { return d.first != SlotMain; });
    const size_t count = listed ? std::min(drawn.size(), picSetLine.size()) : 0;
    const bool simulation = this->simulation();
    QStringList shown;
    for (size_t i = 0; i < count; ++i)
        shown << QString::number(drawn[i].first) << drawn[i].second.name()
              << graph::SetRoleName(drawn[i].first, simulation) << s_.SlotFileName[drawn[i].first];
    // The key holds each listed set's slot, colour, role and file. An unchanged picture skips the
    // relayout, while a new colour or name alone redoes it.
    if (shown == shownSetNames_)
        return;
    shownSetNames_ = shown;
    // One set to a row, up to three rows: the room under the legend on a small screen.
    const int perRow = std::max<int>(1, int(count + 2) / 3);
    auto* grid = static_cast<QGridLayout*>(setNameArea_->layout());
    for (size_t i = 0; i < picSetLine.size(); ++i) {
        const bool shown = i < count;
        for (QWidget* w :
             std::initializer_list<QWidget*>{picSetLine[i], lblSetRole[i], lblSetFile[i]}) {
            // Every widget is taken out of the grid first and only the shown ones are put back, so
            // no old cell stays occupied.
            grid->removeWidget(w);
            w->setVisible(shown);
        }
        if (!shown) {
            lblSetRole[i]->clear();
            lblSetFile[i]->clear();
            lblSetFile[i]->setToolTip(QString());
            continue;
        }
        const int slot = drawn[i].first;
        // Each set takes three columns. With perRow 2, set index 3 lands at row 1, columns 3 to 5.
        const int row = int(i) / perRow, column = 3 * (int(i) % perRow);
        grid->addWidget(picSetLine[i], row, column);
        grid->addWidget(lblSetRole[i], row, column + 1);
        grid->addWidget(lblSetFile[i], row, column + 2);
        lblSetRole[i]->setText(graph::SetRoleName(slot, simulation));
        lblSetFile[i]->setText(graph::SetFileName(s_.SlotFileName[slot]));
        // The tooltip carries the full path with native separators, while the label shows the file
        // name alone.
        lblSetFile[i]->setToolTip(QDir::toNativeSeparators(s_.SlotFileName[slot].trimmed()));
        paintLineSample(*picSetLine[i], drawn[i].second, White, 2);
    }
    // Columns 2, 5 and 8 hold the file names; each stretches only when perRow uses its triple, and
    // every other column stays at its natural width.
    for (int c = 0; c < 9; ++c)
        grid->setColumnStretch(c, c % 3 == 2 && c / 3 < perRow ? 1 : 0);
}

// A box on the button-face background marks a line without data, however it was greyed.
bool GraphUi::legendGreyed(int k) const {
    // A k outside 0..9 reads as not greyed.
    return k >= 0 && k <= 9 && picLine[size_t(k)]->BackColor == buttonFace();
}

// MousePointer keeps the raw code. Only codes 5, 11, 12 and 14 get a shape of their own, and every
// other code shows the arrow; the signal carries the same code after the cursor is set.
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

void ShowReadout(QLabel* l, const graph::Readout& r) {
    // A null label is skipped, so a read-out whose label the window lacks is simply not shown.
    if (!l)
        return;
    l->setText(r.text);
    // Both colours are always set from the Readout, so a blank one returns the label to black on
    // white.
    ui::setTextColor(l, toQColor(r.fore));
    ui::setBackColor(l, toQColor(r.back));
}

void GraphUi::setLabel(QLabel* l, const QString& text) {
    if (l)
        l->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

PlotGeometry GraphUi::geom() const {
    // Read afresh on each call, so the geometry follows the picture's current scale size.
    return {picGraph->ScaleWidth(), picGraph->ScaleHeight()};
}

ViewWindow GraphUi::view() const {
    const auto& g = s_.Graph;
    // view and setView copy the four bounds to and from the shared graph state without checking
    // their order or range.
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
    // An interval of 0 or less falls back to code 0's interval, and to 0.1 when that is not
    // positive either.
    return d > 0 ? d : (s.sampleInterval(0) > 0 ? s.sampleInterval(0) : 0.1);
}

double GraphUi::settingsInterval() const {
    return intervalOf(s_, s_.Options.SampleTimeIdx);
}

double GraphUi::setInterval(int slot) const {
    // Slots outside 1..9 are clamped, and the code is read from channel 1's header of that set.
    return intervalOf(s_, s_.Store.at(std::clamp(slot, 1, 9), 1).SampleTimeIdx);
}

int GraphUi::recordLength() const {
    const int n = s_.sampleCount(s_.Options.SampleCountIdx);
    // A count code without a positive count gives 8000 samples.
    return n > 0 ? n : 8000;
}

double GraphUi::startTemp() const {
    // The box text is parsed as typed, with no range check here; a cleared hook parses an empty
    // text.
    return num::Val(startTempText ? startTempText() : QString());
}

bool GraphUi::simulation() const {
    // A cleared hook counts as no Simulation view.
    return simulationViewSelected && simulationViewSelected();
}

ZoneTable GraphUi::zoneTable() const {
    const auto& o = s_.Options;
    // In the Simulation view the line speed is shifted by 30 minus the delta index: index 30 keeps
    // LineSpeed, and index 28 adds 2. A cleared hook counts as 30.
    return zoneTableOf(o, simulation() ? o.LineSpeed + 30 - (cvDeltaIndex ? cvDeltaIndex() : 30)
                                       : o.LineSpeed);
}
