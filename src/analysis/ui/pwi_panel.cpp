#include "analysis/ui/pwi_panel.h"

#include "model/options_record.h"
#include "model/spec_record.h"
#include "platform/numeric.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using ui::makeCell;
using ui::makeLabel;

namespace {

const QColor kHeading(255, 224, 192); // light orange
const QColor kSpread(128, 255, 128);  // light green

// Names of the grid's label arrays by item.
const char* const kItemNames[8] = {"T1Sec", "T2Sec", "T3Sec",   "T4Sec",
                                   "T5Sec", "PeakT", "MaxRise", "MaxFall"};

bool inTable(int item, int channel) {
    return item >= 1 && item <= 8 && channel >= 1 && channel <= 8;
}

} // namespace

PwiPanel::PwiPanel(QWidget* parent) : QGroupBox(QStringLiteral("Tavo PWI"), parent) {
    setObjectName(QStringLiteral("ssframePWI"));
    // The panel lies over the Tavo panel and hides what is beneath it.
    setAutoFillBackground(true);
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("pwiArea"));
    buildGrid(area);
    // The table keeps its rows' natural height in either height of the panel: what the shorter
    // panel ("View PWI") cannot show scrolls instead of being pressed together.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("pwiScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->adjustSize();
    scroll->setWidget(area);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(scroll);
}

void PwiPanel::buildGrid(QWidget* area) {
    auto* outer = new QVBoxLayout(area);
    outer->setSpacing(1);
    outer->setContentsMargins(0, 0, 0, 0);
    // Rows touch, columns keep a line between them: the table reads in columns and takes no
    // more height than its lines.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(0);
    outer->addLayout(grid);

    // Column of each item: a value and a PWI column. Items 1, 3 and 5 lie beyond the panel's
    // visible columns; they are kept with the others.
    static const int itemColumn[8] = {11, 1, 13, 3, 15, 9, 5, 7};
    int row = 0;
    grid->addWidget(makeLabel(area, QStringLiteral("d")), row, 0);
    for (int item = 1; item <= 8; ++item) {
        auto* l =
            makeCell(area, QStringLiteral("lbl%1Pdev").arg(QLatin1String(kItemNames[item - 1])));
        ui::setBackColor(l, kSpread);
        spread_[size_t(item - 1)] = l;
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
        auto* h = makeLabel(area, QString::fromLatin1(heads[item - 1]));
        ui::setBackColor(h, kHeading);
        headings.push_back(h);
        auto* u = makeLabel(area, QString::fromLatin1(units[item - 1]));
        grid->addWidget(h, row, itemColumn[item - 1], 1, 2);
        grid->addWidget(u, row + 1, itemColumn[item - 1], 1, 2);
        if (isBeyond(item))
            beyond.insert(beyond.end(), {h, u, spread_[size_t(item - 1)]});
    }
    row += 2;
    // Temperature limits of the windows over the columns (T2, T4, peak visible).
    for (int k = 0; k < 6; ++k) {
        txtTempAP[k] = new QLineEdit(area);
        txtTempAP[k]->setObjectName(QStringLiteral("txtTempAP%1").arg(k));
        txtTempBP[k] = new QLineEdit(area);
        txtTempBP[k]->setObjectName(QStringLiteral("txtTempBP%1").arg(k));
        // The paste's windows the PWI is judged against; PWI Options edits them.
        for (QLineEdit* box : {txtTempAP[k], txtTempBP[k]})
            ui::makeShowOnly(box);
        const int col = itemColumn[k];
        grid->addWidget(txtTempAP[k], row, col);
        grid->addWidget(txtTempBP[k], row, col + 1);
        if (isBeyond(k + 1))
            beyond.insert(beyond.end(), {txtTempAP[k], txtTempBP[k]});
    }
    // The caldro time counts from its lower end alone: no upper end is shown for it, as PWI
    // Options and the printed table show none.
    txtTempBP[3]->hide();
    ++row;
    for (int ch = 1; ch <= 8; ++ch, ++row) {
        grid->addWidget(makeLabel(area, QStringLiteral("S%1").arg(ch)), row, 0);
        for (int item = 1; item <= 8; ++item) {
            const QString base = QLatin1String(kItemNames[item - 1]);
            QLabel* v = makeCell(area, QStringLiteral("lbl%1P%2").arg(base).arg(ch - 1));
            QLabel* p = makeCell(area, QStringLiteral("lbl%1PWI%2").arg(base).arg(ch - 1));
            value_[size_t(item - 1)][size_t(ch - 1)] = v;
            pwi_[size_t(item - 1)][size_t(ch - 1)] = p;
            grid->addWidget(v, row, itemColumn[item - 1]);
            grid->addWidget(p, row, itemColumn[item - 1] + 1);
            if (isBeyond(item))
                beyond.insert(beyond.end(), {v, p});
        }
    }
    // Limits line: time limits of the windows, slope and peak limits.
    grid->addWidget(makeLabel(area, QStringLiteral("r")), row, 0);
    for (int k = 0; k < 5; ++k) {
        lblTimeLengthA[k] = makeCell(area, QStringLiteral("lblTimeLengthA%1").arg(k));
        lblTimeLengthB[k] = makeCell(area, QStringLiteral("lblTimeLengthB%1").arg(k));
        grid->addWidget(lblTimeLengthA[k], row, itemColumn[k]);
        grid->addWidget(lblTimeLengthB[k], row, itemColumn[k] + 1);
        if (isBeyond(k + 1))
            beyond.insert(beyond.end(), {lblTimeLengthA[k], lblTimeLengthB[k]});
    }
    lblMaxRiseLow = makeCell(area, QStringLiteral("lblMaxRiseLow"));
    lblMaxRiseHigh = makeCell(area, QStringLiteral("lblMaxRiseHigh"));
    lblMaxFallLow = makeCell(area, QStringLiteral("lblMaxFallLow"));
    lblMaxFallHigh = makeCell(area, QStringLiteral("lblMaxFallHigh"));
    lblPeakTLow = makeCell(area, QStringLiteral("lblPeakTLow"));
    lblPeakTHigh = makeCell(area, QStringLiteral("lblPeakTHigh"));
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
    zones->setHorizontalSpacing(1);
    zones->setVerticalSpacing(0);
    outer->addLayout(zones);
    const int itemRows = row;
    row = 0;
    zones->addWidget(makeLabel(area, QStringLiteral("TOP")), row + 1, 0);
    zones->addWidget(makeLabel(area, QStringLiteral("BOT")), row + 2, 0);
    for (int z = 0; z < 16; ++z) {
        auto* title = makeLabel(area, QStringLiteral("Z%1").arg(z + 1));
        title->setAlignment(Qt::AlignCenter);
        zones->addWidget(title, row, 1 + z);
        txtTopSZ[z] = new QLineEdit(area);
        txtTopSZ[z]->setObjectName(QStringLiteral("txtTopSZ%1").arg(z));
        txtBotSZ[z] = new QLineEdit(area);
        txtBotSZ[z]->setObjectName(QStringLiteral("txtBotSZ%1").arg(z));
        zones->addWidget(txtTopSZ[z], row + 1, 1 + z);
        zones->addWidget(txtBotSZ[z], row + 2, 1 + z);
    }
    static const char* refNames[] = {"Ref PCB", "Cur PCB", "", "OrigPCB", "SimPCB"};
    for (int i = 0; i < 5; ++i) {
        OptPWIRef[i] = new QRadioButton(QString::fromLatin1(refNames[i]), area);
        OptPWIRef[i]->setObjectName(QStringLiteral("OptPWIRef%1").arg(i));
        // Beside the TOP and BOT lines; "OrigPCB" and "SimPCB" share the places of "Ref PCB"
        // and "Cur PCB", since a view shows one pair or the other.
        zones->addWidget(OptPWIRef[i], row + (i == 1 || i == 4 ? 2 : 1), 17);
        connect(OptPWIRef[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                emit referenceChosen(i);
        });
    }
    OptPWIRef[2]->hide();
    row = itemRows;
    // Verdict line, beyond the panel's visible height.
    auto* maxCaption = makeLabel(area, QStringLiteral("Max PWI"));
    grid->addWidget(maxCaption, row, 0, 1, 2);
    lblMaxPWI = makeCell(area, QStringLiteral("lblMaxPWI"));
    grid->addWidget(lblMaxPWI, row, 2);
    auto* percent = makeLabel(area, QStringLiteral("%"));
    grid->addWidget(percent, row, 3);
    lblOKNG = makeCell(area, QStringLiteral("lblOKNG"));
    grid->addWidget(lblOKNG, row, 4);
    beyond.insert(beyond.end(), {maxCaption, lblMaxPWI, percent, lblOKNG});

    for (QWidget* w : beyond)
        w->hide();
    QFont small = area->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    area->setFont(small);
    const QFontMetrics fm(small);
    // A cell holds the widest figure it shows ("-12.34", "1200") and never grows past it: a
    // long value is cut inside its own cell rather than pushing into the next one. The two cells
    // of an item are as wide as its heading on one line: the table is as low as it can be, so
    // that the short panel of "View PWI" shows it whole, zone lines and reference choice too.
    int widestHeading = 0;
    for (QLabel* h : headings)
        widestHeading = std::max(widestHeading, fm.horizontalAdvance(h->text()) + 4);
    const int cellWidth =
        std::max(fm.horizontalAdvance(QStringLiteral("-000.0")) + 4, (widestHeading + 1) / 2);
    for (QLabel* l : area->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("lbl")) &&
            !l->objectName().endsWith(QLatin1String("Pdev")))
            l->setFixedWidth(cellWidth);
    // Labels one text line high, boxes a line and their frame.
    for (QLabel* l : area->findChildren<QLabel*>())
        l->setFixedHeight(fm.height());
    const int zoneBoxWidth = fm.horizontalAdvance(QStringLiteral("000")) + 6;
    for (QLineEdit* e : area->findChildren<QLineEdit*>()) {
        e->setFixedHeight(fm.height() + 2);
        e->setFixedWidth(e->objectName().contains(QLatin1String("SZ")) ? zoneBoxWidth : cellWidth);
    }
}

QLabel* PwiPanel::valueLabel(int item, int channel) const {
    return inTable(item, channel) ? value_[size_t(item - 1)][size_t(channel - 1)] : nullptr;
}
QLabel* PwiPanel::pwiLabel(int item, int channel) const {
    return inTable(item, channel) ? pwi_[size_t(item - 1)][size_t(channel - 1)] : nullptr;
}
QLabel* PwiPanel::spreadLabel(int item) const {
    return item >= 1 && item <= 8 ? spread_[size_t(item - 1)] : nullptr;
}

void PwiPanel::showSpec(const SpecRecord& p) {
    for (int k = 0; k < 6; ++k) {
        txtTempAP[k]->setText(num::whole(p.TempRangeLow[k + 1]));
        txtTempBP[k]->setText(num::whole(p.TempRangeHigh[k + 1]));
    }
    for (int k = 0; k < 5; ++k) {
        lblTimeLengthA[k]->setText(num::whole(p.TimeLengthLow[k + 1]));
        lblTimeLengthB[k]->setText(num::whole(p.TimeLengthHigh[k + 1]));
    }
    lblMaxRiseLow->setText(num::format(p.MaxRisingLow, QStringLiteral("+#0.0")));
    lblMaxRiseHigh->setText(num::format(p.MaxRisingHigh, QStringLiteral("+#0.0")));
    lblMaxFallLow->setText(num::format(p.MaxFallingLow, QStringLiteral("#0.0")));
    lblMaxFallHigh->setText(num::format(p.MaxFallingHigh, QStringLiteral("#0.0")));
    lblPeakTLow->setText(num::format(p.TempRangeLow[6], QStringLiteral("#0")));
    lblPeakTHigh->setText(num::format(p.TempRangeHigh[6], QStringLiteral("#0")));
}

void PwiPanel::showZoneSetPoints(const OptionsRecord& o) {
    // Zones beyond the 16 of this grid sit in the Simulation panel. The boxes of zones the oven
    // does not have are empty, not the set-points of another oven's zones.
    const int zones = std::clamp<int>(o.ZoneCountMinus1, 0, 23) + 1;
    for (int z = 1; z <= 16; ++z) {
        const bool used = z <= zones;
        txtBotSZ[size_t(z - 1)]->setText(
            used ? num::format(o.ZoneLowerTemp[z], QStringLiteral("##0")) : QString());
        txtTopSZ[size_t(z - 1)]->setText(
            used ? num::format(o.ZoneUpperTemp[z], QStringLiteral("##0")) : QString());
    }
}

void PwiPanel::showReferenceOptions(bool simulationPair) {
    OptPWIRef[0]->setVisible(!simulationPair);
    OptPWIRef[1]->setVisible(!simulationPair);
    OptPWIRef[3]->setVisible(simulationPair);
    OptPWIRef[4]->setVisible(simulationPair);
}

void PwiPanel::markCell(int item, int channel, bool marked) {
    if (QLabel* l = pwiLabel(item, channel))
        ui::setBackColor(l, toQColor(QBColor(marked ? 10 : 15)));
}

void PwiPanel::clearTable() {
    clearRowsAbove(0);
    for (QLabel* spread : spread_)
        spread->setText(QString());
    lblMaxPWI->setText(QString());
    lblOKNG->setText(QString());
}

void PwiPanel::clearRowsAbove(int channels) {
    for (int k = 1; k <= 8; ++k) {
        for (int c = std::max(channels + 1, 1); c <= 8; ++c) {
            valueLabel(k, c)->setText(QString());
            pwiLabel(k, c)->setText(QString());
            ui::setBackColor(pwiLabel(k, c), toQColor(QBColor(15)));
        }
    }
}

void PwiPanel::showNotice(const QString& notice) {
    const QString caption = QStringLiteral("Tavo PWI");
    setTitle(notice.isEmpty() ? caption : caption + QStringLiteral("   \u2013   ") + notice);
}
