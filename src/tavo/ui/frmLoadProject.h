#pragma once
// "Load Project": browse to a folder, pick one of its project files (*.prj), see the two data
// files it names and load both in one go: the reference PCB profile into the Ref PCB set, then
// the reference Tavo profile into the Ref Tavo set, as steps 1 and 2 of the Tavo panel would.
// Shown without being modal; it closes itself after a complete load.

#include <QDialog>
#include <QString>

struct AppState;
class ElidedLabel;
class FilePicker;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmLoadProject : public QDialog {
    Q_OBJECT
  public:
    explicit frmLoadProject(AppState& state, QWidget* parent = nullptr);

    FilePicker* picker = nullptr; // Drive1, lblDir1 and Dir1: the project folder
    QComboBox* Drive1 = nullptr;
    ElidedLabel* lblDir1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QLineEdit* txtRefPCB = nullptr;
    QLineEdit* txtRefTavo = nullptr;
    QLineEdit* txtCurProject = nullptr;
    QListWidget* fileProject = nullptr; // "*.prj" of the folder
    QPushButton* sscmdLoadProject = nullptr;
    QPushButton* sscmdCancel = nullptr;

    void fileProject_Click();
    void sscmdLoadProject_Click();
    void sscmdCancel_Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Load();
    // Loads the data file one box names into slot 1: false when it stopped, having said why (a
    // box that names no file says `noneChosen`).
    bool readIntoSlot1(QLineEdit* box, const QString& noneChosen);
    void fileNotFound(const QString& text = QStringLiteral("File is not found !"));
    // A refusal of the load: the pointer back to normal, the message under "Alarm Message".
    void alarm(const QString& text);
    // Tells what the file last read holds outside the checker's sampling tables, the pointer
    // normal while the box is up.
    void tellOutsideTables();

    AppState& s_;
    QString outsideTables_; // of the file readIntoSlot1 last loaded
};
