#include "device/checker_programming.h"

#include "device/checker_commands.h"
#include "device/factory_fields.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"

#include <algorithm>

namespace program {

namespace {
// The RF list starts at "0.5s", sampling code 2.
constexpr int RfFirstCode = 2;
} // namespace

QStringList SampleTimeChoices(const AppState& s, bool rf) {
    QStringList list;
    for (int code = rf ? RfFirstCode : 0; code <= 6; ++code)
        list << s.SampleTimeName[code + 1];
    return list;
}

int SampleTimeIdxFromList(int listIndex, bool rf) {
    return rf ? listIndex + RfFirstCode : listIndex;
}

int ListIndexForSampleTime(int sampleTimeIdx, bool rf) {
    if (!rf)
        return sampleTimeIdx;
    return sampleTimeIdx < RfFirstCode ? 0 : sampleTimeIdx - RfFirstCode;
}

int ListIndexAfterRfChange(int listIndex, bool nowRf) {
    if (nowRf)
        return listIndex < RfFirstCode ? 0 : listIndex - RfFirstCode;
    return listIndex + RfFirstCode;
}

struct CheckerProgramming::Setting {
    checker::CommandEnd end = checker::CommandEnd::Answered; // of the command, or of the query
    bool held = false; // the checker answers the query with what was sent
    QString detail;    // what the checker did, for the message
};

CheckerProgramming::Setting CheckerProgramming::program(const QByteArray& command, char query,
                                                        const QByteArray& value) {
    Setting r;
    r.end = checker::SendUntil(s_, command, proto::ACK, true);
    if (r.end != checker::CommandEnd::Answered) {
        r.detail = checker::CommandFailureDetail(s_, r.end, command);
        return r;
    }
    const QByteArray asked(1, query);
    r.end = checker::SendUntil(s_, asked, query, true);
    r.held = r.end == checker::CommandEnd::Answered &&
             s_.Device.ReplyBuffer.mid(1, value.size()) == value;
    if (!r.held)
        r.detail = checker::NotHeldDetail(s_, command, asked, r.end);
    return r;
}

CheckerProgramming::Result CheckerProgramming::run(const Request& r) {
    SerialLink& link = DeviceLink(s_);
    if (running_ || link.inTransaction())
        return Result::Busy;
    running_ = true;
    struct Guard {
        bool& b;
        ~Guard() { b = false; }
    } guard{running_};

    if (!checker::OpenPortFor(s_, r.rf ? proto::PortSettingsRf : proto::PortSettingsFast))
        return Result::PortOpenError;
    progress(-1, QStringLiteral("Tx..."));

    // Sampling time: until the checker holds it, nothing of the program changes.
    const QByteArray sampleCode = QByteArray::number(r.sampleTimeIdx);
    const Setting sampleTime = program("S" + sampleCode, 's', sampleCode);
    if (!sampleTime.held) {
        switch (sampleTime.end) {
        case checker::CommandEnd::Stopped:
            return Result::Stopped;
        case checker::CommandEnd::PortError:
            progress(-1, QStringLiteral("Not programmed!"));
            return Result::PortError;
        default:
            link.close();
            progress(-1, QStringLiteral("Not programmed!"));
            ShowPortOpenError(s_, link.portNumber(),
                              QStringLiteral("The port opened. ") + sampleTime.detail);
            return Result::PortOpenError;
        }
    }
    Taken taken;
    taken.sampleTime = true;
    progress(100.0f / 3.0f, QStringLiteral("Tx..."));

    // From here on the checker holds a new setting: whatever ends the run, the program follows
    // what the checker holds where that differs from what it held.
    auto endEarly = [&](const Setting& failed) {
        link.close();
        progress(-1, QStringLiteral("Partly programmed!"));
        const bool fileOk = !changes(r, taken) || follow(r, taken);
        if (failed.end == checker::CommandEnd::Stopped)
            return Result::Stopped; // the user's Close: silently
        QStringList missing;
        if (!taken.mask)
            missing << QStringLiteral("Channels");
        if (!taken.count)
            missing << QStringLiteral("Total Samples");
        QString text = missing.join(QStringLiteral(" and ")) + QStringLiteral(" not programmed !");
        if (!failed.detail.isEmpty())
            text += QStringLiteral("\n\n") + failed.detail;
        s_.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical,
                           QStringLiteral("Error Message"));
        return fileOk ? Result::Partial : Result::FileError;
    };

    const QByteArray maskText = r.mask.toLatin1();
    const Setting mask = program("C" + maskText, 'c', maskText);
    if (!mask.held)
        return endEarly(mask);
    taken.mask = true;
    progress(200.0f / 3.0f, QStringLiteral("Tx..."));

    const QByteArray countCode = QByteArray::number(r.sampleCountIdx);
    const Setting count = program("T" + countCode, 't', countCode);
    if (!count.held)
        return endEarly(count);
    taken.count = true;
    progress(100, QStringLiteral("Tx End!"));
    link.close();
    return follow(r, taken) ? Result::Done : Result::FileError;
}

bool CheckerProgramming::changes(const Request& r, const Taken& t) const {
    const OptionsRecord& o = s_.Options;
    return (t.sampleTime && r.sampleTimeIdx != o.SampleTimeIdx) ||
           (t.mask && FixedText<8>(r.mask).text() != o.ChannelMask.text()) ||
           (t.count && r.sampleCountIdx != o.SampleCountIdx);
}

bool CheckerProgramming::follow(const Request& r, const Taken& t) {
    OptionsRecord& o = s_.Options;
    ChannelRecord& head = s_.Store.at(SlotMain, 1);
    FactoryFields& f = FactoryWindowFields(s_);
    if (t.sampleTime) {
        o.SampleTimeIdx = int16_t(r.sampleTimeIdx);
        f.lblSampleTime = s_.SampleTimeName[o.SampleTimeIdx + 1];
        head.SampleTimeIdx = o.SampleTimeIdx;
    }
    if (t.count) {
        o.SampleCountIdx = int16_t(r.sampleCountIdx);
        f.lblTotalSamples = s_.SampleCountName[o.SampleCountIdx + 1];
        head.SampleCountIdx = o.SampleCountIdx;
    }
    if (t.mask) {
        o.ChannelMask = r.mask;
        f.sschkChannel = r.boxes;
        head.ChannelMask = o.ChannelMask;
    }
    FactoryFieldsWritten(s_);

    // The measured run no longer matches the checker. Its file name goes too, so that no later
    // save writes the emptied set over the user's file. Every channel goes, also those beyond
    // the model's count that a run read by another model's channels filled: nothing of the run
    // is left for a later model choice to draw.
    DeviceState& d = s_.Device;
    const int n = std::clamp<int>(s_.PcbChannelCount, 0, 8);
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& record = s_.Store.at(SlotMain, ch);
        record.fillSamples(SampleNone);
        // The logger's readings of the run go with it: no later redraw reads them back from the
        // set's header.
        record.MaxIntTempX10 = 0;
        record.BatteryMilliVolt = 0;
        d.ChannelSum[ch] = 0;
        s_.Graph.ChannelMaxTemp[ch] = 0;
        s_.Graph.ChannelMaxTime[ch] = 0;
        d.ChannelEndTime[ch] = 0;
    }
    d.IntTempSeries.fill(SampleNone);
    d.RefTempSeries.fill(SampleNone);
    s_.ProfileMaxIntTemp = 0;
    s_.ProfileBatteryMv = 0;
    s_.SlotFileName[1].clear();
    o.StartTempX10 = r.startTempX10;

    QString error;
    const bool fileOk = WriteSettingsFile(s_, &error);
    if (!fileOk)
        s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"));

    // The legend follows the checker's channels even when the file could not be written.
    const GraphWindowHooks& g = d.GraphHooks;
    const QString mask = o.ChannelMask.text();
    for (int c = 1; c <= n; ++c) {
        const int k = ChannelBoxIndex(o.PcbModel, n, c);
        if (k < 0 || k > 9)
            continue;
        const bool used = mask.size() >= c && mask[c - 1] == u'1';
        if (g.setLegend)
            g.setLegend(k, used ? GraphWindowHooks::Legend::Used : GraphWindowHooks::Legend::Off,
                        o.CurveColor(1, k + 1));
        if (g.setLegendShown)
            g.setLegendShown(k, o.CurveShow(1, k + 1) != 0);
    }
    if (g.setSampleLabels && s_.SampleTimeName.valid(o.SampleTimeIdx + 1) &&
        s_.SampleCountName.valid(o.SampleCountIdx + 1))
        g.setSampleLabels(s_.SampleTimeName[o.SampleTimeIdx + 1],
                          s_.SampleCountName[o.SampleCountIdx + 1]);
    if (g.setFileLabels)
        g.setFileLabels(QString(), QString());
    s_.ProfileLoaded = false;
    if (g.measuredRunEmptied)
        g.measuredRunEmptied();
    return fileOk;
}

} // namespace program
