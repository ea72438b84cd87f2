#pragma once
// State of a live recording run.

#include "platform/bytes.h"

#include <QString>
#include <cstdint>
#include <functional>

class GraphUi;
class AnalysisUi;
struct JudgeChecks;

// What the live-run window needs of the graph window, set by the graph window; unset entries
// read as "Full Tavo" not selected, "Tavo PWI" not selected, the PWI box unticked.
struct LiveHooks {
    GraphUi* graph = nullptr;
    AnalysisUi* analysis = nullptr;
    std::function<bool()> fullTavoView;  // OptTavo
    std::function<bool()> tavoPwiView;   // OptPWI
    std::function<bool()> tavoPwiTicked; // chkTavoPWI
    // The check boxes that choose what the judgement shows.
    std::function<void(JudgeChecks&)> judgeChecks;
};

// How the last live run ended.
enum class LiveEnding {
    None,             // no run has ended since the last Start
    RecordFull,       // the record length was reached
    RunTime,          // the typed run time was reached
    Stopped,          // the user's Stop (or Yes to the question of Close)
    CheckerEnded,     // the checker answered "E"
    Silent,           // the checker sent nothing for SilenceLimitMs
    NoReadableSample, // the checker answered, but no readable sample for SilenceLimitMs
    LineFailed,       // the serial line failed under the run
    Refused,          // the internal temperature refused the run on its first poll
    NoFileName,       // a Tavo run without a file name: no sample table, abort ending
    Abandoned         // Close abandoned a wait of the run
};

struct LiveState {
    bool LiveRunActive = false;
    bool LiveRunEnded = false;
    // Samples recorded so far and the sample index asked next. 32-bit: a full record holds 8000
    // samples and the index runs on while the run waits for its start temperature.
    int32_t LiveSampleCount = 0;
    int32_t LivePollIndex = 0;
    bool LiveStopRequest = false;
    bool LiveRecordingStarted = false;
    int16_t CalibWaitCount = 0;
    // Seconds counter of the run; 32-bit, a run at 10 s sampling lasts up to 22 hours.
    int32_t LiveRunSeconds = 0;
    // Consecutive low readings per channel, 0..9.
    OneBased<int16_t, 8> LowReadingCount;
    // Legend line 1..10 found open (or not in use) during this run: the box shows button face.
    OneBased<bool, 10> LegendOpen;
    OneBased<int32_t, 8> ChannelPenColor;
    OneBased<int32_t, 8> LastPlotX;
    OneBased<int32_t, 8> LastPlotY;
    // Full path of the data file the last live-run save wrote (or tried to).
    QString LastSavedFile;
    // The data file this run has been saved as: saving it again replaces it without asking.
    QString RunFile;
    // The user let this run go unsaved, or the window has recorded none since it opened: no
    // question asks about it before it goes.
    bool RunLetGo = false;
    // The end of the run waits for the checker's battery: a Save pressed meanwhile gives that
    // question up and saves the run once the end is over (SaveAfterEnd).
    bool EndWaitsForChecker = false;
    bool SaveAfterEnd = false;
    LiveEnding Ending = LiveEnding::None;
    // The end of this run has said that the line damages the checker's replies: the rest of the
    // end asks once and says it no more.
    bool LineDamageTold = false;
    // The steady clock's milliseconds of the last reply that gave a readable sample (or of the
    // run's start): a checker that answers but sends nothing readable for SilenceLimitMs ends the
    // run as silence does.
    qint64 LastSampleAtMs = 0;
    // The status shows that the checker is late.
    bool StatusLate = false;
    // The steady clock's milliseconds at which the checker was sent "B" (-1: not this run), and
    // at which Stop was first pressed during the run (-1: not pressed): the checker samples from
    // its "B" on, so the time between them tells how far it had got when the user stopped.
    qint64 CheckerStartedAtMs = -1;
    qint64 StopPressedAtMs = -1;
    // Samples the checker had recorded by the Stop that the run had not read (it was behind the
    // checker): they are not in the run. 0 for a run that kept up, or that ended otherwise.
    int32_t UnreadSamples = 0;
    // The run-time box shows the whole record the window proposed as it opened, untouched by the
    // user: Start replaces it with the whole record at the checker's own settings.
    bool RunTimeIsWholeRecord = false;

    // Timer intervals (ms) of the live-run window, settable so that tests run fast.
    int LoopIntervalMs = 100;     // poll loop
    int SecondsIntervalMs = 1040; // run-time counter
    int CalibIntervalMs = 1000;   // calibration countdown
    // Failed cycles of one command of the run's start and end before it gives up on a silent
    // checker.
    int MaxCommandCycles = 3;
    // A poll is asked again for as long as the checker answers anything; the run ends only when
    // the checker has sent no byte at all for this long (three times the longest sampling
    // interval, 10 s).
    int SilenceLimitMs = 30000;
    // Pause before a poll answered with something other than a sample is sent again; 0: a
    // twentieth of the sampling interval, within 20..250 ms.
    int RepeatPaceMs = 0;

    LiveHooks Hooks;
};
