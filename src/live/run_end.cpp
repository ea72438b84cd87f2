#include "live/run_end.h"

#include "device/serial_link.h"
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
        // A run that recorded nothing (refused, or never at its start temperature) has no
        // maxima of its own.
        const bool on = s.Live.LiveRecordingStarted && c <= s.DataChannelMask.size() &&
                        s.DataChannelMask[c - 1] == u'1' && s.Options.CurveShow(1, i + 1) != 0;
        QString temp, time;
        if (on) {
            temp = IsVibrationChannel(model, count, c)
                       ? num::format(s.Graph.ChannelMaxTemp[c] / 3000.0, "##0.00")
                       : num::format(s.Graph.ChannelMaxTemp[c] / 10.0, "##0.0");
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
    ChannelRecord& head = s.Store.at(SlotMain, 1);
    settings::CopySettingsToHeader(s.Options, head, settings::ChannelMaskCopy);
    SerialLink& link = DeviceLink(s);
    // The line's own message is shown without waiting, as the run's are.
    const bool waited = link.waitOnPortError;
    link.waitOnPortError = false;
    // A checker that has just gone quiet is asked once: a dead line must not hold the end of the
    // run for long.
    const Tries tries = CheckerQuiet(s) ? Tries::Once : Tries::Patient;
    if (!link.isOpen()) {
        // The run closed it (a refused run): opened again for the battery. A line that failed
        // under the run has said why already; it is tried again without a second message.
        link.setPortNumber(s.Options.CommPortIdx + 1);
        if (!link.open() && L.Ending != LiveEnding::LineFailed)
            ShowPortOpenFailure(s, link);
    }
    head.MaxIntTempX10 = s.ProfileMaxIntTemp;
    Ask a = Ask::NoAnswer;
    if (link.isOpen())
        a = AskChecker(s, "v", 'v', "v0000", 1, tries);
    link.waitOnPortError = waited;
    if (a == Ask::Aborted)
        return EndOfRunResult::Abandoned;
    if (a != Ask::Ok)
        s.Device.ReplyBuffer = "v0000";
    s.ProfileBatteryMv =
        num::toInt16Clamped(num::Val(QString::fromLatin1(s.Device.ReplyBuffer.mid(1, 4))));
    head.BatteryMilliVolt = s.ProfileBatteryMv;
    r.battery = graph::AskedBatteryReadout(s.ProfileBatteryMv);
    r.intTemp = graph::IntTempReadout(s.ProfileMaxIntTemp);
    v.showRunEnd(r);
    v.enableCursorLines();
    v.pointer(14);
    L.LiveRunActive = false;
    L.LiveStopRequest = false;
    return EndOfRunResult::Done;
}

namespace {

// The current Tavo chain; false where it stops (nothing saved, or a step that could not run).
bool currentTavoChain(AppState& s, LiveView& v) {
    if (SaveLiveRun(s, v) != SaveResult::Saved || !s.ProfileLoaded || !s.Live.LiveRecordingStarted)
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
            if (SaveLiveRun(s, v) != SaveResult::Saved)
                return;
            v.closeWindow();
            tavo::BuildRefPcbSet(s);
            return;
        }
        if (fullTavo && tavo) {
            if (SaveLiveRun(s, v) != SaveResult::Saved)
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
