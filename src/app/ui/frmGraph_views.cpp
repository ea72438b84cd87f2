// The graph window's view options and the panels they show, the logger models of PCB and Tavo
// profiles, the solder-paste list and the legend boxes.

#include "app/ui/frmGraph.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "device/factory_fields.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "tavo/panel_rules.h"
#include "tavo/ui/pwi_panel_visibility.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

void frmGraph::ShowViewPanels(QGroupBox* shown, bool pwiRefOrig) {
    // A limit typed into the Temp Zone panel counts, or is refused, while the panel is still on
    // the screen: a panel that goes holds nothing typed, and no refusal of a box of it is said
    // over another view.
    if (shown != ssframeTempZone && ssframeTempZone->isVisible())
        analysis->TakeTypedZoneLimits();
    pwiVisibility->set(tavo::PwiPanelState::Hidden);
    for (QGroupBox* f : std::initializer_list<QGroupBox*>{ssframeTime, ssframeTavo, ssframePWI,
                                                          ssframeTempZone, ssframeSimulation})
        if (f != shown)
            f->hide();
    shown->show();
    ssframePWI->showReferenceOptions(pwiRefOrig);
    // The Simulation view's grids go with its reference options: another view shows the Ref PCB
    // grid, as it does when the program starts, and the page names its file.
    if (!pwiRefOrig &&
        (ssframePWI->OptPWIRef[3]->isChecked() || ssframePWI->OptPWIRef[4]->isChecked()))
        analysis->ShowReferenceGrid(PwiRecRefPcb);
}

void frmGraph::OptCursorInform_Click() {
    OptionsRecord& o = s_.Options;
    s_.Tavo.TavoMode = false;
    // The twelve range boxes go into the settings, all of them or none. A refused box is named by
    // the panel's own caption, and the view stays on the panel with the box selected.
    QLineEdit* box = analysis->StoreTempZoneLimits(this, [this] {
        // The Temp Zone view stays (or comes back, when another view was shown since the box was
        // typed into) before the refusal is said, with the refused box ready for a new value.
        {
            const QSignalBlocker block(OptTempZone);
            OptTempZone->setChecked(true);
        }
        if (ssframeTempZone->isHidden())
            OptTempZone_Click();
    });
    if (box) {
        box->setFocus();
        box->selectAll();
        return;
    }
    if (cboSolderPaste->currentIndex() >= 0)
        o.SolderPasteIdx = int16_t(cboSolderPaste->currentIndex());
    ShowViewPanels(ssframeTime, false);
    graph->EraseZoneLimitLines();
}

void frmGraph::OptTavo_Click() {
    ShowFullTavoView(s_.Options.ChannelMask.text());
}

void frmGraph::ShowFullTavoView(const QString& legendMask) {
    OptionsRecord& o = s_.Options;
    ShowViewPanels(ssframeTavo, false);
    ssframeTavo->ShowFullTavoButtons();
    graph->EraseZoneLimitLines();
    if (s_.Tavo.TavoPanelReady)
        return;

    s_.Tavo.TavoPanelReady = true;
    // The first use of the panel starts every step afresh: all names, maxima and verdicts blank.
    tavo::ResetTavoLabels(s_);
    ssframeTavo->ShowTavoLabels();
    ssframeTavo->ClearTavoPwiLabels();

    LegendRebuild(s_.PcbTempChannelCount, legendMask);
    ShowVibrationLines(o.TavoModel);
    TavoModelStep(o.TavoModel);
}

void frmGraph::ShowVibrationLines(int tavoModel) {
    OptionsRecord& o = s_.Options;
    const bool vibration = HasVibration(tavoModel);
    s_.Graph.SuppressCheckEvents = true;
    for (int line : {9, 10}) {
        TickLine(line, vibration);
        for (int row = 1; row <= 7; ++row)
            o.CurveShow(row, line) = vibration && (row <= 2 || row == 7) ? -1 : 0;
    }
    s_.Graph.SuppressCheckEvents = false;
}

void frmGraph::OptPWI_Click() {
    ShowViewPanels(ssframeTavo, false);
    pwiVisibility->set(tavo::PwiPanelState::ShownByView);
    ssframeTavo->ShowTavoPwiButtons();
    // Reference options, the stored Ref PCB grid, the paste limits table (erasing the zone-limit
    // lines) and the zone set-points.
    analysis->ShowPwiView();
}

void frmGraph::OptTempZone_Click() {
    s_.Tavo.TavoMode = false;
    ShowViewPanels(ssframeTempZone, false);
    analysis->RunTempZoneView();
}

void frmGraph::OptSimulation_Click() {
    ShowViewPanels(ssframeSimulation, true);
    ssframeSimulation->OptSimulation_Click();
}

// Ticks or clears a line's legend box and the Tavo panel's sensor box with it; the caller holds
// SuppressCheckEvents.
void frmGraph::TickLine(int line, bool on) {
    graph->chkColor[size_t(line - 1)]->setChecked(on);
    ssframeTavo->chkSensor[size_t(line - 1)]->setChecked(on);
}

void frmGraph::LegendRebuild(int channelCount, const QString& mask) {
    s_.Graph.SuppressCheckEvents = true;
    for (int line = 1; line <= 10; ++line) {
        TickLine(line, false);
        for (int r = 1; r <= 7; ++r)
            s_.Options.CurveShow(r, line) = 0;
    }
    for (size_t i = 0; i < 8; ++i)
        ssframeTavo->lblTavoOKNG[i]->hide();
    for (int c = 1; c <= std::min(channelCount, 8); ++c) {
        if (mask.mid(c - 1, 1) != u"1")
            continue;
        TickLine(c, true);
        ssframeTavo->lblTavoOKNG[size_t(c - 1)]->show();
        for (int r = 1; r <= 7; ++r)
            s_.Options.CurveShow(r, c) = -1;
    }
    s_.Graph.SuppressCheckEvents = false;
}

void frmGraph::TavoModelStep(int model) {
    s_.TavoChannelCount = int16_t(TavoChannelCountOf(model));
    if (IsTavoModel(model))
        OptTavoProfile[size_t(model)]->setChecked(true);
    ssframeTavo->ShowVibrationMaxima(HasVibration(model));
    // The vibration limits the model's comparison uses, set or not.
    ssframeTavo->ShowLimitsNotice();
}

void frmGraph::OptPCBProfile_Click(int index) {
    OptionsRecord& o = s_.Options;
    o.PcbModel = int16_t(index);
    const DeviceModelInfo& model = DeviceModelTable(index);
    o.ChannelMask = DeviceModelMask(index);
    OptPCBProfile[size_t(index)]->setChecked(true);
    s_.PcbChannelCount = int16_t(model.channelCount);
    s_.PcbTempChannelCount = int16_t(model.tempChannelCount);
    LegendRebuild(s_.PcbTempChannelCount, o.ChannelMask.text());
    // The PWI grid shows the rows of the channels the model has, as the legend keeps their boxes,
    // and its verdict, marked cell and spreads are those of the rows shown.
    analysis->ShowRowsOfModel();
    tavo::ForgetJudgedByModelBefore(s_, tavo::ChosenModel::Pcb);
    // The X-v and Z-v lines as a start with this model shows them: the start lays them out by the
    // Tavo logger's model, so a board model with vibration channels chosen beside a Tavo logger
    // without them shows no X-v or Z-v curve read from what the file holds there.
    ShowVibrationLines(o.TavoModel);
    // The factory window shows the channels of the model chosen.
    FactoryFieldsFollowSettings(s_);
    // The profile shown is presented as a start with that model presents it.
    ShowSlot1ByChosenModel();
}

void frmGraph::OptTavoProfile_Click(int index) {
    s_.Options.TavoModel = int16_t(index);
    TavoModelStep(index);
    tavo::ForgetJudgedByModelBefore(s_, tavo::ChosenModel::Tavo);
    // The X-v and Z-v lines as a start with this model shows them.
    ShowVibrationLines(index);
    ShowChosenLines();
}

void frmGraph::ShowChosenLines() {
    // Before the start-up has drawn anything there is no picture to follow.
    if (!s_.GraphInitDone)
        return;
    // A line the legend no longer shows is neither drawn nor described beside the graph; one it
    // shows now has its maximum beside it, zoomed or not.
    graph->RepaintWithWholeProfileMaxima();
    for (size_t k = 0; k < 10; ++k)
        if (!graph->chkColor[k]->isChecked()) {
            graph->lblMaxTemp[k]->clear();
            graph->lblMaxSec[k]->clear();
        }
    // Nor is it read at a cursor: the Time Analysis readouts list the channels the model has.
    graph->KeepReadoutRows(s_.PcbTempChannelCount);
    // The Temp Zone view's table has a row for each channel of the model chosen.
    ShowResultsOfNewProfile();
}

void frmGraph::cboSolderPaste_Click() {
    analysis->cboSolderPaste_Click(cboSolderPaste->currentIndex());
}

void frmGraph::chkColor_Click(int index) {
    graph->chkColor_Click(index);
}

void frmGraph::sscmdTavoClear_Click() {
    // Nothing of the comparison stays, nor the channels the comparison window counted connected
    // (those slot 1 holds samples of, fewer than the model's for a run of another model): the
    // panel starts afresh with the channels of the model chosen, as a start opening the file
    // shown does. The settings keep their channel mask, the one Program Checker proposes.
    s_.Tavo.TavoPanelReady = false;
    s_.Tavo.TavoClearing = true;
    ShowFullTavoView(DeviceModelMask(s_.Options.PcbModel));
    analysis->ClearPwiRecords();
    analysis->ClearPwiTable();
    ForgetEarlierComparison();
    TakeSlot1ByChosenModel();
    s_.Tavo.TavoClearing = false;
    // The picture without the sets no name speaks for any more, and the zone labels without the
    // cleared flags.
    graph->DrawFullProfileGraph();
    graph->DrawProfileCurves();
    ShowResultsOfNewProfile();
    ShowChosenView();
}

void frmGraph::ShowChosenView() {
    // A handler raised by code shows its own panels: the view the user chose shows its own again
    // (the Tavo PWI view its PWI panel), whichever it is.
    if (OptCursorInform->isChecked())
        OptCursorInform_Click();
    else if (OptPWI->isChecked())
        OptPWI_Click();
    else if (OptTempZone->isChecked())
        OptTempZone_Click();
    else if (OptSimulation->isChecked())
        OptSimulation_Click();
}

void frmGraph::ForgetEarlierComparison() {
    tavo::ForgetWorkflow(s_);
    ssframeTempZone->clearRows();
    // Every grid went with it: the view's first reference is the one shown, as at the start.
    analysis->ShowReferenceGrid(OptSimulation->isChecked() ? PwiRecOrigPcb : PwiRecRefPcb);
}

void frmGraph::ShowResultsOfNewProfile() {
    if (OptTempZone->isChecked())
        analysis->RunTempZoneView();
}

void frmGraph::ShowSettingsTaken() {
    // Every panel that shows the oven of the settings shows the one just taken, whichever view
    // is chosen: a panel shown later never brings back the oven of the profile before.
    ssframePWI->showZoneSetPoints(s_.Options);
    ssframeSimulation->ShowLoadedRecipe();
    FactoryFieldsFollowSettings(s_);
}

void frmGraph::ShowZoneSetPoints() {
    // Only the boxes change: the zone-limit lines on the graph and the specification table stay.
    ssframePWI->showZoneSetPoints(s_.Options);
    ssframeSimulation->ShowFanValues();
}
