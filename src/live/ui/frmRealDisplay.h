#pragma once
// The live-run window: records a run from the checker while the graph window draws it, in one
// of three roles (current Tavo, reference Tavo, reference PCB run) chosen by the workflow flags
// TavoMode and CurTavoRole that the opener sets before showing it. After the run it saves the
// profile and hands it on to the Tavo comparison, chosen by the graph window's view.

#include "live/live_run.h"
#include "live/run_end.h"
#include "live/run_questions.h"
#include "platform/ui/panel_widgets.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

struct AppState;
class FilePicker;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The role a window is opened in.
enum class LiveRole { RefPcb, RefTavo, CurTavo };

class frmRealDisplay : public QDialog, public live::LiveView {
    Q_OBJECT
  public:
    // The role is read from s.Tavo.TavoMode and s.Tavo.CurTavoRole as the window loads.
    explicit frmRealDisplay(AppState& state, QWidget* parent = nullptr);
    ~frmRealDisplay() override;

    LiveRole role() const { return role_; }

    FilePicker* picker = nullptr; // Drive1, lblDir1 and Dir1: the folder Save writes in
    QComboBox* Drive1 = nullptr;
    ElidedLabel* lblDir1 = nullptr;
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr; // the runs of the folder that match the role's pattern
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtRealRunTime = nullptr;
    QLabel* SSPanelTime = nullptr;
    QLabel* lblTime = nullptr;
    // Beside a run time shorter than the whole record: that it is, and the whole record's length.
    QLabel* lblRunTimeNote = nullptr;
    QGroupBox* ssfrmComStatus = nullptr;
    QRadioButton* ssoptTx = nullptr;
    QRadioButton* ssoptRx = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    std::array<QLabel*, 10> lblSValue{};
    std::array<QLabel*, 10> lblSensor{};
    std::array<QLabel*, 10> lblUnit{};
    QLabel* lblStartMeasAirTemp = nullptr;
    QLabel* lblStartMeasIntTemp = nullptr;
    QLabel* lblStartMeasBatVolt = nullptr;
    QPushButton* sscmdStart = nullptr;
    QPushButton* sscmdStop = nullptr;
    QPushButton* sscmdSave = nullptr;
    QPushButton* sscmdCancel = nullptr;
    QCheckBox* sschkCalib = nullptr;
    QLabel* lblWaitTime = nullptr;
    QTimer Timer1; // seconds of the run
    QTimer Timer2; // poll loop
    QTimer Timer3; // calibration countdown

    void File1_Click();

    void sscmdStart_Click();
    void sscmdStop_Click();
    // The user has finished typing a run time (Enter, or left the box).
    void txtRealRunTime_EditingFinished();
    live::SaveResult sscmdSave_Click();
    void sscmdCancel_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Outcome of the last Start, for the opener and tests.
    live::StartResult lastStart() const { return lastStart_; }
    // The window has finished (Close ran).
    bool closed() const { return closed_; }

    // live::LiveView
    void drawLiveFrame() override;
    void startLegend(int line, bool used, int32_t penColor) override;
    void runLegend(int line, bool open, int32_t penColor) override;
    double plotScaleWidth() const override;
    double plotScaleHeight() const override;
    void beginPlot() override;
    void endPlot() override;
    void plotPoint(int32_t color, int32_t x, int32_t y) override;
    void plotLine(int32_t color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void windowBoxes(const QString& secStart, const QString& secEnd, const QString& tempStart,
                     const QString& tempEnd) override;
    void sampleLabels(const QString& sampleTime, const QString& totalSamples) override;
    void clearRunLabels() override;
    void clearTavoResultLabels() override;
    bool tavoViewSelected() const override;
    void fileLabels(const QString& path, const QString& time) override;
    void fileTimeLabel(const QString& time) override;
    void showRunEnd(const live::RunEndReadouts& r) override;
    void enableCursorLines() override;
    void showLoadedProfile() override;
    void storeCurrentPcbPwi() override;
    void closeWindow() override;
    void lamps(bool tx, bool rx) override;
    void clearReadouts() override;
    void readout(int line, const QString& text) override;
    void timeText(const QString& text) override;
    void progress(double percent) override;
    void status(const QString& text) override;
    QString runTimeText() const override;
    void setRunTimeText(const QString& text) override;
    QString fileNameText() const override;
    void savedAs(const QString& folder, const QString& fileName) override;
    QString folder() const override;
    double batteryLimitVolts() const override;
    bool calibTicked() const override;
    void calibDone() override;
    void secondsTimer(bool on) override;
    void loopTimer(bool on) override;
    void calibTimer(bool on) override;
    void pointer(int shape) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override; // Escape: as the window system's close
    // The opener's close (the graph window's: the program ends) waits for this window.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Form_Load();
    void closeSteps();
    bool recording() const; // a run is under way: started and not yet ended
    bool stopping() const;  // the run under way ends whatever is answered
    // A run recorded and not saved goes only when the user says so: asked, and the answer
    // carried out. False when the run stays.
    bool runMayGo(live::RunGoes why);
    // The close once nothing runs any more: a run not saved is asked about first (Yes saves it,
    // No lets it go, Cancel keeps the window open with it). False when the window stays open.
    bool finishClose();
    // The program is to end: false while it must wait for this window.
    bool programEnding();
    void endRunQuestions();
    // `text` becomes the run time in effect, and the note beside it follows.
    void takeRunTime(const QString& text);

    AppState& s_;
    // What the questions asked while a run records live as long as: they are about that run, and
    // go when it ends.
    std::unique_ptr<QObject> runQuestions_;
    // The run time in effect: the box's text as the user last finished typing it, and one typed
    // during the run that asks whether to end the run now.
    QString runTime_;
    QString askedRunTime_;
    LiveRole role_ = LiveRole::RefPcb;
    live::StartResult lastStart_ = live::StartResult::Abandoned;
    int busy_ = 0;                // inside Start or a tick: a serial wait may be running
    bool closeRequested_ = false; // the window closes once the run and its end are over
    bool closeAsked_ = false;     // "A run is recording. Stop the run?" is open
    bool programEnds_ = false;    // the program ends with the window
    bool programEndHeld_ = false; // ...and waits for it to close
    bool closed_ = false;
};

// Opens the live-run window modally in a role: sets the workflow flags the role needs before
// showing it and clears them when it has closed, as each of its openers does.
void ShowLiveRunWindow(AppState& s, LiveRole role, QWidget* parent = nullptr);
// Opens it modally in the role the flags already give it (the Tavo panel's buttons set them).
void ShowLiveRunWindow(AppState& s, QWidget* parent = nullptr);
