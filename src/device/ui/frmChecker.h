#pragma once
// The "Program Checker" window: sampling time, total samples and channels for the checker's
// next run, programmed by "OK" (device/checker_programming.h). Not modal.

#include "device/checker_programming.h"

#include <QWidget>
#include <array>

struct AppState;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class frmChecker : public QWidget {
    Q_OBJECT
  public:
    frmChecker(AppState& state, QWidget* parent);

    QLabel* Label1 = nullptr;
    QComboBox* cboSampleTime = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboTotalSamples = nullptr;
    std::array<QCheckBox*, 10> sschkChannel{}; // "S1".."S8", "X-v", "Z-v"
    QCheckBox* sschkRF = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* sscmdStartTx = nullptr; // "OK"
    QPushButton* sscmdExit = nullptr;    // "Close"

    void sschkRF_Click();
    void sscmdExit_Click();
    // Programs the checker; the result of the run (Busy when the user cancelled or a value was
    // refused before anything was sent).
    program::CheckerProgramming::Result sscmdStartTx_Click();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void Form_Load();
    void fillSampleTimes(bool rf, int selection);
    void refuse(const QString& entry, const QString& allowed); // "<entry> is out of range !"
    // The channels the boxes stand for: those of the board model (PcbModel), whose layout both
    // ticks the boxes and reads them back, as the factory window and the legend show them.
    int channelCount() const;

    AppState& s_;
    program::CheckerProgramming programming_;
    bool loading_ = false;
    bool busy_ = false;   // "OK" is talking to the checker
    bool closed_ = false; // closed while busy: deleted once the run has ended
};

// The factory window's "Program Checker": shows the window not modal, or brings the open one
// forward. The window belongs to `owner` (the graph window), which outlives the factory window
// and so an operation still waiting on the checker; it stays on screen with `opener`.
frmChecker* ShowProgramChecker(AppState& s, QWidget* owner, QWidget* opener = nullptr);
