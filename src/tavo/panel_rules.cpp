/*
 * Rules of the Tavo panel that need no widget, all applied to the shared AppState. They size and
 * caption the PWI panel from its state, and derive file names and speed-list entries. They also
 * explain vibration limits as raw values. The Forget functions are layered, and each clears a
 * wider part of the state than the last: ForgetJudgedResults is the base. ForgetCurrentSets and
 * ForgetWorkflowSteps build on it, and ForgetWorkflow builds on ForgetWorkflowSteps. The
 * simulation baseline goes only through the optional forgetSimulationBaseline hook, which is
 * checked before each call.
 */
#include "tavo/panel_rules.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/profile_store.h"
#include "platform/numeric.h"
#include "tavo/tavo_engine.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace tavo {

int PwiPanelHeight(PwiPanelState s) {
    // Hidden and ShownByView both give the full height; only the toggle's state is shorter.
    return s == PwiPanelState::ShownByToggle ? kPwiPanelToggleHeight : kPwiPanelViewHeight;
}

QString ViewPwiCaption(PwiPanelState s) {
    // The caption is "View PWI" also while the Tavo PWI view shows the panel.
    return s == PwiPanelState::ShownByToggle ? QStringLiteral("Off PWI")
                                             : QStringLiteral("View PWI");
}

PwiPanelState TogglePwiPanel(PwiPanelState s) {
    // ShownByView toggles to Hidden as well, never to ShownByToggle.
    return s == PwiPanelState::Hidden ? PwiPanelState::ShownByToggle : PwiPanelState::Hidden;
}

bool Step3RunsLive(PwiPanelState s) {
    return s == PwiPanelState::ShownByView;
}

QString FilePartOfCaption(const QString& caption) {
    QString c = caption;
    while (c.endsWith(u' '))
        c.chop(1);
    // The later of the two separators wins. Trailing blanks were stripped first, so "C:\run\a.qpx
    // " gives "a.qpx".
    const int cut = std::max(c.lastIndexOf(u'\\'), c.lastIndexOf(QDir::separator()));
    return cut < 0 ? QString() : c.mid(cut + 1);
}

QString FileNameCaption(const AppState& s) {
    // The hook is optional; without it the caption falls back to the name held for slot 1.
    return s.Tavo.Hooks.fileNameCaption ? s.Tavo.Hooks.fileNameCaption() : s.SlotFileName[1];
}

QString DataFolderOrProgram(const AppState& s) {
    return datafolder::NamedFilesFolder(s.Options.DataDir.text(), s.ProgramDir);
}

void ClearZoneNgFlags(AppState& s) {
    s.Tavo.ZoneNgFlags.fill(false);
}

void ForgetJudgedResults(AppState& s) {
    s.Analysis.PwiResults[PwiRecCurPcb] = PwiResultRecord{};
    const TavoHooks& h = s.Tavo.Hooks;
    if (h.clearPwiTable)
        h.clearPwiTable();
    ClearVerdicts(s, Verdicts::AndPwi);
}

int VibrationLimitFirstNgRaw(float limit) {
    // A limit whose raw equivalent passes 32767, the top of a signed 16-bit value, gives 0 like an
    // unset one.
    if (!VibrationLimitSet(limit) || double(limit) * VibrationUnitsPerLimit > 32767)
        return 0;
    // 1000 x the limit, settled on the judgement's own comparison of the raw value.
    int raw = int(std::ceil(double(limit) * VibrationUnitsPerLimit));
    // The float limit is not exact: 0.2f is slightly above 0.2, so the product ceils to 201. The
    // first loop steps back while the value below still reaches the limit. The second loop then
    // moves up until a value does, so the result matches the judgement's own test.
    while (raw > 0 && VibrationReachesLimit(raw - 1, limit))
        --raw;
    while (!VibrationReachesLimit(raw, limit))
        ++raw;
    return raw;
}

QString VibrationLimitNote(double limit) {
    if (!VibrationLimitSet(float(limit)))
        return {};
    const int raw = VibrationLimitFirstNgRaw(float(limit));
    // The limit is set here, so 0 can only mean that no 16-bit raw value reaches it.
    if (raw == 0)
        return QStringLiteral("No raw value reaches it");
    return QStringLiteral("NG from raw %1").arg(raw);
}

QString VibrationLimitRule() {
    return QStringLiteral("The X-v and Z-v limits are not in g: a limit L is reached at a raw "
                          "value of 1000 x L, which the maxima show (raw / 3000 g, rounded) as "
                          "about L/3 g. A raw value at or over it is NG, one below is OK.");
}

void ResetTavoLabels(AppState& s) {
    const OptionsRecord& o = s.Options;
    TavoLabels& L = s.Tavo.Labels;
    // The record is reset first, so every field not refilled below (file names, maxima, verdicts)
    // goes blank.
    L = TavoLabels{};
    L.lblTimeBeforePT = QString::number(o.TimeBeforePT);
    L.lblTimeAfterPT = QString::number(o.TimeAfterPT);
    L.lblTolBeforePT = QString::number(o.TolBeforePT);
    L.lblTolAfterPT = QString::number(o.TolAfterPT);
    L.lblTolPT = QString::number(o.TolPT);
    // Seven significant digits show a float limit without the digits of its widening to double:
    // 0.2f gives "0.2", not "0.200000003".
    L.lblXvLimit = QString::number(double(o.XvLimit), 'g', 7);
    L.lblZvLimit = QString::number(double(o.ZvLimit), 'g', 7);
}

namespace {
// The comparison sets are named no more, so nothing draws them; slot 1 is the set shown.
void unnameComparisonSets(AppState& s) {
    for (int slot = SlotCurTavo; slot <= SlotRefPcbLow; ++slot)
        s.SlotFileName[slot].clear();
    // Character i-1 of the mask stands for slot i, so only slot 1 stays marked as shown.
    s.ShownSlotMask = QStringLiteral("100000000");
    s.ActiveSlot = 0;
}
} // namespace

void ForgetWorkflowSteps(AppState& s) {
    ResetTavoLabels(s);
    // Only the Ref and Cur PCB records are cleared here; ForgetWorkflow clears the Orig and Sim
    // records on top.
    for (int r : {PwiRecRefPcb, PwiRecCurPcb})
        s.Analysis.PwiResults[size_t(r)] = PwiResultRecord{};
    unnameComparisonSets(s);
    ForgetJudgedResults(s);
}

void ForgetWorkflow(AppState& s) {
    ForgetWorkflowSteps(s);
    for (int r : {PwiRecOrigPcb, PwiRecSimPcb})
        s.Analysis.PwiResults[size_t(r)] = PwiResultRecord{};
    // This hook is optional; without it the simulation baseline is left as it is.
    if (s.Tavo.Hooks.forgetSimulationBaseline)
        s.Tavo.Hooks.forgetSimulationBaseline();
}

void ForgetCurrentSets(AppState& s) {
    TavoLabels& L = s.Tavo.Labels;
    for (int i = 2; i <= 4; ++i)
        L.lblTavoFileName[size_t(i)].clear();
    for (auto* a : {&L.lblMaxTempTarg, &L.lblMaxSecTarg})
        for (QString& t : *a)
            t.clear();
    L.lblTargAvePTTime.clear();
    for (int slot : {SlotCurTavo, SlotCurPcb})
        UnnameSlot(s, slot);
    ForgetJudgedResults(s);
}

void ForgetJudgedByModelBefore(AppState& s, ChosenModel which) {
    TavoLabels& L = s.Tavo.Labels;
    // A new PCB model keeps the Tavo maxima and clears only the verdicts below.
    if (which == ChosenModel::Tavo) {
        for (auto* a : {&L.lblMaxTempT, &L.lblMaxSecT})
            for (QString& t : *a)
                t.clear();
        for (auto* a : {&L.lblMaxTempTarg, &L.lblMaxSecTarg})
            for (QString& t : *a)
                t.clear();
    }
    ClearVerdicts(s, Verdicts::OfTheJudgement);
}

void UnnameSlot(AppState& s, int slot) {
    s.SlotFileName[slot].clear();
    // A mask shorter than the slot number is left untouched; slot 1 maps to index 0.
    if (s.ShownSlotMask.size() >= slot)
        s.ShownSlotMask[slot - 1] = u'0';
}

void ForgetStepsOfSlot(AppState& s, int slot) {
    // Only the Tavo sets, from SlotCurTavo to SlotRefTavoLow, are handled; any other slot changes
    // nothing.
    if (slot < SlotCurTavo || slot > SlotRefTavoLow)
        return;
    // The Ref Tavo set and its band (slots 3 to 5), which go together, or the Cur Tavo set
    // (slot 2) and what was judged and predicted from it.
    if (slot != SlotCurTavo) {
        UnnameSteps(s, 1, 1);
        for (int refTavo : {SlotRefTavo, SlotRefTavoHigh, SlotRefTavoLow})
            UnnameSlot(s, refTavo);
    }
    // Every slot in range drops the current sets and what was judged from them.
    ForgetCurrentSets(s);
    // The simulation's baseline, result and its zone-corrected twin (slots 3, 2 and 4).
    if (slot <= SlotRefTavoHigh && s.Tavo.Hooks.forgetSimulationBaseline)
        s.Tavo.Hooks.forgetSimulationBaseline();
}

QString SpeedDeltaEntry(int index) {
    // For example, index 5 gives 25 and "+25", index 35 gives -5 and "-05", and a negative index
    // gives "0".
    const int d = SpeedDeltaOfIndex(index);
    if (d == 0)
        return QStringLiteral("0");
    return (d > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("%1").arg(std::abs(d), 2, 10, QLatin1Char('0'));
}

QString SimulationStoreName(const QString& baselineName) {
    // "Run.A.qpx" gives "Run_Sim.qpx", and a name without a dot gets "_Sim.qpx" appended whole.
    const int dot = baselineName.indexOf(u'.');
    return (dot < 0 ? baselineName : baselineName.left(dot)) + QStringLiteral("_Sim.qpx");
}

QString DataFileNameOf(const QString& chosen) {
    // Only the file-name part is checked: "run" becomes "run.qpx", while "run.txt" stays as typed.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".qpx") : chosen;
}

} // namespace tavo
