#pragma once
// A live recording run: starting the checker, the per-tick poll step with its decoding, start
// trigger, drawing and end of run, the Tavo sample table at the end of a Tavo run, and saving
// the run with its "Test Results" report. Plain C++ over the shared state and the serial link;
// what is shown goes through LiveView, which the live-run window implements.

#include "device/serial_link.h"
#include "graph/legend_format.h"
#include "live/live_decode.h"

#include <QDateTime>
#include <QString>
#include <array>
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
inline constexpr const char* Stopping = "Stopping...";
inline constexpr const char* RunTimeEnd = "Display End! (run time reached)";
inline constexpr const char* NotSaved = "Not saved";
// The longest "Waiting for the checker: n s" gets (a day's silence cannot pass the silence bound).
inline constexpr const char* LongestLate = "Waiting for the checker: 86400 s";
inline constexpr const char* All[] = {Ready,   Waiting,  Displaying, DisplayEnd, Saving,
                                      SaveEnd, Stopping, RunTimeEnd, NotSaved,   LongestLate};
} // namespace status

// What the graph window shows at the end of a run.
struct RunEndReadouts {
    // Maximum and the time of it on each legend row 0..9 (S1..S8, X-v, Z-v); empty on a row
    // that no shown channel of the run takes.
    std::array<QString, 10> maxTemp, maxSec;
    // lblBatVolt and lblMaxIntTemp; empty (no reading, no alarm) until the run's end has them.
    graph::Readout battery;
    graph::Readout intTemp;
};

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
    // lblFileTime alone.
    virtual void fileTimeLabel(const QString& time) = 0;
    // The end of the run: maxima, battery and internal temperature with their alarm colours.
    virtual void showRunEnd(const RunEndReadouts& r) = 0;
    virtual void enableCursorLines() = 0; // EnableCursorLines
    // The profile in slot 1 shown as a loaded one (ShowLoadedProfile).
    virtual void showLoadedProfile() = 0;
    // PWI of the profile shown, stored as the current PCB's grid with "Cur PCB" chosen
    // (AnalyzeProfilePwi, OptPWIRef(1), StorePwiResults(1)).
    virtual void storeCurrentPcbPwi() = 0;

    // Live-run window.
    virtual void lamps(bool tx, bool rx) = 0;
    virtual void clearReadouts() = 0; // SSPanelTime, lblSValue(0..9), lblTime, progress 0
    virtual void readout(int line, const QString& text) = 0; // line 1..10
    virtual void timeText(const QString& text) = 0;
    virtual void progress(double percent) = 0;
    virtual void status(const QString& text) = 0;
    // txtRealRunTime as the user last finished typing it: a number half typed ends no run.
    virtual QString runTimeText() const = 0;
    virtual void setRunTimeText(const QString& text) = 0;
    virtual QString fileNameText() const = 0; // txtFileName
    // The run was saved under another name than the window showed: txtFileName and Dir1 show
    // the folder and the name it went to.
    virtual void savedAs(const QString& folder, const QString& fileName) = 0;
    virtual QString folder() const = 0;           // Dir1
    virtual double batteryLimitVolts() const = 0; // lblStartMeasBatVolt
    virtual bool calibTicked() const = 0;
    virtual void calibDone() = 0;           // Timer3 off, lblWaitTime "0"
    virtual void secondsTimer(bool on) = 0; // Timer1
    virtual void loopTimer(bool on) = 0;    // Timer2
    virtual void calibTimer(bool on) = 0;   // Timer3
    virtual void pointer(int shape) = 0;    // 0 default, 11 hourglass, 14 cursor
    // Close: the window's own close steps (the run has ended).
    virtual void closeWindow() = 0;
};

// ---- names ----------------------------------------------------------------------------------

// Text before the first "." or blank (all of it when it holds neither).
QString LiveBaseName(const QString& text);
// Default data-file name of a listed file: its text before the first "_" or "." and ".qpx".
QString DefaultDataName(const QString& fileName);
// Kind tag of the files a run's window lists: Tavo runs by the Tavo model, the reference PCB
// run by the PCB model ("_K42HXZ_PCB_Ref_"); empty for a model without one.
QString RunKindTag(bool tavoMode, int tavoModel, int pcbModel);
// The run's channel mask, DataChannelMask: a Tavo run the fixture model's (a code that names no
// fixture leaves it as it was), a PCB run the settings' own.
void TakeRunChannelMask(AppState& s);
// The checker a run records with: in Tavo mode the Tavo model with the fixture's channels,
// otherwise the PCB model with the board's, as the model choice set them.
struct RunChannels {
    int model = 0;
    int count = 0; // channels of the run, 0..8
};
RunChannels RunChannelsOf(const AppState& s);
// Stamp of a saved run: the kind tag, "yymmdd", "_", "hhmm".
QString DataFileStamp(bool tavoMode, int tavoModel, int pcbModel, const QDateTime& now);
// Name of the Tavo sample table: base, model part, "yymmdd_hhmmss" (model part and time only in
// a Tavo view and for a model with a tag), ".txt". Empty for the "*" placeholder (no file).
QString SampleTableName(const QString& fileNameText, int tavoModel, bool tavoView,
                        const QDateTime& now);

// The run time the window proposes in seconds: `stored` (the settings' FullRunTime, 0 for the
// whole record) when it is shorter than the whole record at the settings' sampling and record
// length, otherwise the whole record, which is then stored in FullRunTime when it fits and marks
// the box as showing the whole record (LiveState::RunTimeIsWholeRecord).
struct RunTimeProposal {
    QString text;
    bool wholeRecord = false;
};
RunTimeProposal ProposeRunTime(AppState& s, int16_t stored);

// ---- the run ---------------------------------------------------------------------------------

enum class StartResult {
    Started,     // the checker acknowledged "B"; the loop timer runs
    PortBusy,    // the port was already open
    PortError,   // the port could not be opened or "s" failed (message shown)
    Refused,     // the checker refused a query it must answer (message shown)
    LowBattery,  // refused (message shown)
    BadCodes,    // sampling or record-length code outside the tables (message shown)
    NoAnswer,    // the checker stayed silent (message shown)
    LineDamaged, // the checker answered, but no reply came through whole (message shown)
    Abandoned    // Close abandoned a query (silently)
};
// The Start button.
StartResult StartLiveRun(AppState& s, LiveView& v);

// The Stop button: the run ends at the end of the step under way, within one reply time-out on
// a silent checker; while a run records, the status says at once that it is stopping.
void RequestStop(AppState& s, LiveView& v);

// Samples the checker had recorded by the Stop that a run which had read up to (not including)
// index `pollIndex` had not read: index i is sampled i intervals after "B", up to the checker's
// record length. 0 for a run that kept up, or when "B" or the Stop is not known (-1).
int SamplesNotRead(qint64 startedAtMs, qint64 stoppedAtMs, double intervalSeconds, int recordLength,
                   int pollIndex);
// "The checker had recorded n samples that were not read when the run was stopped: ..."
QString UnreadSamplesText(int unread);

// The typed run time (seconds; a text that does not start with a number reads 0) is reached:
// the samples recorded cover it, so the end test ends the run.
bool RunTimeReached(const AppState& s, const QString& runTimeText);
// Seconds of the samples the run has recorded so far.
double RecordedSeconds(const AppState& s);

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
    Busy,         // a run is recording
    AfterEnd      // the end of the run waits for the checker: saved once that is over
};
// The Save button.
SaveResult SaveLiveRun(AppState& s, LiveView& v);

// Replies used by the run and the after-run chain.
enum class Ask {
    Ok,
    Aborted,
    NoAnswer, // nothing came back
    Damaged,  // the checker answered, but no reply came through whole
    Failed,   // refused, or answered with something else
    PortError
};
// How long a command is tried: the run's start and a normal end ask patiently (MaxCommandCycles
// cycles); a checker that has just gone quiet, or a line that failed, is asked once.
enum class Tries { Patient, Once };
// Sends `command` until the reply begins with `letter` (ACK for 0x06) and its first `fields`
// four-digit fields read. Nothing stands in for a reply the checker did not give: a query whose
// cycle of sends the checker refused (NAK) is Failed, a command waiting for ACK is sent again. A
// whole reply of another kind is the line's doing, as a bad checksum is: Damaged when no usable
// reply comes within the bound. NoAnswer when the checker stayed silent.
Ask AskChecker(AppState& s, const QByteArray& command, char letter, int fields = 0,
               Tries tries = Tries::Patient);
// The checker has answered nothing of late: its port is closed, or it has sent no byte for a
// reply time-out. The end of a run then asks it only once.
bool CheckerQuiet(AppState& s);
// "Checker on RS-232 Port n answers, but the line is damaging the replies !" about `command`,
// asked as `tries` says, and what to check: the same words as every other checker command.
QString DamagedLineText(AppState& s, const QByteArray& command, Tries tries = Tries::Patient);
// "No reply from the checker !" and what to check (the checker switched on, its cable, the
// port): a silent checker ended what was waiting for it.
QString NoReplyText(AppState& s);
void ShowNoAnswer(AppState& s);
// A message of the run's under "Error Message", shown without waiting: the run goes on to its
// end while it is open.
void TellError(AppState& s, const QString& text);

// What the status says while the start or the end of a run waits for the checker, for the life
// of a scope: "Waiting for the checker..." at once, then every second for how long, as every
// other command of the checker's says it. Each sets its own status once the wait is over.
class CheckerWaitStatus {
  public:
    CheckerWaitStatus(AppState& s, LiveView& v);

  private:
    WaitingShown shown_;
};
// The status of a run whose end is over: the way it ended, or "Save End!" when the run was saved
// while its end waited for the checker.
QString EndedStatus(const AppState& s);

} // namespace live
