#pragma once
// A live recording run: starting the checker, the per-tick poll step with its decoding, start
// trigger, drawing and end of run, the Tavo sample table at the end of a Tavo run, and saving
// the run with its "Test Results" report. Plain C++ over the shared state and the serial link;
// what is shown goes through LiveView, which the live-run window implements.

#include "live/live_decode.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

struct AppState;

namespace live {

// The texts of the live-run window's status label, one for each stage of a run. The window
// must show each of them whole.
namespace status {
inline constexpr const char* Ready = "Ready";
inline constexpr const char* Waiting = "Waiting for the checker...";
inline constexpr const char* Displaying = "Displaying...";
inline constexpr const char* DisplayEnd = "Display End!";
inline constexpr const char* Saving = "Save...";
inline constexpr const char* SaveEnd = "Save End!";
inline constexpr const char* All[] = {Ready, Waiting, Displaying, DisplayEnd, Saving, SaveEnd};
} // namespace status

// What the run shows and reads on the live-run window and the graph window.
class LiveView {
  public:
    virtual ~LiveView() = default;

    // Graph window.
    virtual void drawLiveFrame() = 0; // DrawLiveGraphFrame
    // Legend line 1..10 at the start of a run: in use (white, pen line, colour controls on) or
    // off (button face, colour controls off).
    virtual void startLegend(int line, bool used, int32_t penColor) = 0;
    // Legend line 1..10 during the run: live (white) or open (button face), with the pen line.
    virtual void runLegend(int line, bool open, int32_t penColor) = 0;
    virtual double plotScaleWidth() const = 0;
    virtual double plotScaleHeight() const = 0;
    virtual void beginPlot() {}
    virtual void endPlot() {}
    virtual void plotPoint(int32_t color, int32_t x, int32_t y) = 0;
    virtual void plotLine(int32_t color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    // txtSecStart, txtSecEnd, txtTempStart, txtTempEnd.
    virtual void windowBoxes(const QString& secStart, const QString& secEnd,
                             const QString& tempStart, const QString& tempEnd) = 0;
    virtual void sampleLabels(const QString& sampleTime, const QString& totalSamples) = 0;
    // Empties the maxima, internal-temperature and battery labels (on white).
    virtual void clearRunLabels() = 0;
    // Empties the Tavo panel's result labels of a current run.
    virtual void clearTavoResultLabels() = 0;
    // "Full Tavo" or "Tavo PWI" is the selected view.
    virtual bool tavoViewSelected() const = 0;
    // lblFileName and lblFileTime after a save.
    virtual void fileLabels(const QString& path, const QString& time) = 0;

    // Live-run window.
    virtual void lamps(bool tx, bool rx) = 0;
    virtual void clearReadouts() = 0; // SSPanelTime, lblSValue(0..9), lblTime, progress 0
    virtual void readout(int line, const QString& text) = 0; // line 1..10
    virtual void timeText(const QString& text) = 0;
    virtual void progress(double percent) = 0;
    virtual void status(const QString& text) = 0;
    virtual QString runTimeText() const = 0;      // txtRealRunTime
    virtual QString fileNameText() const = 0;     // txtFileName
    virtual QString folder() const = 0;           // Dir1
    virtual double batteryLimitVolts() const = 0; // lblStartMeasBatVolt
    virtual bool calibTicked() const = 0;
    virtual void calibDone() = 0;           // Timer3 off, lblWaitTime "0"
    virtual void secondsTimer(bool on) = 0; // Timer1
    virtual void loopTimer(bool on) = 0;    // Timer2
    virtual void calibTimer(bool on) = 0;   // Timer3
    virtual void pointer(int shape) = 0;    // 0 default, 11 hourglass, 14 cursor
};

// ---- names ----------------------------------------------------------------------------------

// Text before the first "." or blank (all of it when it holds neither).
QString LiveBaseName(const QString& text);
// Default data-file name of a listed file: its text before the first "_" or "." and ".qpx".
QString DefaultDataName(const QString& fileName);
// Kind tag of the files a run's window lists: Tavo runs by the Tavo model, the reference PCB
// run by the PCB model ("_K42HXZ_PCB_Ref_"); empty for a model without one.
QString RunKindTag(bool tavoMode, int tavoModel, int pcbModel);
// Stamp of a saved run: the kind tag, "yymmdd", "_", "hhmm".
QString DataFileStamp(bool tavoMode, int tavoModel, int pcbModel, const QDateTime& now);
// Name of the Tavo sample table: base, model part, "yymmdd_hhmmss" (model part and time only in
// a Tavo view and for a model with a tag), ".txt". Empty for the "*" placeholder (no file).
QString SampleTableName(const QString& fileNameText, int tavoModel, bool tavoView,
                        const QDateTime& now);

// ---- the run ---------------------------------------------------------------------------------

enum class StartResult {
    Started,    // the checker acknowledged "B"; the loop timer runs
    PortBusy,   // the port was already open
    PortError,  // the port could not be opened or "s" failed (message shown)
    LowBattery, // refused (message shown)
    BadCodes,   // sampling or record-length code outside the tables (message shown)
    NoAnswer,   // the checker stayed silent (message shown)
    Abandoned   // Close abandoned a query (silently)
};
// The Start button.
StartResult StartLiveRun(AppState& s, LiveView& v);

enum class StepResult { Running, Ended };
// One poll step (one sample at most). Ended when this step ended the run.
StepResult PollLiveSample(AppState& s, LiveView& v);
// The part of the step after the reply: decoding, trigger, drawing, end test and end of run.
StepResult HandleLiveReply(AppState& s, LiveView& v, const QByteArray& reply);

// The end of a run that cannot go on (the checker refused it, or its wait was abandoned):
// counters reset, run ended, port closed, nothing saved.
void AbortLiveRun(AppState& s, LiveView& v);

enum class SaveResult {
    Saved,        // data file and report written
    NotRecorded,  // the run never started: nothing written
    Refused,      // no file name, or the data file could not be written (message shown)
    ReportFailed, // data file written; the report could not be (message shown)
    Busy          // a run is recording
};
// The Save button.
SaveResult SaveLiveRun(AppState& s, LiveView& v);

// Replies used by the run and the after-run chain.
enum class Ask { Ok, Aborted, NoAnswer, Failed, PortError };
// How long a command is tried: the run's start and a normal end ask patiently (MaxCommandCycles
// cycles); a checker that has just gone quiet, or a line that failed, is asked once.
enum class Tries { Patient, Once };
// Sends `command` until the reply begins with `letter` (ACK for 0x06) and its first `fields`
// four-digit fields read. A failed exchange takes `fallback` when there is one; without one it
// is Failed (or, waiting for ACK, sent again). NoAnswer when the checker stayed silent.
Ask AskChecker(AppState& s, const QByteArray& command, char letter, const char* fallback,
               int fields = 0, Tries tries = Tries::Patient);
// The checker has answered nothing of late: its port is closed, or it has sent no byte for a
// reply time-out. The end of a run then asks it only once.
bool CheckerQuiet(AppState& s);
// "No reply from the checker !": a silent checker ended what was waiting for it.
void ShowNoAnswer(AppState& s);

} // namespace live
