#pragma once
// The Memory Store window: choose the folder and name of the data file, then "Receive Data"
// downloads the run in the checker's memory into it (device/memory_download.h).

#include "device/memory_download.h"

#include <QDialog>
#include <QElapsedTimer>

struct AppState;
class ElidedLabel;
class FilePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class frmNormalDisplay : public QDialog {
    Q_OBJECT
  public:
    explicit frmNormalDisplay(AppState& state, QWidget* parent = nullptr);

    FilePicker* picker = nullptr; // Drive1, lblDir1 and Dir1: where the data file is written
    QComboBox* Drive1 = nullptr;
    ElidedLabel* lblDir1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr; // the data files of the folder
    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* sscmdRxData = nullptr;
    QPushButton* sscmdCancel = nullptr;

    void File1_Click();
    void sscmdRxData_Click();
    void sscmdCancel_Click();
    MemoryDownload::Result lastResult() const { return lastResult_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Load();
    void showProgress();

    AppState& s_;
    MemoryDownload download_;
    bool downloading_ = false;
    QElapsedTimer progressShown_;
    int pendingBar_ = 0;
    QString pendingStatus_;
    MemoryDownload::Result lastResult_ = MemoryDownload::Result::Busy;
};

// The graph window's "Memory Store" command: shows the window modally.
void ShowMemoryStore(AppState& s, QWidget* parent = nullptr);
