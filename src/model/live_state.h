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
    // Full path of the data file the last live-run save wrote.
    QString LastSavedFile;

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
