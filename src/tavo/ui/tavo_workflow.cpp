// The Tavo panel's workflow steps and launch buttons.
#include "tavo/ui/tavo_panel.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/frmSpec.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "tavo/cur_max_labels.h"
#include "tavo/tavo_engine.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmRegisterModel.h"
#include "tavo/ui/pwi_panel_visibility.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tavo {

namespace {
// Clears the listed workflow flags when a step ends, whichever way it ends.
class FlagsDown {
  public:
    // Copies the flag pointers. The destructor writes false through each one when the step's scope
    // ends, on an early return or an exception as well. The pointed-to flags live in s_.Tavo, so
    // they outlive every guard made here.
    FlagsDown(std::initializer_list<bool*> flags) : flags_(flags) {}
    ~FlagsDown() {
        for (bool* f : flags_)
            *f = false;
    }
    // Copying is deleted so that only the one guard in the step's scope lowers the flags, never a
    // copy that ends somewhere else.
    FlagsDown(const FlagsDown&) = delete;
    FlagsDown& operator=(const FlagsDown&) = delete;

  private:
    std::vector<bool*> flags_;
};

// Channel mask and temperature channels of the Tavo model, as step 2 leaves them.
void takeTavoModelMask(AppState& s) {
    // Replaces the mask and temperature-channel count the picker left with the ones the Tavo
    // option model and s.TavoChannelCount give. DataModel and DataChannelCount stay as loaded.
    const ProfileChannels c =
        ModelChannels(KnownTavoModel(s.Options.TavoModel), s.TavoChannelCount);
    s.DataChannelMask = c.mask;
    s.DataTempChannelCount = int16_t(c.tempChannelCount);
}
} // namespace

// Takes a snapshot of the six judge checkboxes, so JudgeTavoProfile reads plain values instead of
// widgets.
JudgeChecks TavoPanel::judgeChecks() const {
    JudgeChecks j;
    j.chkRefGraph = chkRefGraph->isChecked();
    j.chkTargetGraph = chkTargetGraph->isChecked();
    j.chkTolGraph = chkTolGraph->isChecked();
    j.chkRefPCB = chkRefPCB->isChecked();
    j.chkTargetPCB = chkTargetPCB->isChecked();
    j.chkTolPCB = chkTolPCB->isChecked();
    return j;
}

bool TavoPanel::runPicker(QString& outsideTables) {
    // simulationViewSelected may be an empty callable. The && tests it before the call, so without
    // it the picker runs in its non-Simulation role.
    return RunTavoPicker(s_, simulationViewSelected && simulationViewSelected(), window(),
                         &outsideTables);
}

void TavoPanel::runLive() {
    // Without a runLiveWindow hook the step only shows the critical message. The caller's flags
    // are still lowered by its guard.
    if (runLiveWindow) {
        runLiveWindow();
        return;
    }
    s_.Dialogs->msgBox(QStringLiteral("Live recording is not available in this version !"),
                       dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"),
                       window());
}

void TavoPanel::labelsChanged() {
    // Without the hook, the labels change in s_.Tavo.Labels but nothing is told to redraw them.
    if (s_.Tavo.Hooks.labelsChanged)
        s_.Tavo.Hooks.labelsChanged();
}

// ---------------------------------------------------------------------------------------------
// Workflow steps

void TavoPanel::sscmdLoadPCB_Click() {
    TavoState& t = s_.Tavo;
    // Zone NG flags are cleared before the picker opens, so a cancelled pick also leaves them
    // cleared.
    ClearZoneNgFlags(s_);
    bool loaded = false;
    QString outsideTables;
    {
        // The guard is scoped to this block, so all three role flags are down again before
        // BuildRefPcbSet runs. Raising all three tells the picker it loads the Ref PCB.
        FlagsDown down{&t.PcbRole, &t.TavoMode, &t.RefPcbRole};
        t.TavoMode = t.PcbRole = t.RefPcbRole = true;
        loaded = runPicker(outsideTables);
    }
    if (!loaded)
        return;
    BuildRefPcbSet(s_);
    t.Labels.lblTavoFileName[5].clear();
    labelsChanged();
    settings::TellSamplingOutsideTables(s_, outsideTables, window());
}

void TavoPanel::sscmdConvRefTolGraph_Click() {
    TavoState& t = s_.Tavo;
    // While clearing is in progress the step does nothing and shows no message.
    if (t.TavoClearing)
        return;
    // Step 2 needs the Ref PCB from step 1. Label 0 holds its name, and an empty name refuses the
    // step before anything loads.
    if (t.Labels.lblTavoFileName[0].isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("Ref PCB Profile is not Loaded !"), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("Alarm Message"), window());
        return;
    }
    ClearZoneNgFlags(s_);
    bool loaded = false;
    QString outsideTables;
    {
        FlagsDown down{&t.TavoMode, &t.RefTavoRole, &t.PcbRole};
        t.TavoMode = t.RefTavoRole = true;
        // PcbRole is lowered explicitly, so the picker reads the Ref Tavo role and not a PCB role.
        t.PcbRole = false;
        loaded = runPicker(outsideTables);
    }
    if (!loaded)
        return;
    BuildRefTavoSet(s_);
    // The mask is taken after the set is built, so what the Tavo model gives overrides what the
    // load left.
    takeTavoModelMask(s_);
    ShowCurMaxLabels(s_);
    t.Labels.lblTavoFileName[5].clear();
    labelsChanged();
    settings::TellSamplingOutsideTables(s_, outsideTables, window());
}

void TavoPanel::sscmdConvCurTargetGraph_Click() {
    TavoState& t = s_.Tavo;
    // The live path checks the same two labels but skips the TavoClearing test and the zone NG
    // clearing. Its guard lowers both flags once runLive returns.
    if (Step3RunsLive(pwiVisibility_.state())) {
        if (t.Labels.lblTavoFileName[0].isEmpty() || t.Labels.lblTavoFileName[1].isEmpty()) {
            s_.Dialogs->msgBox(QStringLiteral("Ref PCB or Ref Tavo File is not Loaded !"),
                               dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm"),
                               window());
            return;
        }
        FlagsDown down{&t.TavoMode, &t.CurTavoRole};
        t.TavoMode = t.CurTavoRole = true;
        runLive();
        return;
    }

    if (t.TavoClearing)
        return;
    // The current run is cut to the references' window: without both it is refused before the
    // picker loads and draws anything.
    if (t.Labels.lblTavoFileName[0].isEmpty() || t.Labels.lblTavoFileName[1].isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("Ref PCB or Ref Tavo File is not Loaded !"),
                           dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm"),
                           window());
        return;
    }
    ClearZoneNgFlags(s_);
    // Unlike steps 1 and 2, this guard spans the rest of the method: TavoMode must stay raised
    // through BuildCurTavoSet. Only the role flag is dropped right after the picker.
    FlagsDown down{&t.TavoMode, &t.CurTavoRole, &t.PcbRole};
    t.TavoMode = t.CurTavoRole = true;
    t.PcbRole = false;
    QString outsideTables;
    const bool loaded = runPicker(outsideTables);
    t.CurTavoRole = false;
    if (!loaded)
        return;
    // Tavo mode stays raised while the set is built.
    ClearTavoJudgeLabels(s_);
    BuildCurTavoSet(s_);
    // Lowered here, before the labels are redrawn. The guard writes false again on exit, which
    // changes nothing.
    t.TavoMode = false;
    UnnameSteps(s_, 3, 4);
    labelsChanged();
    settings::TellSamplingOutsideTables(s_, outsideTables, window());
}

void TavoPanel::sscmdTarget2PCB_Click() {
    TavoState& t = s_.Tavo;
    if (t.TavoClearing)
        return;
    ClearZoneNgFlags(s_);
    // The guard makes sure TavoMode is lowered even when the conversion is refused and the step
    // returns early.
    FlagsDown down{&t.TavoMode};
    t.TavoMode = true;
    // A refused or failed conversion ends the step: slot 1 is not presented as a Cur PCB, no
    // stale name is shown and no grid is stored as the Cur PCB result.
    if (!ConvertCurTavoToPcb(s_)) {
        labelsChanged();
        return;
    }
    // The prediction is a board: shown, and its maxima in the "Cur" column, by the board's model.
    TakeBoardLayout(s_);
    graph_.ShowLoadedProfile();
    ShowCurMaxLabels(s_);
    t.TavoMode = false;
    // The caption is the name in label 3, joined to the folder that DataFolderOrProgram gives.
    emit fileCaptionChanged(files::join(DataFolderOrProgram(s_), t.Labels.lblTavoFileName[3]));
    t.Labels.lblTavoFileName[4].clear();
    labelsChanged();
    // A run time is sent only when the Cur PCB slot has a name and RunTimeFromName reads a time
    // from it. Otherwise no fileTimeChanged is emitted.
    if (const QString name = s_.SlotFileName[SlotCurPcb]; !name.isEmpty())
        if (const auto when = RunTimeFromName(name))
            emit fileTimeChanged(*when);
    // Grid 1 is the Cur PCB reference. With no source given, the grid takes the name of slot 1's
    // file.
    if (chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 1);
}

void TavoPanel::sscmdDispAllGraph_Click() {
    TavoState& t = s_.Tavo;
    if (t.TavoClearing)
        return;
    {
        // Judging runs with DisplayAllMode and TavoMode raised and PcbRole lowered. All three are
        // down again before the active slot and labels are reset.
        FlagsDown down{&t.DisplayAllMode, &t.TavoMode, &t.PcbRole};
        t.TavoMode = t.DisplayAllMode = true;
        t.PcbRole = false;
        JudgeTavoProfile(s_, judgeChecks());
    }
    s_.ActiveSlot = 0;
    labelsChanged();
    graph_.EnableCursorLines();
}

void TavoPanel::sscmdLoadVirtualPCB_Click() {
    TavoState& t = s_.Tavo;
    ClearZoneNgFlags(s_);
    bool loaded = false;
    QString outsideTables;
    {
        FlagsDown down{&t.PcbRole, &t.TavoMode, &t.RefPcbRole};
        // The same roles as step 1 except RefPcbRole, so the picker loads a plain PCB profile and
        // not the reference.
        t.TavoMode = t.PcbRole = true;
        t.RefPcbRole = false;
        loaded = runPicker(outsideTables);
    }
    if (!loaded)
        return;
    QString name = FileNameCaption(s_);
    // Trailing spaces are trimmed before FilePartOfCaption. When that returns an empty string, the
    // trimmed caption is kept as the name.
    while (name.endsWith(u' '))
        name.chop(1);
    if (const QString part = FilePartOfCaption(name); !part.isEmpty())
        name = part;
    // Another Cur PCB profile: nothing judged or measured of the one before stays.
    ForgetJudgedResults(s_);
    t.Labels.lblTavoFileName[4] = name;
    s_.SlotFileName[SlotCurPcb] = name;
    // n is clamped to 0..SamplesPerChannel and the channel loop to at most 8. For example,
    // PcbChannelCount 10 copies channels 1 to 8, and a count of 0 or less copies none. Elements of
    // SlotCurPcb past n keep what they held.
    const int n = std::clamp(s_.sampleCount(s_.Options.SampleCountIdx), 0, SamplesPerChannel);
    for (int ch = 1; ch <= std::clamp<int>(s_.PcbChannelCount, 0, 8); ++ch) {
        const auto& from = s_.Store.at(SlotMain, ch).Samples;
        std::copy(from.begin(), from.begin() + n, s_.Store.at(SlotCurPcb, ch).Samples.begin());
    }
    // Label 3, which the conversion step shows as the caption, is cleared: the Cur PCB now comes
    // from a file.
    t.Labels.lblTavoFileName[3].clear();
    ClearTavoJudgeLabels(s_);
    ShowCurMaxLabels(s_);
    labelsChanged();
    if (chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 1);
    settings::TellSamplingOutsideTables(s_, outsideTables, window());
}

// ---------------------------------------------------------------------------------------------
// Launch buttons

void TavoPanel::sscmdRunCurTavo_Click() {
    FlagsDown down{&s_.Tavo.TavoMode};
    // The two launch buttons differ only in TavoMode during the live window: raised here, lowered
    // for the Ref PCB run. Both end with it false.
    s_.Tavo.TavoMode = true;
    runLive();
}

void TavoPanel::sscmdRunRefPCB_Click() {
    FlagsDown down{&s_.Tavo.TavoMode};
    s_.Tavo.TavoMode = false;
    runLive();
}

namespace {
// A modeless window of the panel: one at a time, brought to the front when already open.
template <class W> void showModeless(QPointer<QDialog>& slot, AppState& s, QWidget* parent) {
    // The QPointer turns null once WA_DeleteOnClose deletes a closed window, so the next click
    // builds a new one. While one is open, the click only brings it forward.
    if (!slot) {
        auto* w = new W(s, parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setModal(false);
        slot = w;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}
} // namespace

void TavoPanel::sscmdLoadProject_Click() {
    // Each window type has its own slot, so a project window and a register window can be open
    // together.
    showModeless<frmLoadProject>(project_, s_, window());
}

void TavoPanel::sscmdRegisterModel_Click() {
    showModeless<frmRegisterModel>(register_, s_, window());
}

} // namespace tavo
