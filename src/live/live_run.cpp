#include "live/live_run.h"

#include "device/checker_commands.h"
#include "device/factory_fields.h"
#include "device/memory_download.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "model/run_time.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "report/live_reports.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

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

} // namespace

// ---- names ----------------------------------------------------------------------------------

QString LiveBaseName(const QString& text) {
    return DownloadBaseName(text);
}

QString DefaultDataName(const QString& fileName) {
    return textBefore(fileName, QStringLiteral("_.")) + QStringLiteral(".qpx");
}

QString RunKindTag(bool tavoMode, int tavoModel, int pcbModel) {
    if (tavoMode) {
        switch (tavoModel) {
        case 0:
            return QStringLiteral("_K42HXZ_Tavo_");
        case 1:
            return QStringLiteral("_K44HXZ_Tavo_");
        case 2:
            return QStringLiteral("_K48HX_Tavo_");
        default:
            return {};
        }
    }
    switch (pcbModel) {
    case 0:
        return QStringLiteral("_K42HXZ_PCB_Ref_");
    case 1:
        return QStringLiteral("_K44HXZ_PCB_Ref_");
    case 2:
        return QStringLiteral("_K48HX_PCB_Ref_");
    case 3:
        return QStringLiteral("_K42_PCB_Ref_");
    default:
        return {};
    }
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

// ---- serial exchanges -----------------------------------------------------------------------

Ask AskChecker(AppState& s, const QByteArray& command, char letter, const char* fallback,
               int fields, Tries tries) {
    checker::Patience p;
    p.cycles = tries == Tries::Once ? 1 : std::max(1, s.Live.MaxCommandCycles);
    p.sendsPerCycle = tries == Tries::Once ? 1 : proto::MaxSendsPerCycle;
    switch (checker::SendUntil(s, command, letter, letter != ACK, fallback, fields, p)) {
    case checker::CommandEnd::Answered:
        return Ask::Ok;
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

void ShowNoAnswer(AppState& s) {
    s.Dialogs->msgBox(QStringLiteral("No reply from the checker !"), dlg::Buttons::Ok,
                      dlg::Icon::Critical, QStringLiteral("Error Message"));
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
    // A query that did not get through: abandoned silently, a silent checker with a message.
    auto failed = [&](Ask a) {
        if (a == Ask::PortError || a == Ask::Failed)
            return portError();
        link.close();
        idle();
        if (a == Ask::NoAnswer) {
            ShowNoAnswer(s);
            return StartResult::NoAnswer;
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
    // The checker may take a while to answer, or not answer at all: say so at once.
    v.status(QString::fromLatin1(status::Waiting));
    v.pointer(13);

    if (!L.LiveRunActive) {
        // Battery.
        Ask a = AskChecker(s, "v", 'v', "v0000", 1);
        if (a != Ask::Ok)
            return failed(a);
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
        a = AskChecker(s, "c", 'c', "c11111111");
        if (a != Ask::Ok)
            return failed(a);
        const QString mask = QString::fromLatin1(s.Device.ReplyBuffer.mid(1, 8));

        // Sampling and record length. Codes outside the tables are refused before they index
        // them (the checker answers 0..6 and 0..5).
        a = AskChecker(s, "s", 's', nullptr);
        if (a == Ask::Failed)
            return portError();
        if (a != Ask::Ok)
            return failed(a);
        const QByteArray sReply = s.Device.ReplyBuffer;
        a = AskChecker(s, "t", 't', "t0");
        if (a != Ask::Ok)
            return failed(a);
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

        ChannelRecord& head = s.Store.at(SlotMain, 1);
        s.Options.ChannelMask = mask;
        head.ChannelMask = mask;
        s.Options.SampleTimeIdx = int16_t(sampleCode);
        head.SampleTimeIdx = int16_t(sampleCode);
        s.Options.SampleCountIdx = int16_t(countCode);
        head.SampleCountIdx = int16_t(countCode);
        // The factory window shows the checker's settings as they now are.
        if (s.Device.Factory.Loaded) {
            FactoryFields& f = s.Device.Factory;
            f.lblSampleTime = s.SampleTimeName[sampleCode + 1];
            f.lblTotalSamples = s.SampleCountName[countCode + 1];
            ShowChannelBoxes(f, mask, s.Options.PcbModel, s.PcbChannelCount);
            FactoryFieldsWritten(s);
        }

        // Channel plan and legend of the run.
        const bool tavo = s.Tavo.TavoMode;
        if (!tavo)
            s.DataChannelMask = s.Options.ChannelMask.text();
        else if (s.Options.TavoModel == 0 || s.Options.TavoModel == 2)
            s.DataChannelMask = QStringLiteral("11111111");
        else if (s.Options.TavoModel == 1)
            s.DataChannelMask = QStringLiteral("11111100");
        for (int i = 1; i <= std::min<int>(s.TavoChannelCount, 8); ++i) {
            int line = i;
            if (tavo && s.Options.TavoModel <= 1 && i > s.TavoChannelCount - 2)
                line = i + 10 - s.TavoChannelCount;
            const bool used = i <= s.DataChannelMask.size() && s.DataChannelMask[i - 1] == u'1';
            if (line >= 1 && line <= 10) {
                L.LegendOpen[line] = !used;
                v.startLegend(line, used, curveColor(s, line));
            }
        }
        v.sampleLabels(s.SampleTimeName[sampleCode + 1], s.SampleCountName[countCode + 1]);

        v.drawLiveFrame();
        for (int c = 1; c <= 8; ++c)
            s.Store.at(SlotMain, c).fillSamples(SampleNone);
        v.clearRunLabels();
        s.ProfileMaxIntTemp = 0;

        // Start of the checker.
        a = AskChecker(s, "B", ACK, nullptr);
        if (a != Ask::Ok)
            return failed(a);
    }

    // Arming.
    s.ProfileMaxIntTemp = 0;
    L.LiveRunActive = true;
    L.LiveRunEnded = false;
    L.LiveStopRequest = false;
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

void AbortLiveRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    v.pointer(0);
    v.secondsTimer(false);
    L.LiveSampleCount = 0;
    L.LivePollIndex = 0;
    L.LiveRunEnded = true;
    L.LiveRunActive = false;
    DeviceLink(s).close();
    v.status(QString::fromLatin1(status::DisplayEnd));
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
        // The checker is too warm to start: stop it and refuse the run.
        const Ask a = AskChecker(s, "E", ACK, nullptr);
        v.secondsTimer(false);
        L.LiveSampleCount = 0;
        L.LiveRunEnded = true;
        DeviceLink(s).close();
        if (a == Ask::Aborted)
            return Decoded::Refused;
        s.Dialogs->msgBox(QStringLiteral("Internal Temp ") + num::format(intTemp / 10.0, "#0.0") +
                              QStringLiteral(" 'C"),
                          dlg::Buttons::Ok, dlg::Icon::Critical,
                          QStringLiteral("Internal Temperature High"));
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
        const int32_t y = LivePenY(SH, vk, peak, vib);
        s.Graph.PenX = x;
        s.Graph.PenY = y;
        if (!vib && (vk == 0 || vk > 3499)) {
            v.readout(line, QString());
            setOpen(s, v, line, true);
            continue;
        }
        v.lamps(false, true);
        v.readout(line, vib ? num::format(vk / 3000.0, "##0.00") : num::format(vk / 10.0, "##0.0"));
        v.timeText(num::format(sIdx * dt, "###0.0"));
        if (sIdx > 0)
            v.plotLine(L.ChannelPenColor[k], L.LastPlotX[k], L.LastPlotY[k], x, y);
        else
            v.plotPoint(L.ChannelPenColor[k], x, y);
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
void endRun(AppState& s, LiveView& v, const ChannelPlan& plan) {
    LiveState& L = s.Live;
    SerialLink& link = DeviceLink(s);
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
        const Ask a = AskChecker(s, "E", ACK, nullptr, 0, quiet ? Tries::Once : Tries::Patient);
        if (a == Ask::Aborted) {
            AbortLiveRun(s, v);
            return;
        }
        if (a == Ask::NoAnswer && !quiet)
            ShowNoAnswer(s);
    }
    v.secondsTimer(false);
    if (s.Tavo.TavoMode) {
        const QString name = SampleTableName(v.fileNameText(), s.Options.TavoModel,
                                             v.tavoViewSelected(), s.clock.now());
        if (name.isEmpty()) {
            AbortLiveRun(s, v);
            return;
        }
        QString err, path;
        const auto layout = live_reports::SampleTableLayoutForTavoRun(
            s.Options.TavoModel, s.DataChannelCount, s.DataTempChannelCount);
        if (!live_reports::WriteSampleTableFile(s.FixedFolderRoot, name, s.Store[SlotMain], layout,
                                                L.LiveSampleCount, &err, &path))
            s.Dialogs->msgBox(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + err,
                              dlg::Buttons::Ok, dlg::Icon::Exclamation,
                              QStringLiteral("File Save"));
    }
    L.LiveSampleCount = 0;
    L.LivePollIndex = 0;
    L.LiveRunEnded = true;
    L.LiveRunActive = false;
    v.progress(100); // the run is complete, whatever share of the record it filled
    v.status(QString::fromLatin1(status::DisplayEnd));
}

// 9. End test: the record is full, Stop or the checker's "E", or the typed run time is reached.
StepResult endTest(AppState& s, LiveView& v, const ChannelPlan& plan) {
    LiveState& L = s.Live;
    const double runTime = num::Val(v.runTimeText());
    const double dt = interval(s);
    const bool timeUp = dt > 0 && runTime / dt <= L.LiveSampleCount;
    if (L.LiveSampleCount >= s.ProfileSampleCount || L.LiveStopRequest || timeUp) {
        endRun(s, v, plan);
        return StepResult::Ended;
    }
    return StepResult::Running;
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

// Lets the event loop run for `ms` (Stop, Close and the timers stay alive).
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

enum class PollEnd { Reply, Stopped, Silent, LineFailed, Abandoned };

// Asks for the sample with the poll request already framed, one send at a time, until the
// checker gives a usable reply. A checker that answers anything else (it has not sampled the
// index yet, or the line is noisy) is asked again after a short pause; only silence for
// SilenceLimitMs ends the wait, and Stop is seen after at most one reply time-out.
PollEnd askForSample(AppState& s, int fields) {
    LiveState& L = s.Live;
    SerialLink& link = DeviceLink(s);
    DeviceState& d = s.Device;
    // One send per exchange: the step itself decides when to ask again.
    const CycleBounds bounds(link, 1, 1);
    // Sends that went unanswered: a checker that holds its answer may answer each of them late.
    int unanswered = 0;
    for (;;) {
        switch (link.TransactCommand()) {
        case SerialLink::Outcome::Aborted:
        case SerialLink::Outcome::Busy:
            return PollEnd::Abandoned;
        case SerialLink::Outcome::PortError:
            return PollEnd::LineFailed;
        case SerialLink::Outcome::Data:
            if (usableReply(d.ReplyBuffer, fields)) {
                const QByteArray reply = d.ReplyBuffer;
                link.discardLateReplies(unanswered, std::min(250, link.replyTimeoutMs / 2 + 1));
                d.ReplyBuffer = reply;
                return PollEnd::Reply;
            }
            break;
        case SerialLink::Outcome::AckNak:
        case SerialLink::Outcome::GaveUp:
            break;
        }
        const bool timedOut = d.ReplyTimedOut;
        if (timedOut)
            ++unanswered;
        if (L.LiveStopRequest)
            return PollEnd::Stopped;
        if (link.silentForMs() >= L.SilenceLimitMs)
            return PollEnd::Silent;
        if (!timedOut)
            pause(repeatPaceMs(s));
        if (L.LiveStopRequest)
            return PollEnd::Stopped;
    }
}

} // namespace

StepResult PollLiveSample(AppState& s, LiveView& v) {
    DeviceState& d = s.Device;

    // 1-2. Request and reply: "Q" and the index, until the checker answers "Q", "q" or "E".
    d.TransmitBuffer = proto::PollRequest(s.Live.LivePollIndex);
    DeviceLink(s).FrameCommand();
    v.lamps(true, false);
    const ChannelPlan plan = applyPlan(s);
    switch (askForSample(s, 2 + plan.count)) {
    case PollEnd::Reply:
        return HandleLiveReply(s, v, d.ReplyBuffer);
    case PollEnd::Stopped:
        return endTest(s, v, plan);
    case PollEnd::Silent:
        s.Dialogs->msgBox(QStringLiteral("No reply from the checker for ") +
                              QString::number(s.Live.SilenceLimitMs / 1000.0) +
                              QStringLiteral(" s: the run has ended !"),
                          dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
        endRun(s, v, plan);
        return StepResult::Ended;
    case PollEnd::LineFailed:
        // The line's own message has been shown; the samples recorded so far are kept.
        endRun(s, v, plan);
        return StepResult::Ended;
    case PollEnd::Abandoned:
        break;
    }
    AbortLiveRun(s, v);
    return StepResult::Ended;
}

StepResult HandleLiveReply(AppState& s, LiveView& v, const QByteArray& reply) {
    LiveState& L = s.Live;
    // 3. Channel plan of the run.
    const ChannelPlan plan = applyPlan(s);
    // Anything but the checker's end or a sample of four-digit fields is asked for again.
    if (!usableReply(reply, 2 + plan.count))
        return StepResult::Running;

    if (reply[0] == 'E') {
        L.LiveStopRequest = true;
    } else {
        switch (decodeReply(s, v, reply, plan)) {
        case Decoded::Refused:
            AbortLiveRun(s, v);
            return StepResult::Ended;
        case Decoded::Unusable:
            // Nothing counted or drawn; the same index is asked again next step.
            break;
        case Decoded::Waiting:
            break;
        case Decoded::Sample: {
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
    }
    return endTest(s, v, plan);
}

// ---- save -----------------------------------------------------------------------------------

SaveResult SaveLiveRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    if (!L.LiveRunEnded)
        return SaveResult::Busy;
    v.pointer(11);
    const QDateTime now = s.clock.now();
    const QString stamp =
        DataFileStamp(s.Tavo.TavoMode, s.Options.TavoModel, s.Options.PcbModel, now);
    const QString text = v.fileNameText();
    const QString folder = v.folder();
    SerialLink& link = DeviceLink(s);

    auto refuse = [&](const QString& text = QStringLiteral("File is not found !"),
                      const QString& title = QStringLiteral("File Open Error")) {
        link.close();
        s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, title);
        v.pointer(0);
        s.ProfileLoaded = false;
        return SaveResult::Refused;
    };
    auto finish = [&] {
        s.Options.DataDir = folder;
        link.close();
        v.pointer(0);
        s.Device.AbortRequest = true;
    };

    if (text.startsWith(u'*'))
        return refuse();
    if (!L.LiveRecordingStarted) {
        finish();
        s.Dialogs->msgBox(QStringLiteral("No data was recorded !"), dlg::Buttons::Ok,
                          dlg::Icon::Exclamation, QStringLiteral("File Save"));
        return SaveResult::NotRecorded;
    }

    // Channel plan of the saved profile.
    if (s.Tavo.TavoMode) {
        if (s.Options.TavoModel == 0 || s.Options.TavoModel == 2) {
            s.DataChannelMask = QStringLiteral("11111111");
            s.DataChannelCount = 8;
        } else if (s.Options.TavoModel == 1) {
            s.DataChannelMask = QStringLiteral("11111100");
            s.DataChannelCount = 6;
        }
    } else {
        s.DataChannelMask = s.Options.ChannelMask.text();
        s.DataChannelCount = s.PcbChannelCount;
    }

    // The name box names a file in the chosen folder, never a way out of it.
    const auto target = DownloadFilePath(folder, text);
    if (!target)
        return refuse();
    const QString base = LiveBaseName(text);
    const QString path = files::join(folder, base + stamp + QStringLiteral(".qpx"));
    L.LastSavedFile = path;
    v.status(QString::fromLatin1(status::Saving));
    // The factory window shows the run's channels on their boxes, the acceleration channels of
    // the models that carry them on "X-v" and "Z-v".
    FactoryFields& f = FactoryWindowFields(s);
    ShowChannelBoxes(f, s.DataChannelMask,
                     s.Tavo.TavoMode ? s.Options.TavoModel : s.Options.PcbModel,
                     s.DataChannelCount);
    f.lblTotalSamples = s.SampleCountName[std::clamp(s.Options.SampleCountIdx + 1, 1, 6)];
    FactoryFieldsWritten(s);

    const DataFileResult w =
        WriteProfileDataFile(path, s.Store[SlotMain], std::clamp<int>(s.DataChannelCount, 1, 8));
    if (!w.ok)
        return refuse(files::writeFailureText(path, w.error), QStringLiteral("File Save"));

    // The report describes the profile by the PCB model.
    const ChannelRecord& head = s.Store.at(SlotMain, 1);
    live_reports::TestResultsInput in;
    in.pcbModel = s.Options.PcbModel;
    in.pcbChannelCount = s.PcbChannelCount;
    in.sampleInterval = s.sampleInterval(head.SampleTimeIdx);
    in.totalSamples = s.sampleCount(head.SampleCountIdx);
    in.lastSample = s.ProfileSampleCount;
    in.checkedAt = now;
    QString err, reportPath;
    const bool reportOk =
        live_reports::WriteTestResultsFile(s.FixedFolderRoot, base + stamp + QStringLiteral(".txt"),
                                           s.Store[SlotMain], in, &err, &reportPath);

    v.status(QString::fromLatin1(status::SaveEnd));
    v.pointer(0);
    s.ProfileLoaded = true;
    s.SlotFileName[SlotMain] = path;
    s.SlotFileRecords = int16_t(std::clamp<int>(s.DataChannelCount, 1, 8));
    v.fileLabels(path, RunTimeOf(path));
    finish();
    if (!reportOk) {
        s.Dialogs->msgBox(QStringLiteral("Cannot write ") + reportPath + QStringLiteral(": ") + err,
                          dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("File Save"));
        return SaveResult::ReportFailed;
    }
    return SaveResult::Saved;
}

} // namespace live
