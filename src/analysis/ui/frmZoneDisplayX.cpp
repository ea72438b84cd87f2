/*
 * Builds a fixed table of 24 zone rows by thirteen value columns, with zone names and headers, and
 * fills it once while the window opens from the table BuildZoneTable computes out of the
 * application state. Geometry is given in twips and turned into pixels, except that the row pitch
 * may grow with the font. The constructor sets rowHeight_ before placing any row, because rowTop
 * reads it. Form_Load runs last: it fills the rows, hides those past the zone count, and places
 * the Close button, the window size and its position from the last shown row.
 */
#include "analysis/ui/frmZoneDisplayX.h"

#include "analysis/zone_table.h"
#include "model/device_models.h"
#include "platform/twips.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

QString frmZoneDisplayX::caption() {
    // The table was made for the K42HXZ and names it whatever model is chosen.
    return DeviceModelName(ModelK42HXZ) + QString(25, u' ') +
           QStringLiteral("*** Zone Display ***");
}

frmZoneDisplayX::frmZoneDisplayX(const AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZoneDisplayX"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());
    setSizeGripEnabled(true);

    // Cells use the bold italic face at 9 pt; headers and zone names use a copy of it at 9.75 pt,
    // so the row pitch allows for the taller of the two.
    QFont cellFont(QStringLiteral("Gulim"), 9);
    cellFont.setBold(true);
    cellFont.setItalic(true);
    QFont headFont = cellFont;
    headFont.setPointSizeF(9.75);
    // Rows are 240 twips apart on the narrow face the table was drawn for; a taller face gets
    // taller rows, so that no row covers the next.
    rowHeight_ = std::max(
        {twips::px(240), QFontMetrics(cellFont).height() + 2, QFontMetrics(headFont).height() + 2});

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
    // Columns count from 1, and each starts 720 twips after the one before it: column 6, S1 slope,
    // starts at 840 + 3600 = 4440 twips.
    for (int col = 1; col <= 13; ++col) {
        auto* head = new QLabel(QString::fromLatin1(columns[col - 1].header), this);
        head->setObjectName(
            QStringLiteral("%1Head").arg(QString::fromLatin1(columns[col - 1].name)));
        head->setWordWrap(true);
        head->setAlignment(Qt::AlignCenter);
        // Each header has its column's pitch and the room above the first row; a face wider
        // than the narrow one the table was drawn for is made smaller until every word fits.
        const QRect r = twips::rect(840 + 720 * (col - 1), 120, 705, 720);
        head->setGeometry(r);
        head->setFont(headFont);
        QFont f = headFont;
        // The font shrinks in 0.25 pt steps and stops at 6 pt even if the text still does not fit;
        // starting at 9.75 pt, that is at most fifteen steps.
        while (f.pointSizeF() > 6 && (head->minimumSizeHint().width() > r.width() ||
                                      head->heightForWidth(r.width()) > r.height())) {
            f.setPointSizeF(f.pointSizeF() - 0.25);
            head->setFont(f);
        }
    }
    // Each cell is named after its column with the row index added, for example "lblUpper0". It is
    // 615 twips wide inside the 720-twip pitch, and one pixel lower than the row pitch, so white
    // cells stand apart from their neighbours.
    auto cell = [&](int col, int k, const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(k));
        l->setFont(cellFont);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255));
        l->setPalette(p);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(twips::px(840 + 720 * (col - 1)), rowTop(k), twips::px(615), rowHeight_ - 1);
        return l;
    };
    // All 24 rows are always created; Form_Load hides the ones the oven does not use. Slope cells
    // take their names from entries 5 to 12 of the column list.
    for (int k = 0; k < 24; ++k) {
        lblZone[k] = new QLabel(QStringLiteral("Z%1").arg(k + 1), this);
        lblZone[k]->setFont(headFont);
        lblZone[k]->setGeometry(twips::px(240), rowTop(k), twips::px(600), rowHeight_ - 1);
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

    // Runs last because it writes into every label and places SSCommand1.
    Form_Load(state);
}

// The first row starts 840 twips down, directly under the headers (120 + 720). With a 16-pixel
// pitch, row 3 starts at px(840) + 48.
int frmZoneDisplayX::rowTop(int k) const {
    return twips::px(840) + k * rowHeight_;
}

void frmZoneDisplayX::Form_Load(const AppState& s) {
    const analysis::ZoneTable t = analysis::BuildZoneTable(analysis::ZoneTableInputsOf(s));
    // Table row k goes into label row k, from the top.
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
    // Rows from zoneCount to 23 are hidden, zone name included.
    for (int k = t.zoneCount; k < 24; ++k) {
        for (QLabel* l :
             {lblZone[k], lblUpper[k], lblLower[k], lblLength[k], lblStartTime[k], lblEndTime[k]})
            l->hide();
        for (int c = 0; c < 8; ++c)
            lblSlope[c][k]->hide();
    }
    // The button and the window's foot keep their distance below the last zone row.
    const int closeTop = rowTop(t.zoneCount) + twips::px(t.closeTop - (840 + 240 * t.zoneCount));
    // Example: zoneCount 8 and closeTop 3000. In the drawn layout the last row ends at 840 + 1920
    // = 2760 twips, so the 240-twip gap is kept below the actual last row.
    SSCommand1->setGeometry(twips::px(3960), closeTop, twips::px(975), twips::px(375));
    // Wide enough for all thirteen columns, so that no slope column opens hidden.
    resize(twips::px(840 + 720 * 13 + 120), closeTop + twips::px(t.windowHeight - t.closeTop));
    // The window's outer frame lines up with the right edge of the primary screen's available
    // area, at its top. If there is no primary screen, the window stays where it was placed.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.right() - frameGeometry().width() + 1, r.top());
    }
}
