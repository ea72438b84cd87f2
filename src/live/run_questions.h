#pragma once
// What the live-run window asks the user about a run, and what the answers do: a run recorded and
// not saved is never lost unasked (before the window closes, the program ends or the next run
// starts), and a run time typed during a run that would end it at once is asked about first. The
// window shows the questions and passes the answers on; what is decided lives here.

#include "live/live_run.h"
#include "platform/dialogs.h"

#include <QString>

struct AppState;

namespace live {

// Whether the run in slot 1 has recorded a sample. A run that reached its start temperature and
// ended before its first sample (stopped at once) holds none: nothing of it is shown as measured
// or saved as a run.
bool RunRecordedSamples(const AppState& s);

// What Start says of a Full Run Time that is no positive number of seconds, naming the box and
// what it takes, as the other boxes do; empty for one it takes.
QString RunTimeRefusal(const QString& typed);

// A run has ended with samples recorded, has not been saved since, and the user has not let it go.
bool RunUnsaved(const AppState& s);

// What makes the run go.
enum class RunGoes { WindowCloses, ProgramEnds, NextRunStarts };
// "The run has not been saved.\nSave it before ...?" for a run not saved (Yes, No, Cancel); empty
// when no run would be lost.
QString UnsavedRunQuestion(const AppState& s, RunGoes why);
// The user's answer to that question: Yes saves the run, No lets it go, Cancel keeps it. True when
// the run may go: saved (its data file written, even where its report could not be) or let go;
// false when it stays (Cancel, or a save that was not made).
bool AnswerUnsavedRun(AppState& s, LiveView& v, dlg::Answer a);

// What a run time typed into the box does once the user has finished typing it.
struct TypedRunTime {
    enum Kind {
        TakesEffect, // at once
        PutBack,     // a run records: a box emptied or holding no number shows the one in effect
        Ask          // the run has recorded it already: `question` first, Yes ends the run
    } kind = TakesEffect;
    QString question;
};
TypedRunTime JudgeTypedRunTime(const AppState& s, const QString& typed);

// What the window says beside a run time shorter than the whole record at the settings' sampling
// time and record length, which a stored run time (an earlier run's, kept by Close) may be:
// "Shorter than the whole record (4000 s)". Empty for the whole record or longer, and for a box
// that holds no run time.
QString RunTimeNote(const AppState& s, const QString& runTimeText);

} // namespace live
