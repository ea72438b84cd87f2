#pragma once
// "Register Project": pairs a reference PCB data file with a reference Tavo data file of one
// product model and writes the pair as a project file beside them. Shown without being modal.

#include <QDialog>

struct AppState;
class ElidedLabel;
class FilePicker;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmRegisterModel : public QDialog {
    Q_OBJECT
  public:
    explicit frmRegisterModel(AppState& state, QWidget* parent = nullptr);

    FilePicker* picker = nullptr; // Drive1, lblDir1 and Dir1: the folder of data and projects
    QComboBox* Drive1 = nullptr;
    ElidedLabel* lblDir1 = nullptr;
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

    void cboModelList_Click();
    void fileRefPCB_Click();
    void fileRefTavo_Click();
    void fileProject_Click();
    void sscmdSave_Click();

  private:
    void Form_Load();
    // Narrows the two data-file lists to a product model's files ("*" for every model's).
    void listModelFiles(const QString& model);
    AppState& s_;
    QString refPcbNameTag_;
    QString tavoNameTag_;
};
