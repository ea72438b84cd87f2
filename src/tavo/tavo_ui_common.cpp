/*
 * Small steps shared by several Tavo windows: running the file picker, storing slot 1's PWI grid,
 * filling the Cur maximum column, and deriving file and folder names from captions and options.
 */
#include "tavo/tavo_ui_common.h"

#include "analysis/analysis_ui.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "tavo/cur_max_labels.h"
#include "tavo/frmTavoFileLoad.h"

#include <QDir>
#include <QRadioButton>

namespace tavo {

bool RunTavoPicker(AppState& s, bool simulationView, QWidget* parent) {
    // Cleared before the picker opens, so a cancel left over from an earlier picker is not taken
    // as this one's.
    s.Tavo.FileLoadCancelled = false;
    frmTavoFileLoad picker(s, simulationView, parent);
    const int result = s.Dialogs->execModal(picker);
    // Only "File Load" accepts the picker; Cancel, the close box or Escape leave it rejected.
    const bool loaded = result == QDialog::Accepted && !s.Tavo.FileLoadCancelled;
    s.Tavo.FileLoadCancelled = false;
    return loaded;
}

void StoreSlot1Pwi(AppState& s, AnalysisUi& analysis, int index) {
    s.Analysis.AnalysisSlot = 0;
    analysis.AnalyzeProfilePwi();
    // Held from just before the reference option is checked until the grid is stored, then
    // lowered.
    s.Analysis.SuppressPwiRefClick = true;
    analysis.OptPWIRef[size_t(index)]->setChecked(true);
    analysis.StorePwiResults(index);
    s.Analysis.SuppressPwiRefClick = false;
}

void ShowCurMaxLabels(AppState& s) {
    CurMaxInputs in;
    in.channelCount = s.TavoChannelCount;
    in.tempChannelCount = TavoTempChannelCount(s.Options.TavoModel, s.TavoChannelCount);
    in.channelMask = s.DataChannelMask;
    // The panel counts curves from 0 and CurveShow counts from 1.
    in.curveShown = [&s](int p) { return s.Options.CurveShow(1, p + 1) != 0; };
    in.legendGreyed = s.Tavo.Hooks.legendGreyed;
    for (int ch = 1; ch <= 8; ++ch) {
        in.maxTemp[size_t(ch - 1)] = s.Graph.ChannelMaxTemp[ch];
        in.maxTime[size_t(ch - 1)] = s.Graph.ChannelMaxTime[ch];
    }
    CurMaxLabelTexts(in, s.Tavo.Labels.lblMaxTempTarg, s.Tavo.Labels.lblMaxSecTarg);
    if (s.Tavo.Hooks.labelsChanged)
        s.Tavo.Hooks.labelsChanged();
}

void ClearZoneNgFlags(AppState& s) {
    s.Tavo.ZoneNgFlags.fill(false);
}

QString FilePartOfCaption(const QString& caption) {
    QString c = caption;
    while (c.endsWith(u' '))
        c.chop(1);
    // Whichever separator comes last wins: C:\data\run1.dat followed by blanks gives run1.dat, and
    // a caption with neither separator gives -1 and so an empty result.
    const int cut = std::max(c.lastIndexOf(u'\\'), c.lastIndexOf(QDir::separator()));
    return cut < 0 ? QString() : c.mid(cut + 1);
}

QString DataFolderOrProgram(const AppState& s) {
    const QString dir = s.Options.DataDir.trimmed();
    // A blank or relative DataDir, such as data, falls back to ProgramDir.
    return !dir.isEmpty() && QDir::isAbsolutePath(dir) ? dir : s.ProgramDir;
}

} // namespace tavo
