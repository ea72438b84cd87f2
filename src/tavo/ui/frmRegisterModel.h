#pragma once
// "Register Project": pairs a reference PCB data file with a reference Tavo data file of one
// product model and writes the pair as a project file beside them. Shown without being modal.

#include <QDialog>

struct AppState;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmRegisterModel : public QDialog {
    Q_OBJECT
  public:
    explicit frmRegisterModel(AppState& state, QWidget* parent = nullptr);

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QComboBox* cboModelList = nullptr;
    QListWidget* fileRefPCB = nullptr;
    QListWidget* fileRefTavo = nullptr;
    QLineEdit* txtRefPCB = nullptr;
    QLineEdit* txtRefTavo = nullptr;
    QListWidget* fileProject = nullptr;
    QLineEdit* txtCurProject = nullptr;
    QLineEdit* txtNewProject = nullptr;
    QPushButton* sscmdSave = nullptr;  // "Save New Project"
    QPushButton* SSCommand1 = nullptr; // "Close"

    QString folder() const { return folder_; }
    void setFolder(const QString& folder);

    void cboModelList_Click();
    void fileRefPCB_Click();
    void fileRefTavo_Click();
    void fileProject_Click();
    void sscmdSave_Click();

  private:
    void Form_Load();
    void fillLists();
    void fillDirs();
    AppState& s_;
    QString folder_;
    QString refPcbNameTag_;
    QString tavoNameTag_;
    QString refPcbPattern_;
    QString refTavoPattern_;
};
