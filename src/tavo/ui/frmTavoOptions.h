#pragma once
// "Tavo Options": the start and end temperatures of the reference PCB window, the three
// High-Low tolerances, the two vibration limits and the peak-time method. Shown without being
// modal; OK stores the values in the settings record and options.cfg and refreshes the Tavo
// panel's tolerance and limit texts. Other limits take effect at once: the sets of steps 1 to 3
// are cut again by the start and end temperatures and the peak-time method, the bands follow
// the tolerances and no verdict judged against the limits before stays shown.

#include <QDialog>
#include <functional>

struct AppState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmTavoOptions : public QDialog {
    Q_OBJECT
  public:
    explicit frmTavoOptions(AppState& state, QWidget* parent = nullptr);

    QCheckBox* chkBond = nullptr;
    QCheckBox* chkSkipCurTavo = nullptr;  // kept hidden; nothing reads it
    QLineEdit* txtTimeBeforePT = nullptr; // Tavo start temperature, degrees
    QLineEdit* txtTimeAfterPT = nullptr;  // Tavo end temperature, degrees
    QLineEdit* txtTolBeforePT = nullptr;
    QLineEdit* txtTolAfterPT = nullptr;
    QLineEdit* txtTolPT = nullptr;
    QLineEdit* txtXvLimit = nullptr;
    QLineEdit* txtZvLimit = nullptr;
    // After each limit, the maximum in g (as the Tavo panel shows X-v and Z-v) at which the
    // limit typed is reached.
    QLabel* lblXvLimitNote = nullptr;
    QLabel* lblZvLimitNote = nullptr;
    QPushButton* sscmdEnter = nullptr; // "OK"
    QPushButton* sscmdExit = nullptr;  // "Close"

    void sscmdEnter_Click();
    void sscmdExit_Click();

    // OK stored other limits: the picture is to show the bands and zones as they are now.
    std::function<void()> limitsChanged;

  private:
    void Form_Load();
    AppState& s_;
};
