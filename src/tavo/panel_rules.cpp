#include "tavo/panel_rules.h"

#include "model/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tavo {

int PwiPanelHeight(PwiPanelState s) {
    return s == PwiPanelState::ShownByToggle ? kPwiPanelToggleHeight : kPwiPanelViewHeight;
}

QString ViewPwiCaption(PwiPanelState s) {
    return s == PwiPanelState::ShownByToggle ? QStringLiteral("Off PWI")
                                             : QStringLiteral("View PWI");
}

PwiPanelState TogglePwiPanel(PwiPanelState s) {
    return s == PwiPanelState::Hidden ? PwiPanelState::ShownByToggle : PwiPanelState::Hidden;
}

bool Step3RunsLive(PwiPanelState s) {
    return s == PwiPanelState::ShownByView;
}

bool CoveredByPwiPanel(PwiPanelState s, int leftTwips, int topTwips) {
    return s != PwiPanelState::Hidden && leftTwips < kPwiPanelWidth && topTwips < PwiPanelHeight(s);
}

QString FilePartOfCaption(const QString& caption) {
    QString c = caption;
    while (c.endsWith(u' '))
        c.chop(1);
    const int cut = std::max(c.lastIndexOf(u'\\'), c.lastIndexOf(QDir::separator()));
    return cut < 0 ? QString() : c.mid(cut + 1);
}

QString FileNameCaption(const AppState& s) {
    return s.Tavo.Hooks.fileNameCaption ? s.Tavo.Hooks.fileNameCaption() : s.SlotFileName[1];
}

QString DataFolderOrProgram(const AppState& s) {
    const QString dir = s.Options.DataDir.trimmed();
    return !dir.isEmpty() && QDir::isAbsolutePath(dir) ? dir : s.ProgramDir;
}

void ClearZoneNgFlags(AppState& s) {
    s.Tavo.ZoneNgFlags.fill(false);
}

void ForgetJudgedResults(AppState& s) {
    TavoLabels& L = s.Tavo.Labels;
    for (QString& v : L.lblTavoOKNG)
        v.clear();
    L.lblTavoTotalOKNG.clear();
    L.lblTavoVibOKNG.clear();
    L.lblGraphOKNG.clear();
    L.lblVibGraphOKNG.clear();
    ClearZoneNgFlags(s);
    s.Analysis.PwiResults[PwiRecCurPcb] = PwiResultRecord{};
    const TavoHooks& h = s.Tavo.Hooks;
    if (h.clearTavoPwiLabels)
        h.clearTavoPwiLabels();
    if (h.clearPwiTable)
        h.clearPwiTable();
    if (h.labelsChanged)
        h.labelsChanged();
}

QString SpeedDeltaEntry(int index) {
    const int d = SpeedDeltaOfIndex(index);
    if (d == 0)
        return QStringLiteral("0");
    return (d > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("%1").arg(std::abs(d), 2, 10, QLatin1Char('0'));
}

QString SimulationStoreName(const QString& baselineName) {
    const int dot = baselineName.indexOf(u'.');
    return (dot < 0 ? baselineName : baselineName.left(dot)) + QStringLiteral("_Sim.qpx");
}

QString DataFileNameOf(const QString& chosen) {
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".qpx") : chosen;
}

} // namespace tavo
