#include "live/run_questions.h"

#include "model/app_state.h"
#include "platform/numeric.h"

namespace live {

bool RunRecordedSamples(const AppState& s) {
    if (!s.Live.LiveRecordingStarted)
        return false;
    // Start empties every channel of slot 1; a sample recorded is no "no sample".
    for (int c = 1; c <= 8; ++c)
        if (s.Store.at(SlotMain, c).Samples[1] != SampleNone)
            return true;
    return false;
}

QString RunTimeRefusal(const QString& typed) {
    const QString name = QStringLiteral("Full Run Time");
    // A run time past the record's end records the whole record; the box takes any such time up
    // to a round figure a double still holds, and says so of one beyond it ("1e400").
    constexpr double Longest = 1e308;
    const num::BoxEntry e = num::boxEntry(typed, name, 0, Longest, false, QStringLiteral("s"));
    if (e.value && *e.value > 0)
        return {};
    if (!e.value && e.refusal.endsWith(QStringLiteral(" is not a number !")))
        return e.refusal;
    return name + QStringLiteral(" is out of range !\nAllowed: more than 0 s, up to ") +
           QString::number(Longest, 'g', 10) + QStringLiteral(" s");
}

bool RunUnsaved(const AppState& s) {
    const LiveState& L = s.Live;
    return L.LiveRunEnded && RunRecordedSamples(s) && L.RunFile.isEmpty() && !L.RunLetGo;
}

QString UnsavedRunQuestion(const AppState& s, RunGoes why) {
    if (!RunUnsaved(s))
        return {};
    const QString head = QStringLiteral("The run has not been saved.\nSave it before ");
    switch (why) {
    case RunGoes::ProgramEnds:
        return head + QStringLiteral("the program ends?");
    case RunGoes::NextRunStarts:
        return head + QStringLiteral("the next run starts?");
    case RunGoes::WindowCloses:
        break;
    }
    return head + QStringLiteral("the window closes?");
}

bool AnswerUnsavedRun(AppState& s, LiveView& v, dlg::Answer a) {
    switch (a) {
    case dlg::Answer::Yes: {
        // A run whose data file was written is saved, whatever became of its report.
        const SaveResult r = SaveLiveRun(s, v);
        return r == SaveResult::Saved || r == SaveResult::ReportFailed;
    }
    case dlg::Answer::No:
        s.Live.RunLetGo = true;
        return true;
    default:
        return false;
    }
}

TypedRunTime JudgeTypedRunTime(const AppState& s, const QString& typed) {
    const LiveState& L = s.Live;
    const bool recording = L.LiveRunActive && !L.LiveRunEnded;
    if (!recording)
        return {};
    // A run records with a run time: a box emptied, or holding no number, is none.
    if (!num::leadsWithNumber(typed))
        return {TypedRunTime::PutBack, {}};
    // A run that is stopping ends whatever the run time; one that has not recorded it yet goes on.
    if (L.LiveStopRequest || L.Ending != LiveEnding::None || !RunTimeReached(s, typed))
        return {};
    // The question quotes the run time as the run reads it ("60abc" is 60 s), not as typed.
    QString runTime = num::format(num::Val(typed), QStringLiteral("0.###"));
    if (runTime.endsWith(u'.'))
        runTime.chop(1);
    return {TypedRunTime::Ask,
            QStringLiteral("The run has already recorded %1 s: a Full Run Time of %2 s ends it "
                           "now.\nEnd the run?")
                .arg(num::format(RecordedSeconds(s), "###0.0"), runTime)};
}

QString RunTimeNote(const AppState& s, const QString& runTimeText) {
    const double whole =
        double(s.sampleCount(s.Options.SampleCountIdx)) * s.sampleInterval(s.Options.SampleTimeIdx);
    const double runTime = num::Val(runTimeText);
    if (runTime <= 0 || runTime >= whole)
        return {};
    return QStringLiteral("Shorter than the whole record (%1 s)").arg(num::format(whole, "0"));
}

} // namespace live
