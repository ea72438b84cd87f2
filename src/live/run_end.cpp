#include "live/run_end.h"

#include "device/serial_link.h"
#include "graph/legend_format.h"
#include "live/run_questions.h"
#include "model/app_state.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "tavo/cur_max_labels.h"
#include "tavo/panel_rules.h"
#include "tavo/tavo_engine.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace live {

void RunMaxima(AppState& s, RunEndReadouts& r) {
    TakeRunChannelMask(s);
    // The run's channels by the run's own model: the vibration pair of a model that carries one
    // on the X-v and Z-v rows in g, every other channel a temperature on its own row.
    const auto [model, count] = RunChannelsOf(s);
    for (int c = 1; c <= count; ++c) {
        const int i = VibrationLineOf(model, count, c) - 1;
        if (i < 0)
            continue;
        // A run that recorded nothing (refused, never at its start temperature, or ended before
        // its first sample) has no maxima of its own.
        const bool on = RunRecordedSamples(s) && c <= s.DataChannelMask.size() &&
                        s.DataChannelMask[c - 1] == u'1' && s.Options.CurveShow(1, i + 1) != 0;
        QString temp, time;
        if (on) {
            temp = graph::FormatMaxValue(s.Graph.ChannelMaxTemp[c],
                                         !IsVibrationChannel(model, count, c));
            time = num::format(s.Graph.ChannelMaxTime[c],
                               s.Options.SampleTimeIdx == 0 ? "####0.0" : "####0");
        }
        r.maxTemp[size_t(i)] = temp;
        r.maxSec[size_t(i)] = time;
    }
}

EndOfRunResult EndOfRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    RunEndReadouts r;
    RunMaxima(s, r);
    // The maxima stand before the battery question, however long that takes.
    v.showRunEnd(r);
    ChannelRecord& head = s.Store.at(SlotMain, 1);
    settings::CopySettingsToHeader(s.Options, head, settings::ChannelMaskCopy);
    SerialLink& link = DeviceLink(s);
    // The line's own message is shown without waiting, as the run's are.
    const bool waited = link.waitOnPortError;
    link.waitOnPortError = false;
    // A checker that has just gone quiet, or a line the end has found damaging its replies, is
    // asked once: neither may hold the end of the run for long.
    const Tries tries = CheckerQuiet(s) || L.LineDamageTold ? Tries::Once : Tries::Patient;
    if (!link.isOpen()) {
        // The run closed it (a refused run): opened again for the battery. A line that failed
        // under the run has said why already; it is tried again without a second message.
        link.setPortNumber(s.Options.CommPortIdx + 1);
        if (!link.open() && L.Ending != LiveEnding::LineFailed)
            ShowPortOpenFailure(s, link);
    }
    head.MaxIntTempX10 = s.ProfileMaxIntTemp;
    // Unread until the checker says: a run saved while the question waits holds no battery of
    // the start's or of an earlier run's.
    s.ProfileBatteryMv = 0;
    head.BatteryMilliVolt = 0;
    Ask a = Ask::NoAnswer;
    if (link.isOpen()) {
        const CheckerWaitStatus waiting(s, v);
        L.EndWaitsForChecker = true;
        a = AskChecker(s, "v", 'v', 1, tries);
        L.EndWaitsForChecker = false;
    }
    link.waitOnPortError = waited;
    if (a == Ask::Damaged && !L.LineDamageTold) {
        L.LineDamageTold = true;
        TellError(s, DamagedLineText(s, "v", tries));
    }
    // Whatever ended the question (Save or Close abandoned it, the checker did not say), the end
    // goes on with the battery unread: no reading, shown empty as a file without one shows it,
    // never as the alarm of a flat battery.
    const bool told = a == Ask::Ok;
    s.ProfileBatteryMv =
        told ? num::toInt16Clamped(num::Val(QString::fromLatin1(s.Device.ReplyBuffer.mid(1, 4))))
             : 0;
    head.BatteryMilliVolt = s.ProfileBatteryMv;
    r.battery = graph::BatteryReadout(s.ProfileBatteryMv);
    r.intTemp = graph::IntTempReadout(s.ProfileMaxIntTemp);
    v.showRunEnd(r);
    v.enableCursorLines();
    v.pointer(14);
    L.LiveRunActive = false;
    L.LiveStopRequest = false;
    v.status(EndedStatus(s));
    // A Save pressed while the battery was asked for saves the run now that its end is over.
    if (std::exchange(L.SaveAfterEnd, false))
        SaveLiveRun(s, v);
    return a == Ask::Aborted ? EndOfRunResult::Abandoned : EndOfRunResult::Done;
}

namespace {

// The chain's save: a run the user saved while its end waited for the checker is not saved a
// second time (a minute later it would be a second file).
bool saved(AppState& s, LiveView& v) {
    if (!s.Live.RunFile.isEmpty() && s.SlotFileName[SlotMain] == s.Live.RunFile)
        return true;
    return SaveLiveRun(s, v) == SaveResult::Saved;
}

// The current Tavo chain; false where it stops (nothing saved, or a step that could not run).
bool currentTavoChain(AppState& s, LiveView& v) {
    if (!saved(s, v) || !s.ProfileLoaded || !RunRecordedSamples(s))
        return false;
    if (!tavo::BuildCurTavoSet(s))
        return false;
    if (!tavo::ConvertCurTavoToPcb(s))
        return false;
    // The prediction is a board: shown, and its maxima in the "Cur" column, by the board's model.
    tavo::TakeBoardLayout(s);
    v.showLoadedProfile();
    tavo::ShowCurMaxLabels(s);
    // Only the time label changes here; the file label keeps what the prediction left.
    if (const QString cur = s.SlotFileName[SlotCurPcb]; !cur.isEmpty())
        v.fileTimeLabel(RunTimeOf(cur));
    const LiveHooks& h = s.Live.Hooks;
    if (h.tavoPwiTicked && h.tavoPwiTicked()) {
        s.Analysis.AnalysisSlot = 0;
        v.storeCurrentPcbPwi();
    }
    JudgeChecks checks;
    if (h.judgeChecks)
        h.judgeChecks(checks);
    tavo::JudgeTavoProfile(s, checks);
    v.closeWindow();
    s.Analysis.SuppressPwiRefClick = false;
    s.Tavo.DisplayAllMode = false;
    v.enableCursorLines();
    s.ActiveSlot = 0;
    return true;
}

} // namespace

void AfterRunChain(AppState& s, LiveView& v) {
    v.loopTimer(false);
    DeviceLink(s).close();
    const LiveHooks& h = s.Live.Hooks;
    const bool fullTavo = h.fullTavoView && h.fullTavoView();
    const bool tavoPwi = h.tavoPwiView && h.tavoPwiView();
    const bool tavo = s.Tavo.TavoMode;
    try {
        if (tavoPwi && tavo) {
            currentTavoChain(s, v);
            return;
        }
        if ((fullTavo || tavoPwi) && !tavo) {
            // A reference set is built only from a run that was saved.
            if (!saved(s, v))
                return;
            v.closeWindow();
            tavo::BuildRefPcbSet(s);
            return;
        }
        if (fullTavo && tavo) {
            if (!saved(s, v))
                return;
            v.closeWindow();
            tavo::BuildRefTavoSet(s);
            return;
        }
    } catch (const std::exception& e) {
        s.Dialogs->msgBox(QString::fromLocal8Bit(e.what()), dlg::Buttons::Ok, dlg::Icon::Critical,
                          QStringLiteral("Error Message"));
        v.pointer(0);
    }
}

} // namespace live
