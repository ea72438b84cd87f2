/*
 * A dialog that keeps a reference to the shared application state; the constructor names the
 * object and then runs FormLoad, and setFolder only stores the folder it is given in folder_.
 */
#include "tavo/frmRegisterModel.h"

#include "model/app_state.h"

frmRegisterModel::frmRegisterModel(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmRegisterModel"));
    // FormLoad runs after the object name is set, so anything it does sees the dialog already
    // named.
    FormLoad();
}

void frmRegisterModel::FormLoad() {}
void frmRegisterModel::setFolder(const QString& folder) {
    folder_ = folder;
}
void frmRegisterModel::fillLists() {}
void frmRegisterModel::fillDirs() {}
void frmRegisterModel::cboModelList_Click() {}
void frmRegisterModel::fileRefPCB_Click() {}
void frmRegisterModel::fileRefTavo_Click() {}
void frmRegisterModel::fileProject_Click() {}
void frmRegisterModel::sscmdSave_Click() {}
