#include "tavo/tavo_panel.h"

#include "analysis/analysis_ui.h"
#include "analysis/frmSpec.h"
#include "graph/graph_ui.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "tavo/cur_max_labels.h"
#include "tavo/frmLoadProject.h"
#include "tavo/frmRegisterModel.h"
#include "tavo/frmTavoOptions.h"
#include "tavo/pwi_panel.h"
#include "tavo/tavo_engine.h"
#include "tavo/tavo_ui_common.h"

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
    FlagsDown(std::initializer_list<bool*> flags) : flags_(flags) {}
    ~FlagsDown() {
        for (bool* f : flags_)
            *f = false;
    }
    FlagsDown(const FlagsDown&) = delete;
    FlagsDown& operator=(const FlagsDown&) = delete;

  private:
    std::vector<bool*> flags_;
};

void showVerdict(QLabel* l, const QString& text) {
    if (!l)
        return;
    l->setText(text);
    QPalette pal = l->palette();
    // Palette colour 9 (blue) for OK, 12 (red) for NG.
    if (text == u"OK")
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    else if (text == u"NG")
        pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    else
        pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    l->setPalette(pal);
}

void setText(QLabel* l, const QString& text) {
    if (l)
        l->setText(text);
}

// Channel mask and temperature channels of the Tavo model, as step 2 leaves them.
void takeTavoModelMask(AppState& s) {
    const int n = s.TavoChannelCount;
    s.DataChannelMask =
        s.Options.TavoModel == 1 ? QStringLiteral("11111100") : QStringLiteral("11111111");
    s.DataTempChannelCount = int16_t(TavoTempChannelCount(s.Options.TavoModel, n));
}
} // namespace

std::optional<QString> FileTimeOfConvertedName(const QString& name) {
    if (name.size() < 15)
        return std::nullopt;
    const QString t = name.right(15); // yymmdd_hhmm.ext
    return QStringLiteral("20") + t.mid(0, 2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4, 2) + u' ' +
           t.mid(7, 2) + u':' + t.mid(9, 2);
}

TavoPanel::TavoPanel(AppState& state, GraphUi& graph, AnalysisUi& analysis, PwiPanel& pwiPanel,
                     TavoPanelControls controls, QWidget* window)
    : s_(state), graph_(graph), analysis_(analysis), pwi_(pwiPanel), c_(controls), window_(window) {
    TavoHooks& h = s_.Tavo.Hooks;
    h.fileNameCaption = [this] { return c_.lblFileName->text(); };
    h.showLoadedProfile = [this] { graph_.ShowLoadedProfile(); };
    h.labelsChanged = [this] { MirrorLabels(); };
    h.legendGreyed = [this](int box) { return graph_.legendGreyed(box); };
    h.tavoPwiTicked = [this] { return c_.chkTavoPWI->isChecked(); };
    h.redrawJudged = [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        graph_.DrawFullProfileGraph();
        graph_.DrawProfileCurves();
        QApplication::restoreOverrideCursor();
    };
    h.clearPwiTable = [this] { analysis_.ClearPwiTable(); };
    h.clearTavoPwiLabels = [this] {
        analysis_.lblTavoMaxPWI->clear();
        analysis_.lblTavoPWIOKNG->clear();
    };
    h.clearPwiRecords = [this] { analysis_.ClearPwiRecords(); };
    h.storeRefPcbPwi = [this] { StoreSlot1Pwi(s_, analysis_, 0); };
}

TavoPanel::~TavoPanel() {
    // The hooks point into this panel; the engine must not call them once it is gone.
    s_.Tavo.Hooks = TavoHooks{};
}

JudgeChecks TavoPanel::judgeChecks() const {
    JudgeChecks j;
    j.chkRefGraph = c_.chkRefGraph->isChecked();
    j.chkTargetGraph = c_.chkTargetGraph->isChecked();
    j.chkTolGraph = c_.chkTolGraph->isChecked();
    j.chkRefPCB = c_.chkRefPCB->isChecked();
    j.chkTargetPCB = c_.chkTargetPCB->isChecked();
    j.chkTolPCB = c_.chkTolPCB->isChecked();
    return j;
}

bool TavoPanel::runPicker() {
    return RunTavoPicker(s_, simulationViewSelected && simulationViewSelected(), window_);
}

void TavoPanel::runLive() {
    if (runLiveWindow) {
        runLiveWindow();
        return;
    }
    s_.Dialogs->msgBox(QStringLiteral("Live recording is not available in this version !"),
                       dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"),
                       window_);
}

void TavoPanel::MirrorLabels() {
    TavoLabels& L = s_.Tavo.Labels;
    setText(c_.lblTimeBeforePT, L.lblTimeBeforePT);
    setText(c_.lblTimeAfterPT, L.lblTimeAfterPT);
    setText(c_.lblTolBeforePT, L.lblTolBeforePT);
    setText(c_.lblTolPT, L.lblTolPT);
    setText(c_.lblTolAfterPT, L.lblTolAfterPT);
    setText(c_.lblXvLimit, L.lblXvLimit);
    setText(c_.lblZvLimit, L.lblZvLimit);
    setText(c_.lblPCBAvePTTime, L.lblPCBAvePTTime);
    setText(c_.lblAvePTTime, L.lblAvePTTime);
    setText(c_.lblTargAvePTTime, L.lblTargAvePTTime);
    for (size_t i = 0; i < 8; ++i) {
        setText(c_.lblMaxTempTavo[i], L.lblMaxTempT[i]);
        setText(c_.lblMaxSecTavo[i], L.lblMaxSecT[i]);
    }
    for (size_t i = 0; i < 10; ++i) {
        setText(c_.lblMaxTempTarg[i], L.lblMaxTempTarg[i]);
        setText(c_.lblMaxSecTarg[i], L.lblMaxSecTarg[i]);
        showVerdict(c_.lblTavoOKNG[i], L.lblTavoOKNG[i]);
    }
    showVerdict(c_.lblTavoTotalOKNG, L.lblTavoTotalOKNG);
    showVerdict(c_.lblTavoVibOKNG, L.lblTavoVibOKNG);
    showVerdict(c_.lblGraphOKNG, L.lblGraphOKNG);
    for (size_t i = 0; i < 6; ++i)
        setText(c_.lblTavoFileName[i], L.lblTavoFileName[i]);
    // A built reference makes the next step usable.
    if (L.sscmdConvRefTolGraphEnabled)
        c_.sscmdConvRefTolGraph->setEnabled(true);
    if (L.sscmdConvCurTargetGraphEnabled)
        c_.sscmdConvCurTargetGraph->setEnabled(true);
    L.sscmdConvRefTolGraphEnabled = false;
    L.sscmdConvCurTargetGraphEnabled = false;
}

void TavoPanel::ResetPanelTexts() {
    const OptionsRecord& o = s_.Options;
    TavoLabels& L = s_.Tavo.Labels;
    L.lblTimeBeforePT = QString::number(o.TimeBeforePT);
    L.lblTimeAfterPT = QString::number(o.TimeAfterPT);
    L.lblTolBeforePT = QString::number(o.TolBeforePT);
    L.lblTolAfterPT = QString::number(o.TolAfterPT);
    L.lblTolPT = QString::number(o.TolPT);
    L.lblXvLimit = QString::number(double(o.XvLimit), 'g', 7);
    L.lblZvLimit = QString::number(double(o.ZvLimit), 'g', 7);
    for (QString* t : {&L.lblPCBAvePTTime, &L.lblAvePTTime, &L.lblTargAvePTTime,
                       &L.lblTavoTotalOKNG, &L.lblTavoVibOKNG, &L.lblGraphOKNG})
        t->clear();
    for (auto* a : {&L.lblMaxTempT, &L.lblMaxSecT})
        for (QString& t : *a)
            t.clear();
    for (auto* a : {&L.lblMaxTempTarg, &L.lblMaxSecTarg, &L.lblTavoOKNG})
        for (QString& t : *a)
            t.clear();
    for (QString& t : L.lblTavoFileName)
        t.clear();
    MirrorLabels();
}

// ---------------------------------------------------------------------------------------------
// Workflow steps

void TavoPanel::sscmdLoadPCB_Click() {
    TavoState& t = s_.Tavo;
    ClearZoneNgFlags(s_);
    bool loaded = false;
    {
        FlagsDown down{&t.PcbRole, &t.TavoMode, &t.RefPcbRole};
        t.TavoMode = t.PcbRole = t.RefPcbRole = true;
        loaded = runPicker();
    }
    if (!loaded)
        return;
    BuildRefPcbSet(s_);
    t.Labels.lblTavoFileName[5].clear();
    MirrorLabels();
}

void TavoPanel::sscmdConvRefTolGraph_Click() {
    TavoState& t = s_.Tavo;
    if (t.TavoClearing)
        return;
    if (t.Labels.lblTavoFileName[0].isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("Ref PCB Profile is not Loaded !"), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("Alarm Message"), window_);
        return;
    }
    ClearZoneNgFlags(s_);
    bool loaded = false;
    {
        FlagsDown down{&t.TavoMode, &t.RefTavoRole, &t.PcbRole};
        t.TavoMode = t.RefTavoRole = true;
        t.PcbRole = false;
        loaded = runPicker();
    }
    if (!loaded)
        return;
    BuildRefTavoSet(s_);
    takeTavoModelMask(s_);
    ShowCurMaxLabels(s_);
    t.Labels.lblTavoFileName[5].clear();
    MirrorLabels();
}

void TavoPanel::sscmdConvCurTargetGraph_Click() {
    TavoState& t = s_.Tavo;
    if (Step3RunsLive(pwi_.state())) {
        if (t.Labels.lblTavoFileName[0].isEmpty() || t.Labels.lblTavoFileName[1].isEmpty()) {
            s_.Dialogs->msgBox(QStringLiteral("Ref PCB or Ref Tavo File is not Loaded !"),
                               dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm"),
                               window_);
            return;
        }
        FlagsDown down{&t.TavoMode, &t.CurTavoRole};
        t.TavoMode = t.CurTavoRole = true;
        runLive();
        return;
    }

    if (t.TavoClearing)
        return;
    ClearZoneNgFlags(s_);
    FlagsDown down{&t.TavoMode, &t.CurTavoRole, &t.PcbRole};
    t.TavoMode = t.CurTavoRole = true;
    t.PcbRole = false;
    const bool loaded = runPicker();
    t.CurTavoRole = false;
    if (!loaded)
        return;
    // Tavo mode stays raised while the set is built.
    ClearTavoJudgeLabels(s_);
    BuildCurTavoSet(s_);
    t.TavoMode = false;
    t.Labels.lblTavoFileName[3].clear();
    t.Labels.lblTavoFileName[4].clear();
    MirrorLabels();
}

void TavoPanel::sscmdTarget2PCB_Click() {
    TavoState& t = s_.Tavo;
    if (t.TavoClearing)
        return;
    ClearZoneNgFlags(s_);
    FlagsDown down{&t.TavoMode};
    t.TavoMode = true;
    // A refused or failed conversion ends the step: slot 1 is not presented as a Cur PCB, no
    // stale name is shown and no grid is stored as the Cur PCB result.
    if (!ConvertCurTavoToPcb(s_)) {
        MirrorLabels();
        return;
    }
    graph_.ShowLoadedProfile();
    ShowCurMaxLabels(s_);
    t.TavoMode = false;
    c_.lblFileName->setText(files::join(DataFolderOrProgram(s_), t.Labels.lblTavoFileName[3]));
    t.Labels.lblTavoFileName[4].clear();
    MirrorLabels();
    if (const QString name = s_.SlotFileName[SlotCurPcb]; !name.isEmpty())
        if (const auto when = FileTimeOfConvertedName(name))
            c_.lblFileTime->setText(*when);
    if (c_.chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 1);
}

void TavoPanel::sscmdDispAllGraph_Click() {
    TavoState& t = s_.Tavo;
    if (t.TavoClearing)
        return;
    {
        FlagsDown down{&t.DisplayAllMode, &t.TavoMode, &t.PcbRole};
        t.TavoMode = t.DisplayAllMode = true;
        t.PcbRole = false;
        JudgeTavoProfile(s_, judgeChecks());
    }
    s_.ActiveSlot = 0;
    MirrorLabels();
    graph_.EnableCursorLines();
}

void TavoPanel::sscmdLoadVirtualPCB_Click() {
    TavoState& t = s_.Tavo;
    ClearZoneNgFlags(s_);
    bool loaded = false;
    {
        FlagsDown down{&t.PcbRole, &t.TavoMode, &t.RefPcbRole};
        t.TavoMode = t.PcbRole = true;
        t.RefPcbRole = false;
        loaded = runPicker();
    }
    if (!loaded)
        return;
    QString name = c_.lblFileName->text();
    while (name.endsWith(u' '))
        name.chop(1);
    if (const QString part = FilePartOfCaption(name); !part.isEmpty())
        name = part;
    t.Labels.lblTavoFileName[4] = name;
    s_.SlotFileName[SlotCurPcb] = name;
    const int n = std::clamp(s_.sampleCount(s_.Options.SampleCountIdx), 0, SamplesPerChannel);
    for (int ch = 1; ch <= std::clamp<int>(s_.PcbChannelCount, 0, 8); ++ch) {
        const auto& from = s_.Store.at(SlotMain, ch).Samples;
        std::copy(from.begin(), from.begin() + n, s_.Store.at(SlotCurPcb, ch).Samples.begin());
    }
    t.Labels.lblTavoFileName[3].clear();
    ClearTavoJudgeLabels(s_);
    analysis_.ClearPwiTable();
    ShowCurMaxLabels(s_);
    MirrorLabels();
    if (c_.chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 1);
}

// ---------------------------------------------------------------------------------------------
// Launch buttons

void TavoPanel::sscmdRunCurTavo_Click() {
    FlagsDown down{&s_.Tavo.TavoMode};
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
    showModeless<frmLoadProject>(project_, s_, window_);
}

void TavoPanel::sscmdRegisterModel_Click() {
    showModeless<frmRegisterModel>(register_, s_, window_);
}

void TavoPanel::SSCommand12_Click() {
    showModeless<frmTavoOptions>(options_, s_, window_);
}

void TavoPanel::sscmdViewPWI_Click() {
    pwi_.toggle(c_.sscmdViewPWI);
}

QDialog* TavoPanel::projectWindow() const {
    return project_.data();
}

} // namespace tavo
