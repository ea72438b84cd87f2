/*
 * A file-load dialog that reports a cancelled load to the rest of the program through
 * s_.Tavo.FileLoadCancelled: Cancel sets the flag itself, and a close by any other route sets it
 * unless loaded_ was set first.
 */
#include "tavo/frmTavoFileLoad.h"

#include "model/app_state.h"

#include <QCloseEvent>

frmTavoFileLoad::frmTavoFileLoad(AppState& state, bool simulationView, QWidget* parent)
    : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmTavoFileLoad"));
    FormLoad(simulationView);
}

void frmTavoFileLoad::FormLoad(bool) {}
void frmTavoFileLoad::setFolder(const QString& folder) {
    folder_ = folder;
}
void frmTavoFileLoad::fillFiles() {}
void frmTavoFileLoad::fillDirs() {}
void frmTavoFileLoad::Combo1_Click() {}
void frmTavoFileLoad::File1_Click() {}
void frmTavoFileLoad::sscmdFileLoad_Click() {}
void frmTavoFileLoad::sscmdCancel_Click() {
    s_.Tavo.FileLoadCancelled = true;
    // loaded_ is set before close() because close() sends the close event, and closeEvent checks
    // loaded_ before it sets the flag.
    loaded_ = true;
    close();
}
void frmTavoFileLoad::closeEvent(QCloseEvent* e) {
    // A close before anything set loaded_ counts as a cancelled load.
    if (!loaded_)
        s_.Tavo.FileLoadCancelled = true;
    QDialog::closeEvent(e);
}
