// The graph window's print, printer-setting, Save Graph and print line-style commands, and the
// copy of what it shows into the state that the printed page reads.

#include "app/ui/frmGraph.h"

#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "analysis/zone_analysis.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "report/ui/frmExcelConvert.h"
#include "report/ui/frmStyle.h"
#include "report/ui/print_commands.h"
#include "tavo/ui/tavo_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>

using ui::textColor;

// The report printer is created on first use and kept, so page settings survive from one print to
// the next. The callers below call this first so that printer_ is non-null before they dereference
// it.
QPrinter& frmGraph::cmndlgPrint() {
    if (!printer_)
        printer_ = std::make_unique<report::ReportPrinter>();
    return printer_->printer();
}

// The snapshot covers 10 legend lines, 6 cursor times and 5 spans, each with 8 channels. These
// loop bounds must match the sizes of both the widget arrays and the readout arrays.
void frmGraph::KeepShownTexts() {
    GraphReadouts& r = s_.Graph.Readouts;
    for (size_t k = 0; k < 10; ++k) {
        r.MaxTemp[k] = graph->lblMaxTemp[k]->text();
        r.MaxSec[k] = graph->lblMaxSec[k]->text();
        r.LegendGreyed[k] = graph->legendGreyed(int(k));
    }
    r.IntTemp = lblMaxIntTemp->text();
    r.Battery = lblBatVolt->text();
    for (size_t k = 0; k < 6; ++k) {
        r.CursorTime[k] = graph->lblTTime[k]->text();
        for (size_t ch = 0; ch < 8; ++ch)
            r.CursorTemp[k][ch] = graph->lblTTemp[k][ch]->text();
    }
    for (size_t k = 0; k < 5; ++k) {
        r.CursorSpan[k] = graph->lblTDiff[k]->text();
        for (size_t ch = 0; ch < 8; ++ch)
            r.CursorSlope[k][ch] = graph->lblTSlope[k][ch]->text();
    }

    AnalysisTexts& a = s_.Analysis.Texts;
    // The Temp Zone table's limits as it was worked out with them: a box still being typed into
    // counts once it is entered.
    const auto zoneLimits = analysis::ZoneViewLimits(s_.Options);
    // The same limits give both texts; false selects the low (A) side and true the high (B) side.
    a.TempA = analysis::ZoneLimitTexts(zoneLimits, false);
    a.TempB = analysis::ZoneLimitTexts(zoneLimits, true);
    for (size_t k = 0; k < 6; ++k) {
        a.PwiTempA[k] = ssframePWI->txtTempAP[k]->text();
        a.PwiTempB[k] = ssframePWI->txtTempBP[k]->text();
    }
    // The PWI panel is addressed by 1-based item and channel, and the snapshot is stored 0-based.
    // For example, item 3 on channel 5 lands at [2][4]. Each PWI text keeps its colour as well, so
    // the page can show it the same way.
    for (int item = 1; item <= 8; ++item)
        for (int ch = 1; ch <= 8; ++ch) {
            a.PwiValue[size_t(item - 1)][size_t(ch - 1)] = ssframePWI->valueLabel(item, ch)->text();
            QLabel* pwi = ssframePWI->pwiLabel(item, ch);
            a.Pwi[size_t(item - 1)][size_t(ch - 1)] = pwi->text();
            a.PwiColor[size_t(item - 1)][size_t(ch - 1)] = toRgb(textColor(pwi));
        }
    for (size_t k = 0; k < 5; ++k) {
        a.TimeLengthA[k] = ssframePWI->lblTimeLengthA[k]->text();
        a.TimeLengthB[k] = ssframePWI->lblTimeLengthB[k]->text();
        for (size_t ch = 0; ch < 8; ++ch) {
            a.ZoneSec[k][ch] = ssframeTempZone->lblTSec[k][ch]->text();
            a.ZoneSlope[k][ch] = ssframeTempZone->lblTSlope[k][ch]->text();
        }
    }
    a.MaxRiseLow = ssframePWI->lblMaxRiseLow->text();
    a.MaxRiseHigh = ssframePWI->lblMaxRiseHigh->text();
    a.MaxFallLow = ssframePWI->lblMaxFallLow->text();
    a.MaxFallHigh = ssframePWI->lblMaxFallHigh->text();
    a.PeakTLow = ssframePWI->lblPeakTLow->text();
    a.PeakTHigh = ssframePWI->lblPeakTHigh->text();
    a.TavoMaxPwi = ssframeTavo->lblTavoMaxPWI->text();
    a.TavoMaxPwiColor = toRgb(textColor(ssframeTavo->lblTavoMaxPWI));
    a.TavoPwiOkNg = ssframeTavo->lblTavoPWIOKNG->text();
    for (size_t ch = 0; ch < 8; ++ch) {
        a.PeakT[ch] = ssframeTempZone->lblPeakT[ch]->text();
        a.MaxRise[ch] = ssframeTempZone->lblMaxRise[ch]->text();
        a.MaxFall[ch] = ssframeTempZone->lblMaxFall[ch]->text();
    }
    // The value starts at 0 if button 0 is checked, otherwise at 1, and a checked button 1, 3 or 4
    // then overrides it. For example, with button 3 checked, the start is 1 and the loop sets it
    // to 3.
    a.ShownPwiRef = ssframePWI->OptPWIRef[0]->isChecked() ? 0 : 1;
    for (int i : {1, 3, 4})
        if (ssframePWI->OptPWIRef[size_t(i)]->isChecked())
            a.ShownPwiRef = i;

    GraphWindowTexts& w = s_.Report.Window;
    w.FileName = lblFileName->text();
    w.FileTime = lblFileTime->text();
    w.StartTemp = txtStartTemp->text();
    w.SolderPaste = cboSolderPaste->currentText();
    w.Judge = ssframeTavo->judgeChecks();
    // The view buttons are tested in order, and Time Analysis is the result when none of the four
    // others is checked.
    if (OptTempZone->isChecked())
        w.View = GraphView::TempZone;
    else if (OptPWI->isChecked())
        w.View = GraphView::TavoPwi;
    else if (OptTavo->isChecked())
        w.View = GraphView::FullTavo;
    else if (OptSimulation->isChecked())
        w.View = GraphView::Simulation;
    else
        w.View = GraphView::TimeAnalysis;
}

// Every output of what the window shows first takes what is typed into a box, as leaving the box
// would: the page, the workbook and the bitmap hold what the window shows, never the value the
// box held before.

void frmGraph::mnuFilePrint_Click() {
    // If the typed values are refused, the command stops before anything is copied or printed.
    if (!TakeTypedValues())
        return;
    KeepShownTexts();
    cmndlgPrint();
    // The page is drawn from the snapshot taken just above, together with the Tavo panel texts.
    report::PrintReport(s_, *printer_, report::TavoPanelTextsOf(s_), this);
}

void frmGraph::mnuFilePrinterSetting_Click() {
    if (!TakeTypedValues())
        return;
    KeepShownTexts();
    cmndlgPrint();
    report::PrinterSetting(s_, *printer_, report::TavoPanelTextsOf(s_), this);
}

void frmGraph::mnuFileSaveGraph_Click() {
    if (!TakeTypedValues())
        return;
    // Only the picture box's bitmap is written here, so no snapshot of the label texts is taken.
    report::SaveGraph(s_, graph->picGraph->image(), this);
}

void frmGraph::mnuFileExcelConv_Click() {
    if (!TakeTypedValues())
        return;
    OpenExcelConvert(s_, lblFileTime->text(), this);
}

// Unlike the other outputs, this command does not take typed values first. The dialog lives on the
// stack and is destroyed as soon as execModal returns.
void frmGraph::mnuLineStyle_Click() {
    KeepShownTexts();
    frmStyle w(s_, graph, this);
    s_.Dialogs->execModal(w);
}
