#pragma once
// The model-filtered profile picker of the Tavo workflow: lists the data files that carry the
// kind tag of its role (and, with a reference PCB in use, its product model), and loads the
// chosen one into slot 1 with the role's channel plan. "Close" and the title-bar close box set
// FileLoadCancelled; a load that fails leaves slot 1 as it was.

#include "tavo/kind_tags.h"

#include <QDialog>

struct AppState;
class ElidedLabel;
class FilePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmTavoFileLoad : public QDialog {
    Q_OBJECT
  public:
    // simulationView: the graph window shows the "Simulation" view (tells Orig PCB from Cur PCB).
    frmTavoFileLoad(AppState& state, bool simulationView, QWidget* parent = nullptr);

    FilePicker* picker = nullptr; // Drive1, lblDir1 and Dir1: the folder File Load reads from
    QComboBox* Drive1 = nullptr;
    ElidedLabel* lblDir1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* lblListed = nullptr; // which files the list offers, or that the folder has none
    QLineEdit* txtFileName = nullptr;
    QPushButton* sscmdFileLoad = nullptr;
    QPushButton* sscmdCancel = nullptr;

    tavo::PickerRole role() const { return role_; }
    // What the file loaded holds outside the checker's sampling tables, for its opener to tell
    // once the step has drawn it (empty when nothing, or nothing was loaded).
    const QString& outsideTablesText() const { return outsideTables_; }

    void Combo1_Click();
    void File1_Click();
    void sscmdFileLoad_Click();
    void sscmdCancel_Click();

    void reject() override;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void Form_Load(bool simulationView);
    void filesListed(); // Dir1 Change: File1 lists the folder with its pattern unchanged
    AppState& s_;
    tavo::PickerRole role_ = tavo::PickerRole::CurTavo;
    QString tag_;
    QString pattern_;
    bool loaded_ = false;
    QString outsideTables_;
};
