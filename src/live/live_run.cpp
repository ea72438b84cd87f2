#include "live/live_run.h"

#include "device/checker_commands.h"
#include "device/factory_fields.h"
#include "device/memory_download.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "model/profile_store.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "report/live_reports.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace live {

namespace {

constexpr char ACK = 0x06;

// Settings of the live line: 19200 baud, no parity, 8 data bits, 1 stop bit.
const QString kLiveSettings = QStringLiteral("19200,n,8,1");

QString textBefore(const QString& text, const QString& stops) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (stops.contains(text[i]))
            return text.left(i);
    return text;
}

ChannelPlan currentPlan(const AppState& s) {
    return {s.DataChannelCount, s.DataTempChannelCount, s.DataChannelMask};
}

// The run's channel plan, set at the start of every step as the decoding needs it.
ChannelPlan applyPlan(AppState& s) {
    const ChannelPlan p =
        LiveChannelPlan(s.Tavo.TavoMode, s.Options.TavoModel, s.TavoChannelCount, s.PcbChannelCount,
                        s.PcbTempChannelCount, s.Options.ChannelMask.text(), currentPlan(s));
    s.DataChannelCount = int16_t(std::clamp(p.count, 0, 8));
    s.DataTempChannelCount = int16_t(std::clamp(p.tempCount, 0, 8));
    s.DataChannelMask = p.mask;
    return currentPlan(s);
}

int32_t curveColor(const AppState& s, int line) {
    return CurveGrid<int32_t>::valid(1, line) ? s.Options.CurveColor(1, line) : 0;
}

// Repaints a legend box only when its state changes, so that a step draws no more than it must.
void setOpen(AppState& s, LiveView& v, int line, bool open) {
    if (line < 1 || line > 10 || s.Live.LegendOpen[line] == open)
        return;
    s.Live.LegendOpen[line] = open;
    v.runLegend(line, open, curveColor(s, line));
}

double interval(const AppState& s) {
    return s.sampleInterval(s.Options.SampleTimeIdx);
}

// A message of the run, shown without waiting for it: the run goes on to its end (the checker
// told to stop, its battery read, the run time stopped) while the message is open.
void tell(AppState& s, const QString& text, dlg::Icon icon, const QString& title) {
    s.Dialogs->openMessage({text, title, icon, dlg::Buttons::Ok}, nullptr, nullptr, {});
}

} // namespace

// ---- names ----------------------------------------------------------------------------------

QString LiveBaseName(const QString& text) {
    return DownloadBaseName(text);
}

QString DefaultDataName(const QString& fileName) {
    return textBefore(fileName, QStringLiteral("_.")) + QStringLiteral(".qpx");
}

QString RunKindTag(bool tavoMode, int tavoModel, int pcbModel) {
    return tavoMode ? DeviceKindTag(tavoModel, FileKind::Tavo)
                    : DeviceKindTag(pcbModel, FileKind::RefPcb);
}

void TakeRunChannelMask(AppState& s) {
    if (!s.Tavo.TavoMode)
        s.DataChannelMask = s.Options.ChannelMask.text();
    else if (IsTavoModel(s.Options.TavoModel))
        s.DataChannelMask = DeviceModelMask(s.Options.TavoModel);
}

RunChannels RunChannelsOf(const AppState& s) {
    const bool tavo = s.Tavo.TavoMode;
    return {tavo ? s.Options.TavoModel : s.Options.PcbModel,
            std::clamp<int>(tavo ? s.TavoChannelCount : s.PcbChannelCount, 0, 8)};
}

QString DataFileStamp(bool tavoMode, int tavoModel, int pcbModel, const QDateTime& now) {
    const QString tag = RunKindTag(tavoMode, tavoModel, pcbModel);
    if (tag.isEmpty())
        return {};
    return tag + now.toString(QStringLiteral("yyMMdd")) + u'_' +
           now.toString(QStringLiteral("HHmm"));
}

QString SampleTableName(const QString& fileNameText, int tavoModel, bool tavoView,
                        const QDateTime& now) {
    const QString base = LiveBaseName(fileNameText);
    if (base.startsWith(u'*') || fileNameText.startsWith(u'*'))
        return {};
    QString name = base;
    const QString tag = RunKindTag(true, tavoModel, 0);
    if (tavoView && !tag.isEmpty())
        name += tag + now.toString(QStringLiteral("yyMMdd")) + u'_' +
                now.toString(QStringLiteral("HHmmss"));
    return name + QStringLiteral(".txt");
}

RunTimeProposal ProposeRunTime(AppState& s, int16_t stored) {
    // The whole record in seconds: a whole number for every pair of table entries.
    const double T =
        double(s.sampleCount(s.Options.SampleCountIdx)) * s.sampleInterval(s.Options.SampleTimeIdx);
    RunTimeProposal p;
    if (stored != 0 && T > stored) {
        p.text = num::whole(stored);
    } else {
        p.text = num::format(T, "0");
        p.wholeRecord = true;
        // A duration that does not fit the settings field is shown but not stored.
        if (auto v = num::toInt16(T))
            s.Options.FullRunTime = *v;
    }
    s.Live.RunTimeIsWholeRecord = p.wholeRecord;
    return p;
}

// ---- serial exchanges -----------------------------------------------------------------------

namespace {
checker::Patience patienceOf(const AppState& s, Tries tries) {
    checker::Patience p;
    p.cycles = tries == Tries::Once ? 1 : std::max(1, s.Live.MaxCommandCycles);
    p.sendsPerCycle = tries == Tries::Once ? 1 : proto::MaxSendsPerCycle;
    // Every reply of the run's commands is framed with its own letter: one of another kind is no
    // answer of the checker's to the frame it got.
    p.otherRepliesDamaged = true;
    return p;
}
} // namespace

Ask AskChecker(AppState& s, const QByteArray& command, char letter, int fields, Tries tries) {
    switch (checker::SendUntil(s, command, letter, letter != ACK, nullptr, fields,
                               patienceOf(s, tries))) {
    case checker::CommandEnd::Answered:
        return Ask::Ok;
    case checker::CommandEnd::Damaged:
        return Ask::Damaged;
    case checker::CommandEnd::Refused:
        return Ask::Failed;
    case checker::CommandEnd::Silent:
        return Ask::NoAnswer;
    case checker::CommandEnd::Stopped:
        return Ask::Aborted;
    case checker::CommandEnd::PortError:
        break;
    }
    return Ask::PortError;
}

bool CheckerQuiet(AppState& s) {
    const SerialLink& link = DeviceLink(s);
    return !link.isOpen() || link.silentForMs() >= link.replyTimeoutMs;
}

QString DamagedLineText(AppState& s, const QByteArray& command, Tries tries) {
    return checker::CommandFailureText(s, checker::CommandEnd::Damaged, command,
                                       patienceOf(s, tries));
}

QString NoReplyText(AppState& s) {
    return QStringLiteral("No reply from the checker !\n\n") + SilentCheckerHint(DeviceLink(s));
}

void TellError(AppState& s, const QString& text) {
    tell(s, text, dlg::Icon::Critical, QStringLiteral("Error Message"));
}

void ShowNoAnswer(AppState& s) {
    s.Dialogs->msgBox(NoReplyText(s), dlg::Buttons::Ok, dlg::Icon::Critical,
                      QStringLiteral("Error Message"));
}

CheckerWaitStatus::CheckerWaitStatus(AppState& s, LiveView& v)
    : shown_(DeviceLink(s), [&v](long long waitedMs) {
          if (waitedMs > 0)
              v.status(checker::WaitingStatus(waitedMs));
      }) {
    v.status(QString::fromLatin1(status::Waiting));
}

QString EndedStatus(const AppState& s) {
    const LiveState& L = s.Live;
    if (!L.RunFile.isEmpty())
        return QString::fromLatin1(status::SaveEnd);
    return QString::fromLatin1(L.Ending == LiveEnding::RunTime ? status::RunTimeEnd
                                                               : status::DisplayEnd);
}

// ---- start ----------------------------------------------------------------------------------

StartResult StartLiveRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    SerialLink& link = DeviceLink(s);
    // A run that records goes on untouched: a second Start must not cost it its samples.
    if (L.LiveRunActive && !L.LiveRunEnded)
        return StartResult::PortBusy;
    L.LiveRecordingStarted = false;
    link.setSettings(kLiveSettings);
    if (link.isOpen())
        return StartResult::PortBusy;

    auto idle = [&] {
        v.pointer(0);
        v.status(QString::fromLatin1(status::Ready));
    };
    auto portError = [&] {
        link.close();
        ShowPortOpenError(s, link.portNumber());
        idle();
        return StartResult::PortError;
    };
    // A query that did not get through: abandoned silently; a refused query, a silent checker or
    // a damaged line with a message that says which, naming the command. No default stands in
    // for what the checker did not say: a run recorded on a guessed mask or record length would
    // hold channels the checker has off, and an unread battery is no flat one.
    auto failed = [&](Ask a, const QByteArray& command) {
        if (a == Ask::PortError)
            return portError();
        link.close();
        idle();
        if (a == Ask::Failed) {
            s.Dialogs->msgBox(checker::CommandFailureText(s, checker::CommandEnd::Refused, command,
                                                          patienceOf(s, Tries::Patient)),
                              dlg::Buttons::Ok, dlg::Icon::Critical,
                              QStringLiteral("Error Message"));
            return StartResult::Refused;
        }
        if (a == Ask::NoAnswer) {
            ShowNoAnswer(s);
            return StartResult::NoAnswer;
        }
        if (a == Ask::Damaged) {
            s.Dialogs->msgBox(DamagedLineText(s, command), dlg::Buttons::Ok, dlg::Icon::Critical,
                              QStringLiteral("Error Message"));
            return StartResult::LineDamaged;
        }
        return StartResult::Abandoned;
    };

    link.setPortNumber(s.Options.CommPortIdx + 1);
    if (!link.open()) {
        ShowPortOpenFailure(s, link);
        idle();
        return StartResult::PortError;
    }
    v.clearReadouts();
    v.lamps(false, false);
    // The checker may take a while to answer, or not answer at all: say so at once, and how long.
    const CheckerWaitStatus waiting(s, v);
    v.pointer(13);

    if (!L.LiveRunActive) {
        // Battery.
        Ask a = AskChecker(s, "v", 'v', 1);
        if (a != Ask::Ok)
            return failed(a, "v");
        s.ProfileBatteryMv =
            num::toInt16Clamped(num::Val(QString::fromLatin1(s.Device.ReplyBuffer.mid(1, 4))));
        if (v.batteryLimitVolts() * 1000 > s.ProfileBatteryMv) {
            link.close();
            idle();
            s.Dialogs->msgBox(
                QStringLiteral("Battery Voltage ") +
                    num::format(s.ProfileBatteryMv / 1000.0, "#0.0") + QStringLiteral(" V"),
                dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Battery Voltage Low !"));
            return StartResult::LowBattery;
        }

        // Channels.
        a = AskChecker(s, "c", 'c');
        if (a != Ask::Ok)
            return failed(a, "c");
        const QString mask = QString::fromLatin1(s.Device.ReplyBuffer.mid(1, 8));

        // Sampling and record length. Codes outside the tables are refused before they index
        // them (the checker answers 0..6 and 0..5).
        // Without its sampling code the start takes the port-open error, with what the checker
        // did with the command.
        a = AskChecker(s, "s", 's');
        if (a == Ask::Failed || a == Ask::Damaged) {
            link.close();
            idle();
            checker::ShowKeyCommandFailure(
                s, a == Ask::Failed ? checker::CommandEnd::Refused : checker::CommandEnd::Damaged,
                "s", patienceOf(s, Tries::Patient));
            return StartResult::PortError;
        }
        if (a != Ask::Ok)
            return failed(a, "s");
        const QByteArray sReply = s.Device.ReplyBuffer;
        a = AskChecker(s, "t", 't');
        if (a != Ask::Ok)
            return failed(a, "t");
        const QByteArray tReply = s.Device.ReplyBuffer;
        // The checker's sampling code reads 0 past "8"; a record-length code that is no digit
        // reads 0.
        auto code = [](const QByteArray& r, char highest) {
            return r.size() >= 2 && r[1] >= '0' && r[1] <= highest ? r[1] - '0' : 0;
        };
        const int sampleCode = code(sReply, '8');
        const int countCode = code(tReply, '9');
        if (!s.SampleTimeValue.valid(sampleCode + 1) || !s.SampleCountValue.valid(countCode + 1)) {
            link.close();
            idle();
            s.Dialogs->msgBox(QStringLiteral("Sampling Time or Total Samples of the checker is "
                                             "out of range !\nThe checker answered sampling code "
                                             "%1 and record-length code %2; allowed: 0 to %3 "
                                             "and 0 to %4.")
                                  .arg(sampleCode)
                                  .arg(countCode)
                                  .arg(int(s.SampleTimeValue.size()) - 1)
                                  .arg(int(s.SampleCountValue.size()) - 1),
                              dlg::Buttons::Ok, dlg::Icon::Critical,
                              QStringLiteral("Error Message"));
            return StartResult::BadCodes;
        }

        s.Options.ChannelMask = mask;
        s.Options.SampleTimeIdx = int16_t(sampleCode);
        s.Options.SampleCountIdx = int16_t(countCode);
        settings::CopySettingsToHeader(s.Options, s.Store.at(SlotMain, 1),
                                       settings::CheckerRunCopy);
        // The factory window shows the checker's settings as they now are.
        if (s.Device.Factory.Loaded) {
            FactoryFields& f = s.Device.Factory;
            f.lblSampleTime = s.SampleTimeName[sampleCode + 1];
            f.lblTotalSamples = s.SampleCountName[countCode + 1];
            ShowChannelBoxes(f, mask, s.Options.PcbModel, s.PcbChannelCount);
            FactoryFieldsWritten(s);
        }

        // Channel plan and legend of the run.
        // A reference PCB run keeps its channels on their own lines; a Tavo run puts the
        // fixture's vibration pair on X-v and Z-v.
        const bool tavo = s.Tavo.TavoMode;
        TakeRunChannelMask(s);
        for (int i = 1; i <= std::min<int>(s.TavoChannelCount, 8); ++i) {
            const int line = tavo ? VibrationLineOf(s.Options.TavoModel, s.TavoChannelCount, i) : i;
            const bool used = i <= s.DataChannelMask.size() && s.DataChannelMask[i - 1] == u'1';
            if (line >= 1 && line <= 10) {
                L.LegendOpen[line] = !used;
                v.startLegend(line, used, curveColor(s, line));
            }
        }
        v.sampleLabels(s.SampleTimeName[sampleCode + 1], s.SampleCountName[countCode + 1]);
        // The run time the window proposed was the whole record at the settings it opened with;
        // the run records at the checker's own, so the whole record is that one's.
        if (L.RunTimeIsWholeRecord) {
            const RunTimeProposal p = ProposeRunTime(s, 0);
            v.setRunTimeText(p.text);
        }

        v.drawLiveFrame();
        for (int c = 1; c <= 8; ++c)
            s.Store.at(SlotMain, c).fillSamples(SampleNone);
        // Slot 1 holds the new run now, which no file holds until it is saved: no name may claim
        // it (a File Save would write the run over the file opened before).
        s.SlotFileName[SlotMain].clear();
        v.fileLabels(QString(), QString());
        v.clearRunLabels();
        s.ProfileMaxIntTemp = 0;

        // Start of the checker: it samples from here on.
        a = AskChecker(s, "B", ACK);
        if (a != Ask::Ok)
            return failed(a, "B");
        L.CheckerStartedAtMs =
            link.answers.firstSentAtMs >= 0 ? link.answers.firstSentAtMs : s.SteadyTime->nowMs();
    }

    // Arming. The checker records from here to its "E": it is sent polls and "E" alone.
    link.checkerRecording = true;
    s.ProfileMaxIntTemp = 0;
    L.LiveRunActive = true;
    L.LiveRunEnded = false;
    L.LiveStopRequest = false;
    L.Ending = LiveEnding::None;
    L.LineDamageTold = false;
    L.LastSampleAtMs = s.SteadyTime->nowMs();
    L.StatusLate = false;
    L.StopPressedAtMs = -1;
    L.UnreadSamples = 0;
    L.RunFile.clear();
    L.RunLetGo = false;
    // Nothing of an earlier run stands as this run's maxima.
    for (int c = 1; c <= 8; ++c) {
        s.Graph.ChannelMaxTemp[c] = 0;
        s.Graph.ChannelMaxTime[c] = 0;
    }
    s.Device.ChannelSum.fill(0);
    s.Device.ChannelAverage.fill(0);
    v.clearTavoResultLabels();
    const int n = s.sampleCount(s.Options.SampleCountIdx);
    for (int slot : {int(SlotCurTavo), int(SlotCurPcb)})
        for (int c = 1; c <= 8; ++c)
            for (int k = 1; k <= std::min(n, SamplesPerChannel); ++k)
                s.Store.at(slot, c).Samples[k] = SampleNone;
    L.LiveSampleCount = 0;
    L.LivePollIndex = 0;
    L.LowReadingCount.fill(0);
    v.loopTimer(true);
    v.pointer(0);
    v.status(QString::fromLatin1(status::Displaying));
    if (v.calibTicked())
        v.calibTimer(true);
    return StartResult::Started;
}

// ---- poll step ------------------------------------------------------------------------------

void RequestStop(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    L.LiveStopRequest = true;
    if (L.LiveRunActive && !L.LiveRunEnded) {
        v.status(QString::fromLatin1(status::Stopping));
        if (L.StopPressedAtMs < 0)
            L.StopPressedAtMs = s.SteadyTime->nowMs();
    }
}

int SamplesNotRead(qint64 startedAtMs, qint64 stoppedAtMs, double intervalSeconds, int recordLength,
                   int pollIndex) {
    const qint64 intervalMs = qint64(std::llround(intervalSeconds * 1000.0));
    if (startedAtMs < 0 || stoppedAtMs < startedAtMs || intervalMs <= 0)
        return 0;
    // Index i is sampled i intervals after "B": indexes 0 to the one reached are recorded.
    const qint64 recorded =
        std::min<qint64>((stoppedAtMs - startedAtMs) / intervalMs + 1, std::max(0, recordLength));
    return int(std::max<qint64>(0, recorded - pollIndex));
}

QString UnreadSamplesText(int unread) {
    return QStringLiteral("The checker had recorded %1 sample%2 that %3 not read when the run was "
                          "stopped: the run was behind the checker, and %4 not in this run.")
        .arg(unread)
        .arg(unread == 1 ? "" : "s")
        .arg(unread == 1 ? "was" : "were")
        .arg(unread == 1 ? "it is" : "they are");
}

void AbortLiveRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    v.pointer(0);
    v.lamps(false, false);
    v.secondsTimer(false);
    L.LiveSampleCount = 0;
    L.LivePollIndex = 0;
    L.LiveRunEnded = true;
    L.LiveRunActive = false;
    DeviceLink(s).close();
    DeviceLink(s).checkerRecording = false;
    // The end still asks the checker for its battery; it says "Display End!" once it is over.
    v.status(QString::fromLatin1(status::Waiting));
    s.ProfileLoaded = false;
}

namespace {

enum class Decoded { Sample, Waiting, Unusable, Refused };

// Decodes one "Q"/"q" reply into sample LiveSampleCount + 1 of slot 1 and runs the start
// trigger while the run waits for it.
Decoded decodeReply(AppState& s, LiveView& v, const QByteArray& reply, const ChannelPlan& plan) {
    LiveState& L = s.Live;
    const int n = L.LiveSampleCount + 1;
    const bool alternate = reply[0] == 'q';
    const int16_t intTemp = ReplyField(reply, 1);

    // A limit of 0 or below is one never set (a fresh settings file holds 0): it refuses nothing.
    if (L.LivePollIndex == 0 && s.Options.StartMeasIntTempX10 > 0 &&
        intTemp >= s.Options.StartMeasIntTempX10) {
        // The checker is too warm to start: stop it and refuse the run. The temperature that
        // refused it is the run's, shown at its end.
        const Ask a = AskChecker(s, "E", ACK);
        v.secondsTimer(false);
        L.LiveSampleCount = 0;
        L.LiveRunEnded = true;
        L.Ending = a == Ask::Aborted ? LiveEnding::Abandoned : LiveEnding::Refused;
        s.ProfileMaxIntTemp = intTemp;
        DeviceLink(s).close();
        if (a == Ask::Aborted)
            return Decoded::Refused;
        tell(s,
             QStringLiteral("Internal Temp ") + num::format(intTemp / 10.0, "#0.0") +
                 QStringLiteral(" 'C"),
             dlg::Icon::Critical, QStringLiteral("Internal Temperature High"));
        return Decoded::Refused;
    }
    const int16_t reference = ReplyField(reply, 2);
    // A reply whose own readings are out of range says nothing about the channels: it is asked
    // again rather than recorded.
    if (intTemp == 0 || intTemp >= SampleInvalidMin || reference == 0 ||
        reference >= SampleInvalidMin)
        return Decoded::Unusable;

    // The trigger is examined after the last enabled temperature channel, so that a run whose
    // last temperature channel is switched off still starts.
    int triggerChannel = 0;
    for (int c = 1; c <= plan.tempCount; ++c)
        if (plan.enabled(c))
            triggerChannel = c;
    const bool waiting = L.LiveSampleCount == 0 && !L.LiveRecordingStarted;

    std::array<int16_t, 9> value{};
    for (int c = 1; c <= plan.count; ++c) {
        if (!plan.enabled(c))
            continue;
        ChannelRecord& rec = s.Store.at(SlotMain, c);
        const int line = DecodeLegendLine(c, plan, s.Tavo.TavoMode, s.Options.TavoModel);
        int16_t x = ReplyField(reply, 2 + c);
        if (line >= 1 && line <= 10 && L.LegendOpen[line])
            x = 0;
        if (plan.vibration(c)) {
            x = VibrationScaling(x);
        } else {
            if (const std::optional<int16_t> live = LiveTemperature(x, alternate, reference)) {
                x = *live;
                L.LowReadingCount[c] = 0;
                setOpen(s, v, line, false);
            } else if (L.LiveSampleCount == 0) {
                x = 0;
                setOpen(s, v, line, true);
            } else {
                L.LowReadingCount[c] = int16_t(std::min(L.LowReadingCount[c] + 1, 9));
                if (L.LowReadingCount[c] <= 3) {
                    x = n >= 2 ? rec.Samples[n - 1] : 0;
                } else {
                    x = 0;
                    setOpen(s, v, line, true);
                }
            }
            if (line >= 1 && line <= 10 && L.LegendOpen[line])
                x = 0;
        }
        value[size_t(c)] = x;
        if (c == triggerChannel && waiting)
            break;
    }

    if (waiting) {
        bool pass = true;
        for (int c = 1; c <= plan.tempCount && pass; ++c)
            if (plan.enabled(c))
                pass = value[size_t(c)] >= s.Options.StartMeasAirTempX10 || value[size_t(c)] == 0;
        bool start = pass;
        if (pass && v.calibTicked()) {
            start = L.CalibWaitCount >= 200;
            if (start) {
                v.calibDone();
                L.CalibWaitCount = 0;
            }
        }
        if (!start) {
            for (int c = 1; c <= plan.tempCount; ++c)
                if (plan.enabled(c) && value[size_t(c)] != 0) {
                    const int line = DisplayLine(c, plan, s.Tavo.TavoMode, s.Options.PcbModel);
                    v.readout(line, num::format(value[size_t(c)] / 10.0, "##0.0"));
                }
            ++L.LivePollIndex;
            return Decoded::Waiting;
        }
        // The same index is polled again and recorded as sample 1.
        L.LiveRecordingStarted = true;
        return Decoded::Waiting;
    }

    // Recording: store the sample and its internal readings.
    s.Device.IntTempSeries[n] = intTemp;
    s.ProfileMaxIntTemp = std::max(s.ProfileMaxIntTemp, intTemp);
    s.Device.RefTempSeries[n] = reference;
    for (int c = 1; c <= plan.count; ++c) {
        if (!plan.enabled(c))
            continue;
        s.Store.at(SlotMain, c).Samples[n] = value[size_t(c)];
        if (L.LiveRecordingStarted)
            s.Device.ChannelSum[c] += value[size_t(c)];
    }
    return Decoded::Sample;
}

// Draws sample LiveSampleCount + 1 of each enabled channel and shows its readouts.
void drawSample(AppState& s, LiveView& v, const ChannelPlan& plan) {
    LiveState& L = s.Live;
    const int sIdx = L.LiveSampleCount;
    const int N = std::max<int>(s.ProfileSampleCount, 1);
    const double dt = interval(s);
    const int peak = s.Graph.ScalePeakTemp > 0 ? s.Graph.ScalePeakTemp : 3000;
    const double SW = v.plotScaleWidth(), SH = v.plotScaleHeight();
    if (sIdx == 0) {
        L.LiveRunSeconds = 0;
        v.secondsTimer(true);
    }
    v.beginPlot();
    for (int k = 1; k <= plan.count; ++k) {
        if (!plan.enabled(k))
            continue;
        const int vk = s.Store.at(SlotMain, k).Samples[sIdx + 1];
        const int line = DisplayLine(k, plan, s.Tavo.TavoMode, s.Options.PcbModel);
        const bool vib = plan.vibration(k);
        if (sIdx == 0) {
            L.ChannelPenColor[k] = curveColor(s, line);
            s.Graph.ChannelMaxTemp[k] = 0;
            s.Graph.ChannelMaxTime[k] = 0;
        }
        const int32_t x = LivePenX(SW, sIdx, N);
        const LivePen pen = LivePenAt(SH, vk, peak, vib);
        const int32_t y = pen.y;
        s.Graph.PenX = x;
        s.Graph.PenY = y;
        if (!vib && (vk == 0 || vk > 3499)) {
            v.readout(line, QString());
            setOpen(s, v, line, true);
            continue;
        }
        v.lamps(false, true);
        v.readout(line, vib ? num::format(vk / VibrationUnitsPerG, "##0.00")
                            : num::format(vk / 10.0, "##0.0"));
        v.timeText(num::format(sIdx * dt, "###0.0"));
        // A value outside the plot draws nothing: the pen rests on the edge it passed.
        if (!pen.cut) {
            if (sIdx > 0)
                v.plotLine(L.ChannelPenColor[k], L.LastPlotX[k], L.LastPlotY[k], x, y);
            else
                v.plotPoint(L.ChannelPenColor[k], x, y);
        }
        L.LastPlotX[k] = x;
        L.LastPlotY[k] = y;
        if (vk > s.Graph.ChannelMaxTemp[k]) {
            s.Graph.ChannelMaxTemp[k] = int16_t(vk);
            s.Graph.ChannelMaxTime[k] = float(sIdx * dt);
        }
    }
    v.endPlot();
}

// The end of the run: averages, "E" to the checker, the Tavo sample table, the normal ending.
// Whatever ended the run, the checker is told to stop while the line can still carry it; a
// checker that has just gone quiet (or a line that failed) is told once rather than patiently.
void endRun(AppState& s, LiveView& v, const ChannelPlan& plan, LiveEnding ending) {
    LiveState& L = s.Live;
    SerialLink& link = DeviceLink(s);
    L.Ending = ending;
    // The run time stops with the run, not with the end of what follows.
    v.secondsTimer(false);
    // Stopped behind the checker: what it had recorded by the Stop and the run had not read.
    L.UnreadSamples = ending == LiveEnding::Stopped
                          ? SamplesNotRead(L.CheckerStartedAtMs, L.StopPressedAtMs, interval(s),
                                           proto::DeviceSampleCount(s.Options.SampleCountIdx)
                                               .value_or(s.sampleCount(s.Options.SampleCountIdx)),
                                           L.LivePollIndex)
                          : 0;
    if (L.LiveSampleCount != 0)
        for (int k = 1; k <= plan.count; ++k)
            s.Device.ChannelAverage[k] =
                num::toInt16Clamped(double(s.Device.ChannelSum[k]) / L.LiveSampleCount);
    const bool quiet = CheckerQuiet(s);
    if (!link.isOpen()) {
        link.setPortNumber(s.Options.CommPortIdx + 1);
        link.open(); // the run's settings are still set; a port that stays shut takes no "E"
    }
    if (link.isOpen()) {
        const Tries tries = quiet ? Tries::Once : Tries::Patient;
        Ask a = Ask::Ok;
        {
            const CheckerWaitStatus waiting(s, v);
            a = AskChecker(s, "E", ACK, 0, tries);
        }
        if (a == Ask::Aborted) {
            L.Ending = LiveEnding::Abandoned;
            AbortLiveRun(s, v);
            return;
        }
        // A checker that has just been silent has been said to be so already.
        if (a == Ask::NoAnswer && !quiet)
            TellError(s, NoReplyText(s));
        if (a == Ask::Damaged) {
            L.LineDamageTold = true;
            TellError(s, DamagedLineText(s, "E", tries));
        }
    }
    // Told to stop, the checker answers every command again (the battery query that follows).
    link.checkerRecording = false;
    if (s.Tavo.TavoMode) {
        const QString name = SampleTableName(v.fileNameText(), s.Options.TavoModel,
                                             v.tavoViewSelected(), s.clock.now());
        if (name.isEmpty()) {
            L.Ending = LiveEnding::NoFileName;
            AbortLiveRun(s, v);
            return;
        }
        QString err, path;
        const auto layout =
            live_reports::SampleTableLayoutForTavoRun(s.Options.TavoModel, s.DataChannelCount);
        if (!live_reports::WriteSampleTableFile(s.FixedFolderRoot, name, s.Store[SlotMain], layout,
                                                L.LiveSampleCount, &err, &path))
            tell(s, QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + err,
                 dlg::Icon::Exclamation, QStringLiteral("File Save"));
    }
    L.LiveSampleCount = 0;
    L.LivePollIndex = 0;
    L.LiveRunEnded = true;
    L.LiveRunActive = false;
    // No poll goes out any more. The progress bar keeps the share of the record the run filled;
    // the status says how the run ended once its end has asked the checker for the battery.
    v.lamps(false, false);
    v.status(QString::fromLatin1(status::Waiting));
    if (L.UnreadSamples > 0)
        tell(s,
             QString::fromLatin1(status::DisplayEnd) + QStringLiteral("\n\n") +
                 UnreadSamplesText(L.UnreadSamples),
             dlg::Icon::Information, QStringLiteral("Tavo Ruroderu"));
}

// 9. End test: the record is full, Stop or the checker's "E", or the typed run time is reached.
StepResult endTest(AppState& s, LiveView& v, const ChannelPlan& plan, bool checkerEnded = false) {
    LiveState& L = s.Live;
    LiveEnding ending = LiveEnding::None;
    if (checkerEnded)
        ending = LiveEnding::CheckerEnded;
    else if (L.LiveSampleCount >= s.ProfileSampleCount)
        ending = LiveEnding::RecordFull;
    else if (L.LiveStopRequest)
        ending = LiveEnding::Stopped;
    else if (RunTimeReached(s, v.runTimeText()))
        ending = LiveEnding::RunTime;
    if (ending == LiveEnding::None)
        return StepResult::Running;
    endRun(s, v, plan, ending);
    return StepResult::Ended;
}

// A reply the step can use: the checker's end, or a sample whose fields are all four digits.
bool usableReply(const QByteArray& r, int fields) {
    if (r.isEmpty())
        return false;
    if (r[0] == 'E')
        return true;
    return (r[0] == 'Q' || r[0] == 'q') && proto::ReplyFieldsReadable(r, fields);
}

int repeatPaceMs(const AppState& s) {
    if (s.Live.RepeatPaceMs > 0)
        return s.Live.RepeatPaceMs;
    return int(std::clamp(interval(s) * 1000.0 / 20.0, 20.0, 250.0));
}

// Lets the event loop run for `ms` of the state's steady clock (Stop, Close and the timers stay
// alive).
void pause(AppState& s, int ms) {
    QEventLoop loop;
    ClockTimer t(*s.SteadyTime);
    t.setSingleShot(true);
    bool over = false;
    QObject::connect(&t, &ClockTimer::timeout, &loop, [&] {
        over = true;
        loop.quit();
    });
    t.start(ms);
    s.SteadyTime->waitUntil([&] { return over; }, loop);
}

// Milliseconds since the last readable sample of the run (or its start).
qint64 sinceLastSample(const AppState& s) {
    return s.SteadyTime->nowMs() - s.Live.LastSampleAtMs;
}

// The checker answers but has sent no readable sample for as long as silence may last.
bool noReadableSampleTooLong(const AppState& s) {
    return sinceLastSample(s) >= s.Live.SilenceLimitMs;
}

// While no readable sample comes for longer than two sampling intervals (and at least a second),
// the status says that the program waits for the checker and for how long.
void showLate(AppState& s, LiveView& v) {
    const qint64 late = sinceLastSample(s);
    if (late <= std::max<qint64>(1000, qint64(2000 * interval(s))))
        return;
    s.Live.StatusLate = true;
    v.status(checker::WaitingStatus(late));
}

// A readable sample came: the status says again that the run records.
void sampleCame(AppState& s, LiveView& v) {
    s.Live.LastSampleAtMs = s.SteadyTime->nowMs();
    if (s.Live.StatusLate) {
        s.Live.StatusLate = false;
        v.status(QString::fromLatin1(status::Displaying));
    }
}

enum class PollEnd { Reply, Stopped, Silent, Unreadable, LineFailed, Abandoned };

// How a wait of the link that ended the poll's asking ends the poll: Close abandons it, a failed
// line ends the run; none for a wait after which the poll goes on.
std::optional<PollEnd> pollEndedBy(SerialLink::Outcome o) {
    switch (o) {
    case SerialLink::Outcome::Aborted:
    case SerialLink::Outcome::Busy:
        return PollEnd::Abandoned;
    case SerialLink::Outcome::PortError:
        return PollEnd::LineFailed;
    case SerialLink::Outcome::Data:
    case SerialLink::Outcome::AckNak:
    case SerialLink::Outcome::GaveUp:
        break;
    }
    return std::nullopt;
}

// Stop came after a send that got no usable reply: no poll goes out again, but the reply may
// still be on its way. The end waits for it as it would before "E" anyway, and takes it: a
// reply that comes is the poll's, and recorded by the run's rules.
PollEnd stoppedAfterPoll(AppState& s, int fields) {
    const SerialLink::Outcome o = DeviceLink(s).AwaitOwedReply();
    if (const std::optional<PollEnd> e = pollEndedBy(o))
        return *e;
    return o == SerialLink::Outcome::Data && usableReply(s.Device.ReplyBuffer, fields)
               ? PollEnd::Reply
               : PollEnd::Stopped;
}

// Asks for the sample with the poll request already framed, one send at a time, until the
// checker gives a usable reply. A checker that answers anything else (it has not sampled the
// index yet, or the line is noisy) is asked again after a short pause; only silence, or answers
// without a readable sample, for SilenceLimitMs end the wait, and Stop is seen after at most one
// reply time-out.
PollEnd askForSample(AppState& s, LiveView& v, int fields) {
    LiveState& L = s.Live;
    SerialLink& link = DeviceLink(s);
    DeviceState& d = s.Device;
    // One send per exchange: the step itself decides when to ask again. A checker that holds its
    // answer may answer each send late, and noise may come in the place of an answer: unless the
    // poll had one clean answer to one send, the link sends its marker before the next frame.
    const CycleBounds bounds(link, 1, 1);
    for (;;) {
        const SerialLink::Outcome o = link.TransactCommand();
        if (const std::optional<PollEnd> e = pollEndedBy(o))
            return *e;
        if (o == SerialLink::Outcome::Data && usableReply(d.ReplyBuffer, fields))
            return PollEnd::Reply;
        const bool timedOut = d.ReplyTimedOut;
        if (L.LiveStopRequest)
            return stoppedAfterPoll(s, fields);
        if (link.silentForMs() >= L.SilenceLimitMs)
            return PollEnd::Silent;
        // Answers without a sample end the run only while they keep coming: a checker that has
        // gone quiet since is waited for until its silence is the cause that holds.
        if (link.silentForMs() < link.replyTimeoutMs && noReadableSampleTooLong(s))
            return PollEnd::Unreadable;
        showLate(s, v);
        if (!timedOut) {
            pause(s, repeatPaceMs(s));
            // Never into the rest of a damaged reply.
            link.paceNextSend();
        }
        if (L.LiveStopRequest)
            return stoppedAfterPoll(s, fields);
    }
}

// The run's messages are shown without waiting, the line's own included, for the life of a
// scope.
class MessagesWithoutWaiting {
  public:
    explicit MessagesWithoutWaiting(SerialLink& link) : link_(link), was_(link.waitOnPortError) {
        link.waitOnPortError = false;
    }
    ~MessagesWithoutWaiting() { link_.waitOnPortError = was_; }
    MessagesWithoutWaiting(const MessagesWithoutWaiting&) = delete;
    MessagesWithoutWaiting& operator=(const MessagesWithoutWaiting&) = delete;

  private:
    SerialLink& link_;
    bool was_;
};

StepResult endWithMessage(AppState& s, LiveView& v, const ChannelPlan& plan, LiveEnding ending,
                          const QString& text) {
    TellError(s, text);
    endRun(s, v, plan, ending);
    return StepResult::Ended;
}

QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}

} // namespace

bool RunTimeReached(const AppState& s, const QString& runTimeText) {
    const double dt = interval(s);
    return dt > 0 && num::Val(runTimeText) / dt <= s.Live.LiveSampleCount;
}

double RecordedSeconds(const AppState& s) {
    return s.Live.LiveSampleCount * interval(s);
}

StepResult PollLiveSample(AppState& s, LiveView& v) {
    DeviceState& d = s.Device;
    const MessagesWithoutWaiting messages(DeviceLink(s));

    // 1-2. Request and reply: "Q" and the index, until the checker answers "Q", "q" or "E".
    d.TransmitBuffer = proto::PollRequest(s.Live.LivePollIndex);
    DeviceLink(s).FrameCommand();
    v.lamps(true, false);
    const ChannelPlan plan = applyPlan(s);
    switch (askForSample(s, v, 2 + plan.count)) {
    case PollEnd::Reply:
        return HandleLiveReply(s, v, d.ReplyBuffer);
    case PollEnd::Stopped:
        return endTest(s, v, plan);
    case PollEnd::Silent:
        return endWithMessage(
            s, v, plan, LiveEnding::Silent,
            QStringLiteral("No reply from the checker for ") + seconds(s.Live.SilenceLimitMs) +
                QStringLiteral(" s: the run has ended !\n\n") + SilentCheckerHint(DeviceLink(s)));
    case PollEnd::Unreadable:
        return endWithMessage(s, v, plan, LiveEnding::NoReadableSample,
                              QStringLiteral("The checker answers but has sent no readable sample "
                                             "for ") +
                                  seconds(s.Live.SilenceLimitMs) +
                                  QStringLiteral(" s: the run has ended !"));
    case PollEnd::LineFailed:
        // The line's own message has been shown; the samples recorded so far are kept.
        endRun(s, v, plan, LiveEnding::LineFailed);
        return StepResult::Ended;
    case PollEnd::Abandoned:
        break;
    }
    s.Live.Ending = LiveEnding::Abandoned;
    AbortLiveRun(s, v);
    return StepResult::Ended;
}

StepResult HandleLiveReply(AppState& s, LiveView& v, const QByteArray& reply) {
    LiveState& L = s.Live;
    const MessagesWithoutWaiting messages(DeviceLink(s));
    // 3. Channel plan of the run.
    const ChannelPlan plan = applyPlan(s);
    // Anything but the checker's end or a sample of four-digit fields is asked for again.
    if (!usableReply(reply, 2 + plan.count))
        return StepResult::Running;

    if (reply[0] == 'E') {
        L.LiveStopRequest = true;
        return endTest(s, v, plan, true);
    }
    switch (decodeReply(s, v, reply, plan)) {
    case Decoded::Refused:
        AbortLiveRun(s, v);
        return StepResult::Ended;
    case Decoded::Unusable:
        // Nothing counted or drawn; the same index is asked again next step, unless the checker
        // has sent nothing readable for as long as silence may last, or Stop ends the run.
        if (L.LiveStopRequest)
            return endTest(s, v, plan);
        if (noReadableSampleTooLong(s))
            return endWithMessage(s, v, plan, LiveEnding::NoReadableSample,
                                  QStringLiteral("The checker answers but has sent no readable "
                                                 "sample for ") +
                                      seconds(s.Live.SilenceLimitMs) +
                                      QStringLiteral(" s: the run has ended !"));
        showLate(s, v);
        return StepResult::Running;
    case Decoded::Waiting:
        sampleCame(s, v);
        break;
    case Decoded::Sample: {
        sampleCame(s, v);
        drawSample(s, v, plan);
        const float tEnd = float(s.ProfileSampleCount * interval(s));
        s.Graph.ViewTempMax = s.Graph.FullScaleTemp;
        s.Graph.ViewTempMin = 0;
        s.Graph.ViewTimeEnd = tEnd;
        s.Graph.ViewTimeStart = 0;
        v.windowBoxes(num::format(0, "###0"), num::format(tEnd, "###0"), num::format(0, "##0"),
                      num::format(s.Graph.FullScaleTemp / 10.0, "##0"));
        ++L.LiveSampleCount;
        ++L.LivePollIndex;
        v.progress(100.0 * L.LiveSampleCount / std::max<int>(s.ProfileSampleCount, 1));
        break;
    }
    }
    return endTest(s, v, plan);
}

} // namespace live
