#pragma once
// The "Convert to Excel" window: writes the profile of slot 1 into the "Sampling Data" workbook
// beside its data file.

#include <QDialog>

struct AppState;
class QLabel;
class QProgressBar;
class QPushButton;

class frmExcelConvert : public QDialog {
    Q_OBJECT
  public:
    // fileTime: the date and time the graph window shows for the profile; empty when none is
    // loaded.
    frmExcelConvert(AppState& state, const QString& fileTime, QWidget* parent = nullptr);
    ~frmExcelConvert() override;

    static QString caption();

    QLabel* SSPanel2 = nullptr; // heading
    QLabel* SSPanel1 = nullptr; // status line
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* sscmdOK = nullptr;
    QPushButton* sscmdCancel = nullptr;

    // The export; the window closes itself when the workbook is written.
    void sscmdOK_Click();
    void sscmdCancel_Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Load();
    void Form_Activate();
    void setProgress(int percent);
    void setStatus(const QString& text);

    AppState& s_;
    QString fileTime_;
    bool busy_ = false;
    bool waitCursor_ = false;
};

// Opens the window modally, as the graph window's "Convert to Excel Data" and the factory
// window's key do. fileTime is the graph window's `lblFileTime` caption.
void OpenExcelConvert(AppState& s, const QString& fileTime, QWidget* parent);
