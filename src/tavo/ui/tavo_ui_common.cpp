#include "tavo/ui/tavo_ui_common.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "tavo/ui/frmTavoFileLoad.h"

#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>

namespace tavo {

bool RunTavoPicker(AppState& s, bool simulationView, QWidget* parent, QString* outsideTables) {
    s.Tavo.FileLoadCancelled = false;
    // The picker reads by the channel plan of its role; a picker that loads nothing leaves the
    // plan of the profile still loaded, by which the next redraw lays that profile out.
    const int16_t model = s.DataModel, channels = s.DataChannelCount,
                  temps = s.DataTempChannelCount;
    const QString mask = s.DataChannelMask;
    frmTavoFileLoad picker(s, simulationView, parent);
    const int result = s.Dialogs->execModal(picker);
    // Only "File Load" accepts the picker; Cancel, the close box or Escape leave it rejected.
    const bool loaded = result == QDialog::Accepted && !s.Tavo.FileLoadCancelled;
    s.Tavo.FileLoadCancelled = false;
    if (outsideTables)
        *outsideTables = loaded ? picker.outsideTablesText() : QString();
    if (!loaded) {
        s.DataModel = model;
        s.DataChannelCount = channels;
        s.DataTempChannelCount = temps;
        s.DataChannelMask = mask;
    }
    return loaded;
}

void StoreSlot1Pwi(AppState& s, AnalysisUi& analysis, int index, const QString& source) {
    s.Analysis.AnalysisSlot = 0;
    analysis.AnalyzeProfilePwi();
    s.Analysis.SuppressPwiRefClick = true;
    analysis.ssframePWI->OptPWIRef[size_t(index)]->setChecked(true);
    analysis.StorePwiResults(index, source);
    s.Analysis.SuppressPwiRefClick = false;
}

void ForgetGoneProject(const QString& path, QListWidget& list, const QString& name) {
    if (QFileInfo(path).exists())
        return;
    for (int i = list.count() - 1; i >= 0; --i)
        if (list.item(i)->text() == name)
            delete list.takeItem(i);
}

} // namespace tavo
