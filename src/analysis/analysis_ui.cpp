/*
 * Builds and drives the analysis panels: a PWI grid with zone set-points and reference options, a
 * temperature-zone table with limit boxes, and a small separate verdict area. The figures come
 * from the selected specification and the settings, from ComputePwiGrid and AnalyzeTempZones, or
 * from five stored PWI result records, which are saved by reading the shown labels back.
 * s_.Analysis holds the shown maximum cell and the flag that silences a reference option's click.
 * The maximum cell is unmarked before each change to the grid and marked again after it. Optional
 * callbacks, each tested before it is called, report what the rest of the window shows.
 */
#include "analysis/analysis_ui.h"

#include "analysis/frmSpec.h"
#include "analysis/frmZoneDisplayX.h"
#include "analysis/pwi_analysis.h"
#include "analysis/zone_lines.h"
#include "graph/graph_ui.h"
#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/palette.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Colour goes through the WindowText role, and textColor reads that same role back, which
// StorePwiResults relies on to save a cell's colour.
void setTextColor(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
QColor textColor(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
// Without autoFillBackground a label paints no background, so setting the Window role alone would
// not show.
void setBackColor(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

const QColor kHeading(255, 224, 192); // light orange
const QColor kSpread(128, 255, 128);  // light green

// Names of the grid's label arrays by item.
const char* const kItemNames[8] = {"T1Sec", "T2Sec", "T3Sec",   "T4Sec",
                                   "T5Sec", "PeakT", "MaxRise", "MaxFall"};

// Object names matter here: the sizing pass at the end of buildPwiArea picks cells by their "lbl"
// prefix and "Pdev" suffix.
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& name = QString()) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Right-aligned figures on white. The minimum width is replaced by a fixed width inside the PWI
// area, but it stays in the zone area.
QLabel* makeCell(QWidget* parent, const QString& name) {
    auto* l = makeLabel(parent, QString(), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(30);
    setBackColor(l, QColor(255, 255, 255));
    return l;
}

// Item and channel are one-based, 1..8 each. Outside that range the label getters return null, so
// a stored item or channel of 0 makes marking and unmarking do nothing.
bool inTable(int item, int channel) {
    return item >= 1 && item <= 8 && channel >= 1 && channel <= 8;
}

} // namespace

// Both areas are built here, so every label pointer is set before any fill method runs. A legend
// counts as greyed when its line swatch's back colour equals the application's button colour;
// channels past 10, or without a swatch, count as not greyed.
AnalysisUi::AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent)
    : QObject(parent), s_(state), graph_(graph) {
    buildPwiArea();
    buildTempZoneArea();
    legendGreyed = [this](int ch) {
        if (ch < 1 || ch > 10 || !graph_.picLine[size_t(ch - 1)])
            return false;
        return graph_.picLine[size_t(ch - 1)]->BackColor ==
               QApplication::palette().color(QPalette::Button);
    };
}

frmSpec* AnalysisUi::specEditor() const {
    return editor_.data();
}

AnalysisUi::~AnalysisUi() = default;

// Two stacked grids: the item grid and, below it, the zone set-point grid with the reference
// options. Each item takes two adjacent columns, value then PWI, starting at itemColumn, and
// column 0 holds the row captions.
void AnalysisUi::buildPwiArea() {
    pwiArea_ = new QWidget(qobject_cast<QWidget*>(parent()));
    pwiArea_->setObjectName(QStringLiteral("pwiArea"));
    auto* outer = new QVBoxLayout(pwiArea_);
    outer->setSpacing(1);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    outer->addLayout(grid);

    // Column of each item: a value and a PWI column. Items 1, 3 and 5 lie beyond the panel's
    // visible columns; they are kept with the others.
    static const int itemColumn[8] = {11, 1, 13, 3, 15, 9, 5, 7};
    int row = 0;
    grid->addWidget(makeLabel(pwiArea_, QStringLiteral("d")), row, 0);
    for (int item = 1; item <= 8; ++item) {
        auto* l = makeCell(pwiArea_,
                           QStringLiteral("lbl%1Pdev").arg(QLatin1String(kItemNames[item - 1])));
        setBackColor(l, kSpread);
        spread_[size_t(item - 1)] = l;
        // A spread cell spans both of its item's columns.
        grid->addWidget(l, row, itemColumn[item - 1], 1, 2);
    }
    ++row;
    static const char* heads[8] = {"T1-s",
                                   "Preheat",
                                   "T3-s",
                                   "Caldro Time",
                                   "T5-s",
                                   "Peak Temp",
                                   "Max Rising Slope",
                                   "Max Falling Slope"};
    static const char* units[8] = {"sec     %", "sec     %",    "sec     %",  "sec     %",
                                   "sec     %", "   'C      %", "'C/sec   %", "'C/sec   %"};
    // Widgets of items 1, 3 and 5, hidden below: they hold their figures but take no room.
    std::vector<QWidget*> beyond;
    std::vector<QLabel*> headings;
    auto isBeyond = [](int item) { return item == 1 || item == 3 || item == 5; };
    for (int item = 1; item <= 8; ++item) {
        auto* h = makeLabel(pwiArea_, QString::fromLatin1(heads[item - 1]));
        setBackColor(h, kHeading);
        h->setWordWrap(true);
        headings.push_back(h);
        auto* u = makeLabel(pwiArea_, QString::fromLatin1(units[item - 1]));
        grid->addWidget(h, row, itemColumn[item - 1], 1, 2);
        grid->addWidget(u, row + 1, itemColumn[item - 1], 1, 2);
        // The heading, units and spread cell of a hidden item go into the list together, so the
        // whole column pair disappears.
        if (isBeyond(item))
            beyond.insert(beyond.end(), {h, u, spread_[size_t(item - 1)]});
    }
    row += 2;
    // Temperature limits of the windows over the columns (T2, T4, peak visible).
    for (int k = 0; k < 6; ++k) {
        // Six pairs: k 0..4 for windows 1..5 and k 5 for the peak, each placed in its item's value
        // and PWI columns (k 5 in columns 9 and 10).
        txtTempAP[k] = new QLineEdit(pwiArea_);
        txtTempAP[k]->setObjectName(QStringLiteral("txtTempAP%1").arg(k));
        txtTempBP[k] = new QLineEdit(pwiArea_);
        txtTempBP[k]->setObjectName(QStringLiteral("txtTempBP%1").arg(k));
        const int col = itemColumn[k];
        grid->addWidget(txtTempAP[k], row, col);
        grid->addWidget(txtTempBP[k], row, col + 1);
        if (isBeyond(k + 1))
            beyond.insert(beyond.end(), {txtTempAP[k], txtTempBP[k]});
    }
    ++row;
    // Channel rows S1..S8. A cell's name carries the zero-based channel, so channel 1's peak cells
    // are lblPeakTP0 and lblPeakTPWI0, while the arrays are indexed [item - 1][channel - 1].
    for (int ch = 1; ch <= 8; ++ch, ++row) {
        grid->addWidget(makeLabel(pwiArea_, QStringLiteral("S%1").arg(ch)), row, 0);
        for (int item = 1; item <= 8; ++item) {
            const QString base = QLatin1String(kItemNames[item - 1]);
            QLabel* v = makeCell(pwiArea_, QStringLiteral("lbl%1P%2").arg(base).arg(ch - 1));
            QLabel* p = makeCell(pwiArea_, QStringLiteral("lbl%1PWI%2").arg(base).arg(ch - 1));
            value_[size_t(item - 1)][size_t(ch - 1)] = v;
            pwi_[size_t(item - 1)][size_t(ch - 1)] = p;
            grid->addWidget(v, row, itemColumn[item - 1]);
            grid->addWidget(p, row, itemColumn[item - 1] + 1);
            if (isBeyond(item))
                beyond.insert(beyond.end(), {v, p});
        }
    }
    // Limits line: time limits of the windows, slope and peak limits.
    grid->addWidget(makeLabel(pwiArea_, QStringLiteral("r")), row, 0);
    // Only the five windows have time limits; items 6 to 8 get the peak and slope limits placed
    // below.
    for (int k = 0; k < 5; ++k) {
        lblTimeLengthA[k] = makeCell(pwiArea_, QStringLiteral("lblTimeLengthA%1").arg(k));
        lblTimeLengthB[k] = makeCell(pwiArea_, QStringLiteral("lblTimeLengthB%1").arg(k));
        grid->addWidget(lblTimeLengthA[k], row, itemColumn[k]);
        grid->addWidget(lblTimeLengthB[k], row, itemColumn[k] + 1);
        if (isBeyond(k + 1))
            beyond.insert(beyond.end(), {lblTimeLengthA[k], lblTimeLengthB[k]});
    }
    lblMaxRiseLow = makeCell(pwiArea_, QStringLiteral("lblMaxRiseLow"));
    lblMaxRiseHigh = makeCell(pwiArea_, QStringLiteral("lblMaxRiseHigh"));
    lblMaxFallLow = makeCell(pwiArea_, QStringLiteral("lblMaxFallLow"));
    lblMaxFallHigh = makeCell(pwiArea_, QStringLiteral("lblMaxFallHigh"));
    lblPeakTLow = makeCell(pwiArea_, QStringLiteral("lblPeakTLow"));
    lblPeakTHigh = makeCell(pwiArea_, QStringLiteral("lblPeakTHigh"));
    // The rise limits sit under item 7's columns, the fall limits under item 8's and the peak
    // limits under item 6's.
    grid->addWidget(lblMaxRiseLow, row, itemColumn[6]);
    grid->addWidget(lblMaxRiseHigh, row, itemColumn[6] + 1);
    grid->addWidget(lblMaxFallLow, row, itemColumn[7]);
    grid->addWidget(lblMaxFallHigh, row, itemColumn[7] + 1);
    grid->addWidget(lblPeakTLow, row, itemColumn[5]);
    grid->addWidget(lblPeakTHigh, row, itemColumn[5] + 1);
    ++row;
    // Zone set-points, in a grid of their own: sixteen narrow zone columns need not share the
    // widths of the five item columns.
    auto* zones = new QGridLayout;
    zones->setSpacing(1);
    outer->addLayout(zones);
    // Keeps the item grid's next free row, because row is reused for the zone grid and restored
    // for the verdict line.
    const int itemRows = row;
    row = 0;
    zones->addWidget(makeLabel(pwiArea_, QStringLiteral("TOP")), row + 1, 0);
    zones->addWidget(makeLabel(pwiArea_, QStringLiteral("BOT")), row + 2, 0);
    // Zone z + 1 sits in column 1 + z, with its title on row 0, its top box on row 1 and its
    // bottom box on row 2.
    for (int z = 0; z < 16; ++z) {
        auto* title = makeLabel(pwiArea_, QStringLiteral("Z%1").arg(z + 1));
        title->setAlignment(Qt::AlignCenter);
        zones->addWidget(title, row, 1 + z);
        txtTopSZ[z] = new QLineEdit(pwiArea_);
        txtTopSZ[z]->setObjectName(QStringLiteral("txtTopSZ%1").arg(z));
        txtBotSZ[z] = new QLineEdit(pwiArea_);
        txtBotSZ[z]->setObjectName(QStringLiteral("txtBotSZ%1").arg(z));
        zones->addWidget(txtTopSZ[z], row + 1, 1 + z);
        zones->addWidget(txtBotSZ[z], row + 2, 1 + z);
    }
    // An option's index is the index of the stored record it shows, since OptPWIRefClick passes it
    // straight to ShowPwiResults. Index 2 has no text and is hidden.
    static const char* refNames[] = {"Ref PCB", "Cur PCB", "", "OrigPCB", "SimPCB"};
    for (int i = 0; i < 5; ++i) {
        OptPWIRef[i] = new QRadioButton(QString::fromLatin1(refNames[i]), pwiArea_);
        OptPWIRef[i]->setObjectName(QStringLiteral("OptPWIRef%1").arg(i));
        // Beside the TOP and BOT lines; "OrigPCB" and "SimPCB" share the places of "Ref PCB"
        // and "Cur PCB", since a view shows one pair or the other.
        zones->addWidget(OptPWIRef[i], row + (i == 1 || i == 4 ? 2 : 1), 17);
        // toggled also fires for the option turned off, and that call is ignored.
        connect(OptPWIRef[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptPWIRefClick(i);
        });
    }
    OptPWIRef[2]->hide();
    row = itemRows;
    // Verdict line, beyond the panel's visible height.
    auto* maxCaption = makeLabel(pwiArea_, QStringLiteral("Max PWI"));
    grid->addWidget(maxCaption, row, 0, 1, 2);
    lblMaxPWI = makeCell(pwiArea_, QStringLiteral("lblMaxPWI"));
    grid->addWidget(lblMaxPWI, row, 2);
    auto* percent = makeLabel(pwiArea_, QStringLiteral("%"));
    grid->addWidget(percent, row, 3);
    lblOKNG = makeCell(pwiArea_, QStringLiteral("lblOKNG"));
    grid->addWidget(lblOKNG, row, 4);
    // The verdict shown to the user is the one in the separate verdict area built below.
    beyond.insert(beyond.end(), {maxCaption, lblMaxPWI, percent, lblOKNG});

    for (QWidget* w : beyond)
        w->hide();
    // Children inherit this font at 85% size, and every size below is measured with it.
    QFont small = pwiArea_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pwiArea_->setFont(small);
    const QFontMetrics fm(small);
    // Every heading takes two lines, a long one broken at its last word, so that none runs into
    // the units below it.
    for (QLabel* h : headings) {
        QString text = h->text();
        const qsizetype cut = text.lastIndexOf(u' ');
        // Only a heading wider than two "-00.00" figures is broken at its last space, so "Max
        // Rising Slope" would read "Max Rising" over "Slope". A heading with no space keeps one
        // line but still gets the two-line height.
        if (cut > 0 &&
            fm.horizontalAdvance(text) > 2 * fm.horizontalAdvance(QStringLiteral("-00.00")))
            text[cut] = u'\n';
        h->setText(text);
        h->setWordWrap(false);
        h->setFixedHeight(2 * fm.lineSpacing() + 2);
    }
    // A cell holds the widest figure it shows ("-12.34", "1200") and never grows past it: a
    // long value is cut inside its own cell rather than pushing into the next one.
    const int cellWidth = fm.horizontalAdvance(QStringLiteral("-000.0")) + 4;
    // Spread cells (names ending in "Pdev") are left out, since they span two columns.
    for (QLabel* l : pwiArea_->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("lbl")) &&
            !l->objectName().endsWith(QLatin1String("Pdev")))
            l->setFixedWidth(cellWidth);
    // Boxes one text line high: the table keeps its rows readable in the panel's height.
    for (QLabel* l : pwiArea_->findChildren<QLabel*>())
        if (std::find(headings.begin(), headings.end(), l) == headings.end())
            l->setFixedHeight(fm.height());
    // Zone boxes (names holding "SZ") fit three digits, since set-points are shown whole; every
    // other box takes a cell's width.
    const int zoneBoxWidth = fm.horizontalAdvance(QStringLiteral("000")) + 6;
    for (QLineEdit* e : pwiArea_->findChildren<QLineEdit*>()) {
        e->setFixedHeight(fm.height() + 4);
        e->setFixedWidth(e->objectName().contains(QLatin1String("SZ")) ? zoneBoxWidth : cellWidth);
    }

    // Shares the parent widget of the other two areas. ShowPwiResults writes this verdict always,
    // AnalyzeProfilePwi only while Tavo PWI is ticked.
    tavoVerdictArea_ = new QWidget(qobject_cast<QWidget*>(parent()));
    auto* tv = new QGridLayout(tavoVerdictArea_);
    tv->setContentsMargins(0, 0, 0, 0);
    lblTavoMaxPWI = makeCell(tavoVerdictArea_, QStringLiteral("lblTavoMaxPWI"));
    lblTavoPWIOKNG = makeCell(tavoVerdictArea_, QStringLiteral("lblTavoPWIOKNG"));
    tv->addWidget(lblTavoMaxPWI, 0, 0);
    tv->addWidget(lblTavoPWIOKNG, 0, 1);
}

// Row 0 holds the window names, row 1 the limit boxes, row 2 the units, rows 3..10 channels
// S1..S8, and row 11 the hidden Run button. Window k takes columns 1 + 2k (time) and 2 + 2k
// (slope), columns 11 and 12 hold rise and fall, and columns 13..14 the peak.
void AnalysisUi::buildTempZoneArea() {
    tempZoneArea_ = new QWidget(qobject_cast<QWidget*>(parent()));
    tempZoneArea_->setObjectName(QStringLiteral("tempZoneArea"));
    auto* grid = new QGridLayout(tempZoneArea_);
    grid->setSpacing(1);
    // Columns apart, so that one window's "'C/sec" never runs into the next one's "sec".
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(2, 2, 2, 2);
    static const char* names[5] = {"Temp Rising", "Preheat 1", "Preheat 2", "Caldro", "Cooling"};
    // Windows 1..5 take two columns each (time, slope); then rise, fall and peak.
    for (int k = 0; k < 5; ++k) {
        const int col = 1 + 2 * k;
        grid->addWidget(makeLabel(tempZoneArea_, QString::fromLatin1(names[k]),
                                  QStringLiteral("lblTempZoneName%1").arg(k)),
                        0, col, 1, 2);
        // This grid placement is only temporary: the loop below moves every box pair into a row
        // widget of its own.
        txtTempA[k] = new QLineEdit(tempZoneArea_);
        txtTempB[k] = new QLineEdit(tempZoneArea_);
        grid->addWidget(txtTempA[k], 1, col);
        grid->addWidget(txtTempB[k], 1, col + 1);
        grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("sec"),
                                  QStringLiteral("lblTempZoneTime%1").arg(k)),
                        2, col);
        grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("'C/sec"),
                                  QStringLiteral("lblTempZoneSlope%1").arg(k)),
                        2, col + 1);
    }
    grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("Max Rising Slope"),
                              QStringLiteral("lblMaxRiseSlope0")),
                    0, 11);
    grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("Max Falling Slope "),
                              QStringLiteral("lblMaxFallSlope0")),
                    0, 12);
    grid->addWidget(
        makeLabel(tempZoneArea_, QStringLiteral("Peak Temp"), QStringLiteral("lblPeakTemp0")), 0,
        13, 1, 2);
    // Index 5 holds the peak's limits, over columns 13 and 14.
    txtTempA[5] = new QLineEdit(tempZoneArea_);
    txtTempB[5] = new QLineEdit(tempZoneArea_);
    grid->addWidget(txtTempA[5], 1, 13);
    grid->addWidget(txtTempB[5], 1, 14);
    // Units under the rise, fall and peak columns.
    grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("'C/sec")), 2, 11);
    grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("'C/sec")), 2, 12);
    grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("'C")), 2, 13);
    // Each row of limit boxes reads "A ~ B 'C".
    for (int i = 0; i < 6; ++i) {
        txtTempA[i]->setObjectName(QStringLiteral("txtTempA%1").arg(i));
        txtTempB[i]->setObjectName(QStringLiteral("txtTempB%1").arg(i));
        const int col = i < 5 ? 1 + 2 * i : 13;
        // The boxes come out of the grid first, so that the row widget's layout holds them instead
        // of the grid. The row widget then spans the same two columns.
        grid->removeWidget(txtTempA[i]);
        grid->removeWidget(txtTempB[i]);
        auto* boxes = new QWidget(tempZoneArea_);
        auto* line = new QHBoxLayout(boxes);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(1);
        line->addWidget(txtTempA[i]);
        line->addWidget(
            makeLabel(boxes, QStringLiteral("~"), QStringLiteral("lblRangeSymbol%1").arg(i)));
        line->addWidget(txtTempB[i]);
        line->addWidget(
            makeLabel(boxes, QStringLiteral("'C"), QStringLiteral("lblTempUnit%1").arg(i)));
        grid->addWidget(boxes, 1, col, 1, 2);
    }
    // Units stand over the right-aligned figures they qualify.
    for (int c = 0; c < grid->columnCount(); ++c)
        if (QLayoutItem* it = grid->itemAtPosition(2, c))
            if (auto* unit = qobject_cast<QLabel*>(it->widget()))
                unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caldro window has only a lower limit.
    txtTempB[3]->hide();
    for (int c = 0; c < 8; ++c) {
        const int row = 3 + c;
        grid->addWidget(makeLabel(tempZoneArea_, QStringLiteral("S%1").arg(c + 1)), row, 0);
        for (int k = 0; k < 5; ++k) {
            lblTSec[k][c] =
                makeCell(tempZoneArea_, QStringLiteral("lblT%1Sec%2").arg(k + 1).arg(c));
            lblTSlope[k][c] =
                makeCell(tempZoneArea_, QStringLiteral("lblT%1Slope%2").arg(k + 1).arg(c));
            grid->addWidget(lblTSec[k][c], row, 1 + 2 * k);
            grid->addWidget(lblTSlope[k][c], row, 2 + 2 * k);
        }
        lblMaxRise[c] = makeCell(tempZoneArea_, QStringLiteral("lblMaxRise%1").arg(c));
        lblMaxFall[c] = makeCell(tempZoneArea_, QStringLiteral("lblMaxFall%1").arg(c));
        lblPeakT[c] = makeCell(tempZoneArea_, QStringLiteral("lblPeakT%1").arg(c));
        grid->addWidget(lblMaxRise[c], row, 11);
        grid->addWidget(lblMaxFall[c], row, 12);
        grid->addWidget(lblPeakT[c], row, 13, 1, 2);
    }
    // Hidden. A click runs the zone analysis as RunButton with no channel greyed and does not
    // refill the limit boxes.
    SSCommand7 = new QPushButton(QStringLiteral("Run"), tempZoneArea_);
    SSCommand7->setObjectName(QStringLiteral("SSCommand7"));
    SSCommand7->setVisible(false);
    grid->addWidget(SSCommand7, 11, 13, 1, 2);
    connect(SSCommand7, &QPushButton::clicked, this, &AnalysisUi::SSCommand7Click);
}

QLabel* AnalysisUi::valueLabel(int item, int channel) const {
    return inTable(item, channel) ? value_[size_t(item - 1)][size_t(channel - 1)] : nullptr;
}
QLabel* AnalysisUi::pwiLabel(int item, int channel) const {
    return inTable(item, channel) ? pwi_[size_t(item - 1)][size_t(channel - 1)] : nullptr;
}
QLabel* AnalysisUi::spreadLabel(int item) const {
    return item >= 1 && item <= 8 ? spread_[size_t(item - 1)] : nullptr;
}

// ---- Specification displays ------------------------------------------------------------

void AnalysisUi::FillPwiSpecTable() {
    // With no selected specification the table keeps its text. The record's ranges are one-based:
    // 1..5 are the windows and 6 is the peak.
    const SpecRecord* p = SelectedSpec(s_);
    if (!p)
        return;
    for (int k = 0; k < 6; ++k) {
        txtTempAP[k]->setText(num::whole(p->TempRangeLow[k + 1]));
        txtTempBP[k]->setText(num::whole(p->TempRangeHigh[k + 1]));
    }
    for (int k = 0; k < 5; ++k) {
        lblTimeLengthA[k]->setText(num::whole(p->TimeLengthLow[k + 1]));
        lblTimeLengthB[k]->setText(num::whole(p->TimeLengthHigh[k + 1]));
    }
    // Rising limits are shown to a tenth behind a literal plus, falling ones without it, and peak
    // limits whole.
    lblMaxRiseLow->setText(num::format(p->MaxRisingLow, QStringLiteral("+#0.0")));
    lblMaxRiseHigh->setText(num::format(p->MaxRisingHigh, QStringLiteral("+#0.0")));
    lblMaxFallLow->setText(num::format(p->MaxFallingLow, QStringLiteral("#0.0")));
    lblMaxFallHigh->setText(num::format(p->MaxFallingHigh, QStringLiteral("#0.0")));
    lblPeakTLow->setText(num::format(p->TempRangeLow[6], QStringLiteral("#0")));
    lblPeakTHigh->setText(num::format(p->TempRangeHigh[6], QStringLiteral("#0")));
}

// The zone area's six pairs take the same ranges as the PWI grid's temperature boxes.
void AnalysisUi::FillTempZoneRangeBoxes() {
    const SpecRecord* p = SelectedSpec(s_);
    if (!p)
        return;
    for (int k = 0; k < 6; ++k) {
        txtTempA[k]->setText(num::whole(p->TempRangeLow[k + 1]));
        txtTempB[k]->setText(num::whole(p->TempRangeHigh[k + 1]));
    }
}

// Erases the graph's zone limit lines first, so lines drawn for the previous limits do not stay on
// screen.
void AnalysisUi::RefreshPwiSpecTable() {
    EraseZoneLimitLines();
    FillPwiSpecTable();
    // Zones beyond the 16 of this grid sit in the Simulation panel; boxes of zones beyond the
    // zone count keep their text.
    const int zones = std::min(std::clamp<int>(s_.Options.ZoneCountMinus1, 0, 23) + 1, 16);
    for (int z = 1; z <= zones; ++z) {
        txtBotSZ[size_t(z - 1)]->setText(
            num::format(s_.Options.ZoneLowerTemp[z], QStringLiteral("##0")));
        txtTopSZ[size_t(z - 1)]->setText(
            num::format(s_.Options.ZoneUpperTemp[z], QStringLiteral("##0")));
    }
}

// The table refresh reads the settings' zone set-points, so it runs after
// CopySelectedSpecToOptions.
void AnalysisUi::applyPasteSelection() {
    FillTempZoneRangeBoxes();
    CopySelectedSpecToOptions(s_);
    RefreshPwiSpecTable();
}

void AnalysisUi::cboSolderPasteClick(int index) {
    // Indexes outside the ten specifications change nothing.
    if (index < 0 || index > 9)
        return;
    s_.Options.SolderPasteIdx = int16_t(index);
    applyPasteSelection();
    // An open editor follows the list, so it never edits another paste than the one judged.
    if (editor_)
        editor_->ShowSelectedSpec();
}

void AnalysisUi::ShowSpecEditor() {
    // Only one editor at a time: a second call shows the current selection in the open editor and
    // brings it to the front.
    if (editor_) {
        editor_->ShowSelectedSpec();
        editor_->show();
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    auto* ed = new frmSpec(s_, qobject_cast<QWidget*>(parent()));
    // The editor deletes itself on close, and every use of editor_ tests it first.
    ed->setAttribute(Qt::WA_DeleteOnClose);
    // The paste list is refreshed before the boxes, settings and table take the new selection,
    // just as on a list click.
    ed->selectionChanged = [this] {
        if (pasteListChanged)
            pasteListChanged();
        applyPasteSelection();
    };
    ed->specsStored = [this] {
        FillTempZoneRangeBoxes();
        FillPwiSpecTable();
        // A renamed paste shows in the list (and so on the printed report) at once.
        if (pasteListChanged)
            pasteListChanged();
    };
    editor_ = ed;
    ed->show();
}

// ---- Stored PWI grids ------------------------------------------------------------------

void AnalysisUi::UnmarkMaxPwiCell() {
    if (QLabel* l = pwiLabel(s_.Analysis.ShownMaxPwiItem, s_.Analysis.ShownMaxPwiChannel))
        setBackColor(l, QBColor(15));
}

void AnalysisUi::MarkMaxPwiCell() {
    if (QLabel* l = pwiLabel(s_.Analysis.ShownMaxPwiItem, s_.Analysis.ShownMaxPwiChannel))
        setBackColor(l, QBColor(10));
}

// Saves the grid as shown into record index by parsing the label texts. Only channels up to the
// PCB model's count, at most 8, are stored. A cell's colour comes from its PWI label and is 0 when
// the tested label is empty: the value label for items 1..5, the PWI label for 6..8.
void AnalysisUi::StorePwiResults(int index) {
    if (index < 0 || index > 4)
        return;
    PwiResultRecord& r = s_.Analysis.PwiResults[size_t(index)];
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    for (int c = 1; c <= channels; ++c) {
        for (int k = 1; k <= 8; ++k) {
            const QLabel* v = valueLabel(k, c);
            const QLabel* p = pwiLabel(k, c);
            r.value(c, k) = static_cast<float>(num::Val(v->text()));
            r.pwi(c, k) = num::toInt16Clamped(num::Val(p->text()));
            const QLabel* test = k <= 5 ? v : p;
            // The mask drops the alpha byte, so opaque black (0xFF000000) is stored as 0, the same
            // as an empty cell.
            r.color(c, k) = test->text().isEmpty() ? 0u : (textColor(p).rgb() & 0xFFFFFFu);
        }
    }
    r.MaxPwi = num::toInt16Clamped(num::Val(lblTavoMaxPWI->text()));
    // NG is stored as -1 and anything else as 0; ShowPwiResults tests for -1.
    r.PwiNg = lblTavoPWIOKNG->text() == QStringLiteral("NG") ? -1 : 0;
    r.MaxPwiItem = s_.Analysis.ShownMaxPwiItem;
    r.MaxPwiChannel = s_.Analysis.ShownMaxPwiChannel;
}

void AnalysisUi::ShowPwiResults(int index) {
    if (index < 0 || index > 4)
        return;
    // The old maximum cell is unmarked before the record's item and channel replace it, and the
    // new cell is marked at the end. Cells of channels beyond the PCB count keep their text.
    UnmarkMaxPwiCell();
    PwiResultRecord& r = s_.Analysis.PwiResults[size_t(index)];
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    for (int c = 1; c <= channels; ++c) {
        for (int k = 1; k <= 8; ++k) {
            // Items 1..6 are shown to a tenth and the slopes (7, 8) to a hundredth.
            valueLabel(k, c)->setText(num::format(r.value(c, k), k <= 6 ? QStringLiteral("#0.0")
                                                                        : QStringLiteral("#0.00")));
            QLabel* p = pwiLabel(k, c);
            p->setText(num::format(r.pwi(c, k), QStringLiteral("#0")));
            // A stored colour of 0 shows as opaque black text.
            setTextColor(p, QColor::fromRgb(r.color(c, k)));
        }
    }
    lblTavoMaxPWI->setText(num::whole(r.MaxPwi));
    const bool ng = r.PwiNg == -1;
    const QColor colour = QBColor(ng ? 12 : 9);
    setTextColor(lblTavoMaxPWI, colour);
    setTextColor(lblTavoPWIOKNG, colour);
    lblTavoPWIOKNG->setText(ng ? QStringLiteral("NG") : QStringLiteral("OK"));
    s_.Analysis.ShownMaxPwiItem = r.MaxPwiItem;
    s_.Analysis.ShownMaxPwiChannel = r.MaxPwiChannel;
    MarkMaxPwiCell();
}

// Clears all 64 cell pairs and their backgrounds. The stored records and the shown maximum item
// and channel are left as they were.
void AnalysisUi::ClearPwiTable() {
    for (int k = 1; k <= 8; ++k) {
        for (int c = 1; c <= 8; ++c) {
            valueLabel(k, c)->setText(QString());
            pwiLabel(k, c)->setText(QString());
            setBackColor(pwiLabel(k, c), QBColor(15));
        }
    }
    lblMaxPWI->setText(QString());
    lblOKNG->setText(QString());
}

// Zeroes all five records, but only for the PCB model's channels. Item and channel 0 mean that no
// cell is marked.
void AnalysisUi::ClearPwiRecords() {
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    for (PwiResultRecord& r : s_.Analysis.PwiResults) {
        for (int c = 1; c <= channels; ++c) {
            for (int k = 1; k <= 8; ++k) {
                r.value(c, k) = 0;
                r.pwi(c, k) = 0;
                r.color(c, k) = 0;
            }
        }
        r.MaxPwi = 0;
        r.PwiNg = 0;
        r.MaxPwiItem = 0;
        r.MaxPwiChannel = 0;
    }
}

// ---- "Tavo PWI" view -------------------------------------------------------------------

void AnalysisUi::ShowPwiView() {
    // Shows the Ref/Cur PCB pair, hides the Orig/Sim pair, and shows the PwiRecRefPcb record.
    OptPWIRef[0]->setVisible(true);
    OptPWIRef[1]->setVisible(true);
    OptPWIRef[3]->setVisible(false);
    OptPWIRef[4]->setVisible(false);
    // Record 0 is shown once, whether or not turning the option on raises its click.
    s_.Analysis.SuppressPwiRefClick = true;
    // setChecked raises toggled only if the option was off. With the flag set, the click shows
    // nothing and clears the flag. Clearing it again below covers the case where no click came.
    OptPWIRef[0]->setChecked(true);
    ShowPwiResults(PwiRecRefPcb);
    s_.Analysis.SuppressPwiRefClick = false;
    RefreshPwiSpecTable();
    s_.Tavo.TavoMode = false;
}

// The flag is cleared after every click, so only the one click right after it was set is
// swallowed.
void AnalysisUi::OptPWIRefClick(int index) {
    if (!s_.Analysis.SuppressPwiRefClick)
        ShowPwiResults(index);
    s_.Analysis.SuppressPwiRefClick = false;
}

// ---- PWI analysis ----------------------------------------------------------------------

void AnalysisUi::AnalyzeProfilePwi() {
    // The old maximum is unmarked before any cell changes, and MarkMaxPwiCell at the end marks the
    // cell then held as shown.
    UnmarkMaxPwiCell();
    // From here on the profile in use counts as a profile of the PCB logger model.
    s_.DataChannelCount = s_.PcbChannelCount;
    s_.DataTempChannelCount = s_.PcbTempChannelCount;
    s_.DataChannelMask = s_.Options.ChannelMask.text();
    FillPwiSpecTable();
    EraseZoneLimitLines();
    const bool fileShown = tavoFileShown && tavoFileShown();
    const bool simulation = simulationViewSelected && simulationViewSelected();
    // The data fields and the specification table change even when neither a Tavo file nor the
    // simulation view is shown; an unset callback counts as false.
    if (!fileShown && !simulation)
        return;

    analysis::LegendGreyed greyed{};
    // Without a legendGreyed callback no channel counts as greyed.
    for (int c = 1; c <= 8; ++c)
        greyed[size_t(c - 1)] = legendGreyed && legendGreyed(c);
    const analysis::PwiGrid grid =
        analysis::ComputePwiGrid(analysis::PwiInputsOf(s_), greyed, s_.Analysis);
    for (int item = 1; item <= 8; ++item) {
        const analysis::PwiItemResult& res = grid.items[size_t(item - 1)];
        for (int c = 1; c <= 8; ++c) {
            const analysis::PwiCell& cell = res.cells[size_t(c - 1)];
            // Only cells the result marks for writing change, and only judged cells get a colour;
            // the rest keep what they had.
            if (cell.value.write)
                valueLabel(item, c)->setText(cell.value.text);
            if (cell.pwi.write)
                pwiLabel(item, c)->setText(cell.pwi.text);
            if (cell.judged)
                setTextColor(pwiLabel(item, c), QBColor(cell.pwiRed ? 12 : 0));
        }
        if (res.spread.write)
            spreadLabel(item)->setText(res.spread.text);
    }

    const QColor colour = QBColor(grid.ng ? 12 : 9);
    const QString verdict = grid.ng ? QStringLiteral("NG") : QStringLiteral("OK");
    lblMaxPWI->setText(grid.maxPwiText);
    setTextColor(lblMaxPWI, colour);
    lblOKNG->setText(verdict);
    setTextColor(lblOKNG, colour);
    // The separate verdict area follows only while the Tavo PWI tick reports ticked.
    if (tavoPwiTicked && tavoPwiTicked()) {
        lblTavoMaxPWI->setText(grid.maxPwiText);
        setTextColor(lblTavoMaxPWI, colour);
        lblTavoPWIOKNG->setText(verdict);
        setTextColor(lblTavoPWIOKNG, colour);
    }
    MarkMaxPwiCell();
}

// ---- Temperature zones -----------------------------------------------------------------

void AnalysisUi::EraseZoneLimitLines() {
    // Nothing to erase while the graph has no picture.
    if (graph_.picGraph)
        graph_.EraseZoneLimitLines();
}

void AnalysisUi::applyZoneRows(const analysis::ZoneTableTexts& rows) {
    for (int c = 0; c < 8; ++c) {
        const auto& row = rows[size_t(c)];
        // An empty row leaves that channel's cells as they were.
        if (!row)
            continue;
        for (int k = 0; k < 5; ++k) {
            lblTSec[k][c]->setText(row->time[size_t(k)]);
            lblTSlope[k][c]->setText(row->slope[size_t(k)]);
        }
        lblPeakT[c]->setText(row->peak);
        lblMaxRise[c]->setText(row->maxRise);
        lblMaxFall[c]->setText(row->maxFall);
    }
}

// Leaves Tavo mode, shows the Ref/Cur pair, and fills the limit boxes before the limit lines are
// drawn and the table is filled from the active slot.
void AnalysisUi::RunTempZoneView() {
    s_.Tavo.TavoMode = false;
    OptPWIRef[0]->setVisible(true);
    OptPWIRef[1]->setVisible(true);
    OptPWIRef[3]->setVisible(false);
    OptPWIRef[4]->setVisible(false);
    FillTempZoneRangeBoxes();
    if (graph_.picGraph)
        analysis::DrawZoneLimitLines(*graph_.picGraph, s_.Graph, s_.Options);
    analysis::LegendGreyed greyed{};
    for (int c = 1; c <= 8; ++c)
        greyed[size_t(c - 1)] = legendGreyed && legendGreyed(c);
    applyZoneRows(analysis::AnalyzeTempZones(analysis::ZoneInputsOf(s_), greyed,
                                             analysis::ZoneRunKind::View, s_.Analysis));
}

void AnalysisUi::SSCommand7Click() {
    if (graph_.picGraph)
        analysis::DrawZoneLimitLines(*graph_.picGraph, s_.Graph, s_.Options);
    // Unlike the view, no channel is passed as greyed and the limit boxes are not refilled.
    applyZoneRows(analysis::AnalyzeTempZones(analysis::ZoneInputsOf(s_), analysis::LegendGreyed{},
                                             analysis::ZoneRunKind::RunButton, s_.Analysis));
}

void AnalysisUi::ShowZoneTable() {
    // The window lives on the stack, so it must be modal: execModal returns only when the window
    // closes.
    frmZoneDisplayX window(s_);
    s_.Dialogs->execModal(window);
}
