/*
 * Builds a dialog that shows the oven-zone table: a row of 13 column headings, then up to 24 zone
 * rows, each with a "Z" label, upper and lower temperature, length, start and end time, and eight
 * slope cells, all placed in twips. The constructor creates every label and the Close button
 * first. Form_Load then fills the rows from BuildZoneTable, hides the unused ones, places the
 * button, sizes the window and pins it to the top-right of the primary screen.
 */
#include "analysis/frmZoneDisplayX.h"

#include "analysis/zone_table.h"
#include "platform/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// The title is the fixed prefix, 25 spaces, then "*** Zone Display ***".
QString frmZoneDisplayX::caption() {
    return QStringLiteral("QLN-K42HXZ") + QString(25, u' ') +
           QStringLiteral("*** Zone Display ***");
}

frmZoneDisplayX::frmZoneDisplayX(const AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZoneDisplayX"));
    setWindowTitle(caption());
    setSizeGripEnabled(true);

    QFont cellFont(QStringLiteral("Gulim"), 9);
    cellFont.setBold(true);
    cellFont.setItalic(true);
    QFont headFont = cellFont;
    headFont.setPointSizeF(9.75);

    struct Column {
        const char* name;
        const char* header;
    };
    static const Column columns[13] = {
        {"lblUpper", "Upper Temp  ('C)"},      {"lblLower", "Lower Temp  ('C)"},
        {"lblLength", "Length (mm)"},          {"lblStartTime", "Start Time (sec)"},
        {"lblEndTime", "End Time (sec)"},      {"lblS1Slope", "S1     Slope ('C/s)"},
        {"lblS2Slope", "S2     Slope ('C/s)"}, {"lblS3Slope", "S3     Slope ('C/s)"},
        {"lblS4Slope", "S4     Slope ('C/s)"}, {"lblS5Slope", "S5     Slope ('C/s)"},
        {"lblS6Slope", "S6     Slope ('C/s)"}, {"lblS7Slope", "S7     Slope ('C/s)"},
        {"lblS8Slope", "S8     Slope ('C/s)"}};
    // Headings sit 720 twips apart from x = 840, so column 6 (S1 slope) starts at 4440. Only the
    // Length heading (column 3) starts lower and is shorter.
    for (int col = 1; col <= 13; ++col) {
        auto* head = new QLabel(QString::fromLatin1(columns[col - 1].header), this);
        head->setFont(headFont);
        head->setWordWrap(true);
        head->setAlignment(Qt::AlignCenter);
        const bool lengthHead = col == 3;
        head->setGeometry(twips::rect(840 + 720 * (col - 1), lengthHead ? 240 : 120, 615,
                                      lengthHead ? 375 : 735));
    }
    // Each cell is named after its column plus the row number, e.g. "lblUpper0". Row k sits at y =
    // 840 + 240k, so row 23 is at 6360.
    auto cell = [&](int col, int k, const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(k));
        l->setFont(cellFont);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255));
        l->setPalette(p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(twips::rect(840 + 720 * (col - 1), 840 + 240 * k, 615, 255));
        return l;
    };
    // All 24 rows are always built; Form_Load hides the ones the table does not use.
    for (int k = 0; k < 24; ++k) {
        lblZone[k] = new QLabel(QStringLiteral("Z%1").arg(k + 1), this);
        lblZone[k]->setFont(headFont);
        lblZone[k]->setGeometry(twips::rect(240, 840 + 240 * k, 600, 255));
        lblUpper[k] = cell(1, k, "lblUpper");
        lblLower[k] = cell(2, k, "lblLower");
        lblLength[k] = cell(3, k, "lblLength");
        lblStartTime[k] = cell(4, k, "lblStartTime");
        lblEndTime[k] = cell(5, k, "lblEndTime");
        for (int c = 0; c < 8; ++c)
            lblSlope[c][k] = cell(6 + c, k, columns[5 + c].name);
    }
    SSCommand1 = new QPushButton(QStringLiteral("Close"), this);
    connect(SSCommand1, &QPushButton::clicked, this, &QDialog::accept);

    // Must come after every label exists, since it writes to all of them.
    Form_Load(state);
}

void frmZoneDisplayX::Form_Load(const AppState& s) {
    const analysis::ZoneTable t = analysis::BuildZoneTable(analysis::ZoneTableInputsOf(s));
    // Each row goes to the labels at the same index, so the table must hold at most the 24 rows
    // built.
    for (size_t k = 0; k < t.rows.size(); ++k) {
        const analysis::ZoneTableRow& r = t.rows[k];
        lblUpper[k]->setText(r.upper);
        lblLower[k]->setText(r.lower);
        lblLength[k]->setText(r.length);
        lblStartTime[k]->setText(r.start);
        lblEndTime[k]->setText(r.end);
        for (int c = 0; c < 8; ++c)
            lblSlope[c][k]->setText(r.slope[size_t(c)]);
    }
    // Every label of the rows from zoneCount through 23 is hidden, the Z label included.
    for (int k = t.zoneCount; k < 24; ++k) {
        for (QLabel* l :
             {lblZone[k], lblUpper[k], lblLower[k], lblLength[k], lblStartTime[k], lblEndTime[k]})
            l->hide();
        for (int c = 0; c < 8; ++c)
            lblSlope[c][k]->hide();
    }
    SSCommand1->setGeometry(twips::rect(3960, t.closeTop, 975, 375));
    // The client area opens 7290 twips wide: the columns from S5 on need a wider window.
    resize(twips::px(7290), twips::px(t.windowHeight));
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // QRect::right() is left + width - 1, so adding 1 lines the frame's right edge up with the
        // screen's available right edge.
        move(r.right() - frameGeometry().width() + 1, r.top());
    }
}
