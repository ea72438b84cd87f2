/*
 * Checks that the PWI figures agree with each other, on the graph window and on a recorded printed
 * page. ShownPwiFaults walks the grid's eight items by eight channels and counts only the rows the
 * model has. It compares their largest |PWI| with the marked cells, the Tavo panel's Max PWI and
 * verdict, and the spread line. PrintedPwiFaults finds the PWI table among the page's texts by its
 * heading and its "r" row, then compares the largest printed figure with the "Max PWI :" line.
 */
#include "support/ui/pwi_checks.h"

#include "analysis/ui/pwi_panel.h"
#include "app/ui/frmGraph.h"
#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/numeric.h"
#include "platform/palette.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "report/print_page.h"
#include "tavo/ui/tavo_panel.h"

#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

QString cell(int item, int channel) {
    return QStringLiteral("item %1 of S%2").arg(item).arg(channel);
}

// A cell counts as marked when its window background is QBColor(10).
bool marked(const QLabel* l) {
    return l->palette().color(QPalette::Window) == toQColor(QBColor(10));
}

} // namespace

QStringList ShownPwiFaults(const frmGraph& g, const AppState& s) {
    QStringList faults;
    const PwiPanel& grid = *g.ssframePWI;
    // Channels beyond this count must stay blank and unmarked. A negative count gives no rows, so
    // every cell goes to the first branch.
    const int rows = std::clamp<int>(s.PcbTempChannelCount, 0, 8);

    // The largest figure of the rows shown, the first of equals in the order the analysis judges
    // them (T1 to T5, peak, rise, fall; channels ascending).
    double largest = 0;
    bool red = false;
    for (int item = 1; item <= 8; ++item) {
        for (int c = 1; c <= 8; ++c) {
            const QLabel* value = grid.valueLabel(item, c);
            const QLabel* pwi = grid.pwiLabel(item, c);
            if (c > rows) {
                if (!value->text().isEmpty() || !pwi->text().isEmpty())
                    faults << QStringLiteral("%1 shows \"%2\" \"%3\", a row the model has not")
                                  .arg(cell(item, c), value->text(), pwi->text());
                if (marked(pwi))
                    faults << QStringLiteral("%1 is marked, a row the model has not")
                                  .arg(cell(item, c));
                continue;
            }
            // Blank PWI cells are skipped and figures count by absolute value, so a largest of 0
            // also covers a grid with no figures.
            if (!pwi->text().isEmpty())
                largest = std::max(largest, std::fabs(num::Val(pwi->text())));
            // Records whether any filled row's PWI text is drawn in QBColor(12), since an NG
            // verdict within the limit is accepted only then.
            red = red || (!value->text().isEmpty() && ui::textColor(pwi) == toQColor(QBColor(12)));
        }
    }
    for (int item = 1; item <= 8; ++item)
        for (int c = 1; c <= rows; ++c) {
            const QLabel* pwi = grid.pwiLabel(item, c);
            // Only a marked cell must equal the largest, so two cells that both hold the largest
            // may both be marked.
            if (marked(pwi) && std::fabs(num::Val(pwi->text())) != largest)
                faults << QStringLiteral("%1 is marked with \"%2\"; the largest of S1..S%3 is %4")
                              .arg(cell(item, c), pwi->text())
                              .arg(rows)
                              .arg(largest);
        }

    // The verdict on the Tavo panel, when one is shown.
    const QString maxText = g.ssframeTavo->lblTavoMaxPWI->text();
    const QString verdict = g.ssframeTavo->lblTavoPWIOKNG->text();
    // A blank Max PWI means no verdict is shown, and none of the panel checks below are made.
    if (!maxText.trimmed().isEmpty()) {
        if (num::Val(maxText) != largest)
            faults << QStringLiteral("Max PWI shows %1; the largest of S1..S%2 is %3")
                          .arg(maxText)
                          .arg(rows)
                          .arg(largest);
        const SpecRecord* spec = SelectedSpec(s);
        // With no spec selected the limit is 0, so any positive largest must read NG.
        const int limit = spec ? spec->MaxPwi : 0;
        if (largest > limit && verdict != QStringLiteral("NG"))
            faults << QStringLiteral("the verdict reads \"%1\" over a largest PWI of %2 (limit %3)")
                          .arg(verdict)
                          .arg(largest)
                          .arg(limit);
        // NG within the limit only for a figure too large to show, whose cell stays red.
        if (verdict == QStringLiteral("NG") && largest <= limit && !red)
            faults << QStringLiteral("the verdict reads NG over S1..S%1, whose largest PWI %2 is "
                                     "within the limit %3")
                          .arg(rows)
                          .arg(largest)
                          .arg(limit);
        bool anyMarked = false;
        for (int item = 1; item <= 8; ++item)
            for (int c = 1; c <= rows; ++c)
                anyMarked = anyMarked || marked(grid.pwiLabel(item, c));
        // A largest of 0 needs no marked cell.
        if (largest > 0 && !anyMarked)
            faults << QStringLiteral("no cell of S1..S%1 is marked").arg(rows);
    }

    // The spread line: the largest less the smallest value of each column's rows shown, for the
    // five columns the panel shows (T1, T3 and T5 lie below its visible height).
    for (int item : {PwiItemT2, PwiItemT4, PwiItemPeak, PwiItemMaxRise, PwiItemMaxFall}) {
        std::vector<double> values;
        for (int c = 1; c <= rows; ++c)
            if (const QString v = grid.valueLabel(item, c)->text(); !v.isEmpty())
                values.push_back(num::Val(v));
        // A column whose shown rows are all blank is not checked.
        if (values.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        const QString spread = grid.spreadLabel(item)->text();
        // The spread must be shown and equal max minus min within 1e-6. For example, values 3.5,
        // 1.0 and 2.0 need a spread of 2.5.
        if (spread.trimmed().isEmpty() || std::fabs(num::Val(spread) - (*hi - *lo)) > 1e-6)
            faults << QStringLiteral("the spread of item %1 shows \"%2\"; S1..S%3 spread %4")
                          .arg(item)
                          .arg(spread)
                          .arg(rows)
                          .arg(*hi - *lo);
    }
    return faults;
}

QStringList PrintedPwiFaults(const report::RecordingPage& page) {
    QStringList faults;
    const std::vector<report::PageItem> texts = page.texts();
    // The PWI table runs from its heading "Preheat" to its limits row "r".
    size_t head = texts.size();
    // head stays at size() when no "Preheat" text exists, and the page is then taken to have no
    // table.
    for (size_t i = 0; i < texts.size() && head == texts.size(); ++i)
        if (texts[i].text == QStringLiteral("Preheat"))
            head = i;
    if (head == texts.size())
        return faults;
    static const QRegularExpression rowLabel(QStringLiteral("^S[1-8]$"));
    const int pwiColumns[] = {12, 26, 40, 54, 68};
    std::map<double, QString> rows; // y of a row, its label
    double end = 0;
    // Only texts in page column 2 are read here. Each S1..S8 label keys its row by y, and the
    // first "r" ends the table, its y becoming end.
    for (size_t i = head; i < texts.size(); ++i) {
        const report::PageItem& t = texts[i];
        if (page.columnOf(t.x1) != 2)
            continue;
        if (t.text == QStringLiteral("r")) {
            end = t.y1;
            break;
        }
        if (rowLabel.match(t.text).hasMatch())
            rows[t.y1] = t.text;
    }
    double largest = 0;
    for (const report::PageItem& t : texts) {
        // Any text on the page that shares a label's y counts, wherever it comes in the list, but
        // only the pwiColumns columns feed the largest.
        if (!rows.count(t.y1) || t.text.trimmed().isEmpty())
            continue;
        const int col = page.columnOf(t.x1);
        if (std::find(std::begin(pwiColumns), std::end(pwiColumns), col) != std::end(pwiColumns))
            largest = std::max(largest, std::fabs(num::Val(t.text)));
    }
    for (size_t i = head; i + 1 < texts.size(); ++i) {
        // The Max PWI line is looked for only at a y beyond end. If no "r" was found, end is 0.
        if (texts[i].y1 <= end || texts[i].text.trimmed() != QStringLiteral("Max PWI :"))
            continue;
        // A figure not worked out prints none: the line goes on with the limit, or ends.
        const QString figure = texts[i + 1].text.trimmed();
        // The figure must be the very next text, on the same y, and an exact number; otherwise
        // nothing is checked.
        if (texts[i + 1].y1 != texts[i].y1 || !num::exactNumber(figure))
            break;
        if (num::Val(figure) != largest)
            faults << QStringLiteral("the page prints \"Max PWI : %1\"; the largest |%| of the "
                                     "%2 rows it prints is %3")
                          .arg(figure)
                          .arg(rows.size())
                          .arg(largest);
        // Only the first Max PWI line is checked.
        break;
    }
    return faults;
}
