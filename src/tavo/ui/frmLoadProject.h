#pragma once
// "Load Project": browse to a folder, pick one of its project files (*.prj), see the two data
// files it names and load both in one go: the reference PCB profile into the Ref PCB set, then
// the reference Tavo profile into the Ref Tavo set, as steps 1 and 2 of the Tavo panel would.
// Shown without being modal; it closes itself after a complete load.

#include <QDialog>
#include <QString>

struct AppState;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmLoadProject : public QDialog {
    Q_OBJECT
  public:
    explicit frmLoadProject(AppState& state, QWidget* parent = nullptr);

    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr; // sub-folders of the project folder, ".." first
    QLineEdit* txtRefPCB = nullptr;
    QLineEdit* txtRefTavo = nullptr;
    QLineEdit* txtCurProject = nullptr;
    QListWidget* fileProject = nullptr; // "*.prj" of the folder
    QPushButton* sscmdLoadProject = nullptr;
    QPushButton* sscmdCancel = nullptr;

    QString Dir1Path() const { return dirPath_; }
    void setDir1Path(const QString& path); // Dir1 Change: the project list follows
    void Drive1_Change();
    void fileProject_Click();
    void sscmdLoadProject_Click();
    void sscmdCancel_Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Load();
    void fillProjects();
    // Steps 4 to 10 of a load for one box: false when the error path was taken.
    bool readIntoSlot1(QLineEdit* box);
    void fileNotFound(const QString& text = QStringLiteral("File is not found !"));

    AppState& s_;
    QString dirPath_;
};
