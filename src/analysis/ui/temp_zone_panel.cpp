/*
 * Builds the temperature zone analysis panel as one grid. Row 0 holds names, row 1 limit boxes and
 * row 2 units, for five time windows (two columns each, 1 to 10), maximum rise (11), maximum fall
 * (12) and peak (13 and 14). Rows 3 to 10 hold channels S1 to S8, and row 11 the Run button.
 * showRanges fills the limit boxes from either a specification record or the options record.
 * showRows writes precomputed channel texts and clearRows empties them. The hidden Run button's
 * click is forwarded as runClicked, and showNotice adds a notice to the caption.
 */
#include "analysis/ui/temp_zone_panel.h"

#include "model/options_record.h"
#include "model/spec_record.h"
#include "platform/numeric.h"
#include "platform/ui/panel_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ui::makeCell;
using ui::makeLabel;

TempZonePanel::TempZonePanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Temperature Zone Analysis"), parent) {
    setObjectName(QStringLiteral("ssframeTempZone"));
    // Panels lie over one another; each hides what is beneath it.
    setAutoFillBackground(true);
    // The content sits in its own widget inside the group box, 4 pixels in from the frame.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("tempZoneArea"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(4, 4, 4, 4);
    frame->addWidget(area);
    auto* grid = new QGridLayout(area);
    grid->setSpacing(1);
    // Columns apart, so that one window's "'C/sec" never runs into the next one's "sec".
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(2, 2, 2, 2);
    static const char* names[5] = {"Temp Rising", "Preheat 1", "Preheat 2", "Caldro", "Cooling"};
    // Windows 1..5 take two columns each (time, slope); then rise, fall and peak.
    for (int k = 0; k < 5; ++k) {
        const int col = 1 + 2 * k;
        grid->addWidget(makeLabel(area, QString::fromLatin1(names[k]),
                                  QStringLiteral("lblTempZoneName%1").arg(k)),
                        0, col, 1, 2);
        txtTempA[k] = new QLineEdit(area);
        txtTempB[k] = new QLineEdit(area);
        // These first places are temporary: the loop below takes the boxes out again and sets each
        // pair in one line widget.
        grid->addWidget(txtTempA[k], 1, col);
        grid->addWidget(txtTempB[k], 1, col + 1);
        grid->addWidget(
            makeLabel(area, QStringLiteral("sec"), QStringLiteral("lblTempZoneTime%1").arg(k)), 2,
            col);
        grid->addWidget(
            makeLabel(area, QStringLiteral("'C/sec"), QStringLiteral("lblTempZoneSlope%1").arg(k)),
            2, col + 1);
    }
    grid->addWidget(
        makeLabel(area, QStringLiteral("Max Rising Slope"), QStringLiteral("lblMaxRiseSlope0")), 0,
        11);
    grid->addWidget(
        makeLabel(area, QStringLiteral("Max Falling Slope "), QStringLiteral("lblMaxFallSlope0")),
        0, 12);
    grid->addWidget(makeLabel(area, QStringLiteral("Peak Temp"), QStringLiteral("lblPeakTemp0")), 0,
                    13, 1, 2);
    txtTempA[5] = new QLineEdit(area);
    txtTempB[5] = new QLineEdit(area);
    grid->addWidget(txtTempA[5], 1, 13);
    grid->addWidget(txtTempB[5], 1, 14);
    grid->addWidget(makeLabel(area, QStringLiteral("'C/sec")), 2, 11);
    grid->addWidget(makeLabel(area, QStringLiteral("'C/sec")), 2, 12);
    grid->addWidget(makeLabel(area, QStringLiteral("'C")), 2, 13);
    // Each row of limit boxes reads "A ~ B 'C".
    for (int i = 0; i < 6; ++i) {
        txtTempA[i]->setObjectName(QStringLiteral("txtTempA%1").arg(i));
        txtTempB[i]->setObjectName(QStringLiteral("txtTempB%1").arg(i));
        // A window's boxes span its two columns; the peak pair spans 13 and 14. Example: i = 3,
        // caldro, sits at column 7 and spans 7 to 8.
        const int col = i < 5 ? 1 + 2 * i : 13;
        // The boxes leave their grid cells here; adding them to the horizontal layout then makes
        // them children of the line widget.
        grid->removeWidget(txtTempA[i]);
        grid->removeWidget(txtTempB[i]);
        auto* boxes = new QWidget(area);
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
        grid->addWidget(makeLabel(area, QStringLiteral("S%1").arg(c + 1)), row, 0);
        for (int k = 0; k < 5; ++k) {
            // Windows are numbered from 1 in the name and channels from 0, so window 1 on channel
            // S1 is "lblT1Sec0".
            lblTSec[k][c] = makeCell(area, QStringLiteral("lblT%1Sec%2").arg(k + 1).arg(c));
            lblTSlope[k][c] = makeCell(area, QStringLiteral("lblT%1Slope%2").arg(k + 1).arg(c));
            // A time of four digits and a slope of two stay whole, also in the caldro columns,
            // which the upper box they hide leaves narrower than the others.
            for (auto [cell, widest] :
                 {std::pair{lblTSec[k][c], "8888.8"}, std::pair{lblTSlope[k][c], "+88.8"}})
                cell->setMinimumWidth(
                    cell->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 6);
            grid->addWidget(lblTSec[k][c], row, 1 + 2 * k);
            grid->addWidget(lblTSlope[k][c], row, 2 + 2 * k);
        }
        lblMaxRise[c] = makeCell(area, QStringLiteral("lblMaxRise%1").arg(c));
        lblMaxFall[c] = makeCell(area, QStringLiteral("lblMaxFall%1").arg(c));
        lblPeakT[c] = makeCell(area, QStringLiteral("lblPeakT%1").arg(c));
        grid->addWidget(lblMaxRise[c], row, 11);
        grid->addWidget(lblMaxFall[c], row, 12);
        // The peak cell spans both peak columns, under its two-column header and boxes.
        grid->addWidget(lblPeakT[c], row, 13, 1, 2);
    }
    SSCommand7 = new QPushButton(QStringLiteral("Run"), area);
    SSCommand7->setObjectName(QStringLiteral("SSCommand7"));
    SSCommand7->setVisible(false);
    // Row 11 is the first row below channel S8, under the peak columns.
    grid->addWidget(SSCommand7, 11, 13, 1, 2);
    connect(SSCommand7, &QPushButton::clicked, this, &TempZonePanel::runClicked);
}

// The record's ranges are read from index 1, so box k shows entry k + 1. The caldro upper box is
// filled too, even though it stays hidden.
void TempZonePanel::showRanges(const SpecRecord& p) {
    for (int k = 0; k < 6; ++k) {
        txtTempA[k]->setText(num::whole(p.TempRangeLow[k + 1]));
        txtTempB[k]->setText(num::whole(p.TempRangeHigh[k + 1]));
    }
}

// ZoneLimitTexts gives six texts for each end, lower with false and upper with true, and they go
// into the boxes in order.
void TempZonePanel::showRanges(const OptionsRecord& o) {
    const auto limits = analysis::ZoneViewLimits(o);
    const auto low = analysis::ZoneLimitTexts(limits, false);
    const auto high = analysis::ZoneLimitTexts(limits, true);
    for (size_t k = 0; k < 6; ++k) {
        txtTempA[k]->setText(low[k]);
        txtTempB[k]->setText(high[k]);
    }
}

// Only channel cells are emptied; the limit boxes keep their text.
void TempZonePanel::clearRows() {
    for (int c = 0; c < 8; ++c) {
        for (int k = 0; k < 5; ++k) {
            lblTSec[k][c]->clear();
            lblTSlope[k][c]->clear();
        }
        lblPeakT[c]->clear();
        lblMaxRise[c]->clear();
        lblMaxFall[c]->clear();
    }
}

void TempZonePanel::showRows(const analysis::ZoneTableTexts& rows) {
    for (int c = 0; c < 8; ++c) {
        const auto& row = rows[size_t(c)];
        // A channel whose row is empty keeps whatever its cells showed before, so figures from an
        // earlier run stay unless clearRows was called first.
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

// An empty notice brings back the plain caption; any other notice follows it after a dash.
void TempZonePanel::showNotice(const QString& notice) {
    const QString caption = QStringLiteral("Temperature Zone Analysis");
    setTitle(notice.isEmpty() ? caption : caption + QStringLiteral("   \u2013   ") + notice);
}
