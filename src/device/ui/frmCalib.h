#pragma once
// The calibration window: the checker's per-channel offsets ("Old ?" reads them, "New Set"
// writes them) beside each channel's average of the last run (device/calibration.h). Not modal.

#include "device/calibration.h"

#include <QWidget>
#include <array>
#include <optional>

struct AppState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The up-down arrows beside a new-offset box: two small buttons, the box text is the state.
class OffsetArrows : public QWidget {
    Q_OBJECT
  public:
    explicit OffsetArrows(QWidget* parent);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
  signals:
    void UpClick();
    void DownClick();
};

class frmCalib : public QWidget {
    Q_OBJECT
  public:
    frmCalib(AppState& state, QWidget* parent);

    // Columns 0..7 "CH1".."CH8", 8 "X-v", 9 "Y-v".
    std::array<QLabel*, 10> lblCH{};
    std::array<QLineEdit*, 10> txtOldTempOffset{};
    std::array<QLineEdit*, 10> txtTempOffset{};
    std::array<OffsetArrows*, 10> UpDown1{};
    std::array<QLineEdit*, 10> txtAverage{};
    std::array<QLabel*, 2> lblUnitG{}; // "(g)" beside the X-v and Y-v headings
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QCheckBox* sschkRF = nullptr;
    QPushButton* SSCommand3 = nullptr; // "Old ?"
    QPushButton* SSCommand1 = nullptr; // "New Set"
    QPushButton* SSCommand2 = nullptr; // "Close"

    void Form_Activate();
    void sschkRF_Click();
    // True when the offsets were read (or written) and the window shows them.
    bool SSCommand3_Click();
    bool SSCommand1_Click();
    void SSCommand2_Click();
    void UpDown1_UpClick(int index);
    void UpDown1_DownClick(int index);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void Form_Load();
    void showColumn(int column, bool shown);
    bool finish(); // after a read or write: false when the window was closed meanwhile
    // Shows a read or write that was given up as such; true when it was done.
    bool succeeded(calib::Outcome o);

    AppState& s_;
    bool busy_ = false;
    bool closed_ = false;
    // What the last "Old ?" read into each column's new-offset box: its code and the box's text.
    std::array<std::optional<calib::ReadOffset>, 10> read_;
};

// "Calibration Setting": shows the window not modal, or brings the open one forward. The
// window belongs to `owner` (the graph window) and stays on screen with `opener`.
frmCalib* ShowCalibration(AppState& s, QWidget* owner, QWidget* opener = nullptr);
