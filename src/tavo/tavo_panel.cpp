/*
 * Copies the comparison's texts onto the graph window's Tavo labels: each text goes to the label
 * of the same name, any null label is skipped, and the verdict labels are also coloured by their
 * text.
 */
#include "tavo/tavo_panel.h"

#include <QLabel>

namespace tavo {

namespace {

// A text is set only when it differs, so an unchanged label is left untouched on every redraw.
void put(QLabel* l, const QString& text) {
    if (l && l->text() != text)
        l->setText(text);
}

// Verdict colours of the classic palette: 9 light blue for OK, 12 light red for NG.
void verdict(QLabel* l, const QString& text) {
    if (!l)
        return;
    put(l, text);
    QPalette p = l->palette();
    // Only the exact text NG is drawn red; OK, an empty verdict and any other text are drawn blue.
    p.setColor(QPalette::WindowText, text == u"NG" ? QColor(255, 0, 0) : QColor(0, 0, 255));
    l->setPalette(p);
}

} // namespace

void ShowTavoLabels(const TavoLabels& t, const TavoPanelLabels& l) {
    put(l.lblTimeBeforePT, t.lblTimeBeforePT);
    put(l.lblTimeAfterPT, t.lblTimeAfterPT);
    put(l.lblTolBeforePT, t.lblTolBeforePT);
    put(l.lblTolPT, t.lblTolPT);
    put(l.lblTolAfterPT, t.lblTolAfterPT);
    put(l.lblXvLimit, t.lblXvLimit);
    put(l.lblZvLimit, t.lblZvLimit);
    put(l.lblPCBAvePTTime, t.lblPCBAvePTTime);
    put(l.lblAvePTTime, t.lblAvePTTime);
    put(l.lblTargAvePTTime, t.lblTargAvePTTime);
    // The first maximum column has 8 rows; the target column and its verdicts have 10.
    for (size_t i = 0; i < 8; ++i) {
        put(l.lblMaxTempT[i], t.lblMaxTempT[i]);
        put(l.lblMaxSecT[i], t.lblMaxSecT[i]);
    }
    for (size_t i = 0; i < 10; ++i) {
        put(l.lblMaxTempTarg[i], t.lblMaxTempTarg[i]);
        put(l.lblMaxSecTarg[i], t.lblMaxSecTarg[i]);
        verdict(l.lblTavoOKNG[i], t.lblTavoOKNG[i]);
    }
    verdict(l.lblTavoTotalOKNG, t.lblTavoTotalOKNG);
    verdict(l.lblTavoVibOKNG, t.lblTavoVibOKNG);
    verdict(l.lblGraphOKNG, t.lblGraphOKNG);
    verdict(l.lblVibGraphOKNG, t.lblVibGraphOKNG);
    for (size_t i = 0; i < 6; ++i)
        put(l.lblTavoFileName[i], t.lblTavoFileName[i]);
}

} // namespace tavo
