#include "device/memory_download.h"

#include "device/checker_commands.h"
#include "device/download_decode.h"
#include "device/factory_fields.h"
#include "device/serial_link.h"
#include "device/serial_protocol.h"
#include "graph/legend_format.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

QString DownloadBaseName(const QString& text) {
    qsizetype k = text.size();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'.' || text[i] == u' ') {
            k = i;
            break;
        }
    return text.left(k);
}

std::optional<QString> DownloadFilePath(const QString& folder, const QString& text) {
    // The box names a file in the chosen folder, never a way out of it.
    if (text.contains(u'/') || text.contains(u'\\') || text.contains(QStringLiteral("..")))
        return std::nullopt;
    const QString base = DownloadBaseName(text);
    for (QChar c : base)
        if (c == u'*' || c == u'?' || c.unicode() < 0x20)
            return std::nullopt;
    return files::join(folder, base + QStringLiteral(".qpx"));
}

namespace {

void showFileError(AppState& s) {
    s.Dialogs->msgBox(QStringLiteral("File is not found !"), dlg::Buttons::Ok, dlg::Icon::Critical,
                      QStringLiteral("File Open Error"));
}

bool folderTakesFile(const QString& folder, const QString& path) {
    QFileInfo dir(folder);
    if (!dir.isDir() || !dir.isWritable())
        return false;
    QFileInfo file(path);
    return !file.exists() || (file.isFile() && file.isWritable());
}

} // namespace

MemoryDownload::Result MemoryDownload::run(const QString& folder, const QString& fileNameText) {
    if (running_)
        return Result::Busy;
    running_ = true;
    struct Guard {
        bool& b;
        ~Guard() { b = false; }
    } guard{running_};

    SerialLink& link = DeviceLink(s_);
    DeviceState& d = s_.Device;
    float bar = 0;
    auto progress = [&](float p, const QString& status) {
        bar = p;
        if (onProgress)
            onProgress(p, status);
    };
    auto step = [&](int p) { progress(float(p), QStringLiteral("Rx... %1%").arg(p)); };

    // 1. Port.
    link.setSettings(proto::PortSettingsFast);
    if (!link.isOpen()) {
        link.setPortNumber(s_.Options.CommPortIdx + 1);
        if (!link.open()) {
            ShowPortOpenFailure(s_, link);
            return Result::PortOpenError;
        }
    }

    // 2, 3. File name and folder: refused before anything is asked of the checker.
    const std::optional<QString> path = DownloadFilePath(folder, fileNameText);
    if (!path || !folderTakesFile(folder, *path)) {
        link.close();
        showFileError(s_);
        return Result::FileRefused;
    }

    // 4. Scratch copies of everything the download fills.
    const int N = std::clamp<int>(s_.PcbChannelCount, 1, 8);
    auto set = std::make_unique<ProfileSet>(s_.Store[SlotMain]);
    for (int ch = 1; ch <= N; ++ch)
        (*set)[ch].fillSamples(SampleNone);
    auto intTemp = std::make_unique<SampleSeries>();
    auto refTemp = std::make_unique<SampleSeries>();
    intTemp->fill(SampleNone);
    refTemp->fill(SampleNone);
    OneBased<int32_t, 8> sums = d.ChannelSum;
    OneBased<int16_t, 8> averages = d.ChannelAverage;
    ChannelRecord& head = (*set)[1];
    progress(0, QStringLiteral("Rx..."));

    // One query or block request, sent again until the reply starts with `letter` and its
    // first `fields` four-digit fields read (a damaged reply, silence or a NAK only make it go
    // out again, within the bound of checker::SendUntil). A query is never answered by a guess:
    // a default sample count or battery in place of the checker's would write a file that says
    // what the checker does not hold.
    QByteArray asked;
    using End = checker::CommandEnd;
    auto ask = [&](const QByteArray& text, char letter, int fields = 0) {
        asked = text;
        return checker::SendUntil(s_, text, letter, false, nullptr, fields);
    };
    auto endOf = [&](End e) {
        switch (e) {
        case End::PortError:
            return Result::PortError;
        case End::Stopped:
            return Result::Stopped; // silently: the user's Close already closed the port
        default:
            // No usable reply within the bound: nothing of the partial run is kept.
            link.close();
            progress(bar, checker::GaveUpStatus(s_, e));
            checker::ShowCommandFailure(s_, e, asked);
            return Result::NoAnswer;
        }
    };

    // 5. Sampling code: a refusal ends the download with the port-open error.
    asked = "s";
    End a = checker::SendUntil(s_, asked, 's', true);
    if (a == End::Refused || a == End::Silent || a == End::Damaged) {
        progress(bar, checker::GaveUpStatus(s_, a));
        checker::ShowKeyCommandFailure(s_, a, asked);
        return Result::PortOpenError;
    }
    if (a != End::Answered)
        return endOf(a);
    int sampleCode = proto::ReplyNumber(d.ReplyBuffer, 2, 1);
    if (d.ReplyBuffer.size() < 2 || d.ReplyBuffer[1] < '0' || d.ReplyBuffer[1] > '9' ||
        !s_.SampleTimeName.valid(sampleCode + 1))
        sampleCode = 0;
    head.SampleTimeIdx = int16_t(sampleCode);
    step(1);

    // 6. Channel mask: N characters after the letter; anything but "0" counts as "1".
    a = ask("c", 'c');
    if (a != End::Answered)
        return endOf(a);
    QString mask(8, u' ');
    for (int ch = 1; ch <= N; ++ch) {
        const char c = ch < d.ReplyBuffer.size() ? d.ReplyBuffer[ch] : ' ';
        mask[ch - 1] = c == '0' ? u'0' : u'1';
    }
    head.ChannelMask = mask;
    step(2);

    // 7. Record length.
    a = ask("t", 't');
    if (a != End::Answered)
        return endOf(a);
    int countCode = proto::ReplyNumber(d.ReplyBuffer, 2, 1);
    if (d.ReplyBuffer.size() < 2 || d.ReplyBuffer[1] < '0' || d.ReplyBuffer[1] > '9' ||
        !proto::DeviceSampleCount(countCode) || !s_.SampleCountName.valid(countCode + 1))
        countCode = 0;
    head.SampleCountIdx = int16_t(countCode);
    const int B = *proto::DeviceSampleCount(countCode) / 8;
    step(3);

    // 8. Internal temperature, until series 0 gives the real maximum.
    a = ask("i", 'i', 1);
    if (a != End::Answered)
        return endOf(a);
    head.MaxIntTempX10 = num::toInt16Clamped(proto::ReplyNumber(d.ReplyBuffer, 2, 4) - 15);
    step(4);

    // 9. Battery.
    a = ask("v", 'v', 1);
    if (a != End::Answered)
        return endOf(a);
    const int16_t battery = num::toInt16Clamped(proto::ReplyNumber(d.ReplyBuffer, 2, 4));
    head.BatteryMilliVolt = battery;
    step(5);

    // 10. Totals.
    for (int ch = 1; ch <= N; ++ch) {
        sums[ch] = 0;
        averages[ch] = 0;
    }
    DownloadDecoder decoder(B);
    auto blockProgress = [&](float p) {
        progress(p, QStringLiteral("Rx... ") + num::format(p, QStringLiteral("##0")) +
                        QStringLiteral("%"));
    };

    // 11, 12. The two auxiliary series.
    for (int series = 0; series <= 1; ++series) {
        SampleSeries& into = series == 0 ? *intTemp : *refTemp;
        for (int i = 1; i <= B; ++i) {
            a = ask(proto::BlockRequest(series, i - 1), 'R', 8);
            if (a != End::Answered)
                return endOf(a);
            const bool ended = decoder.auxBlock(series, i, d.ReplyBuffer, into);
            blockProgress(float(5 + float(series * B + i) * 95 / (float(B) * 10)));
            if (ended)
                break;
        }
        if (series == 0)
            head.MaxIntTempX10 = decoder.maxIntTemp();
        decoder.finishAux(series, into);
    }
    const int16_t maxIntTemp = decoder.maxIntTemp();

    // 13. Channels.
    decoder.setAux(*intTemp, *refTemp);
    std::array<bool, 9> notConnected{};
    for (int ch = 1; ch <= N; ++ch) {
        decoder.startChannel();
        if (mask[ch - 1] != u'1')
            continue;
        SampleSeries& samples = (*set)[ch].Samples;
        for (int i = 1; i <= B; ++i) {
            a = ask(proto::BlockRequest(ch + 1, i - 1), 'R', 8);
            if (a != End::Answered)
                return endOf(a);
            const DownloadDecoder::ChannelBlock r = decoder.channelBlock(i, d.ReplyBuffer, samples);
            blockProgress(float(4 + float((ch + 1) * B + i) * 96 / (float(B) * 10)));
            if (r.notConnected)
                notConnected[size_t(ch)] = true;
            if (r.ended)
                break;
        }
        averages[ch] = decoder.finishChannel(samples);
        sums[ch] = decoder.channelSum();
    }

    // 14. Store: the file is replaced in one step, holding exactly the N records.
    progress(100, QStringLiteral("Rx End!"));
    const DataFileResult w = WriteProfileDataFile(*path, *set, N);
    if (!w.ok) {
        link.close();
        s_.Dialogs->msgBox(files::writeFailureText(*path, w.error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"));
        return Result::FileRefused;
    }
    progress(100, QStringLiteral("Store End!"));

    // 15. The run is complete: hand it to the rest of the program.
    s_.Store[SlotMain] = *set;
    d.IntTempSeries = *intTemp;
    d.RefTempSeries = *refTemp;
    d.ChannelSum = sums;
    d.ChannelAverage = averages;
    settings::CopyHeaderToSettings(head, s_.Options, settings::CheckerRunCopy);
    s_.ProfileMaxIntTemp = maxIntTemp;
    s_.ProfileBatteryMv = battery;
    s_.ActiveSlot = 0;

    FactoryFields& f = FactoryWindowFields(s_);
    f.lblSampleTime = s_.SampleTimeName[sampleCode + 1];
    f.lblTotalSamples = s_.SampleCountName[countCode + 1];
    // The acceleration channels of the models that carry them are shown on "X-v" and "Z-v",
    // as a live run's save shows them.
    ShowChannelBoxes(f, mask, s_.Options.PcbModel, N);
    FactoryFieldsWritten(s_);
    if (auto& legend = d.GraphHooks.setLegend) {
        using L = GraphWindowHooks::Legend;
        for (int ch = 1; ch <= N; ++ch) {
            const int32_t pen = s_.Options.CurveColor(1, ch);
            legend(ch - 1, mask[ch - 1] == u'1' ? L::Used : L::Off, pen);
            if (notConnected[size_t(ch)])
                legend(ch - 1, L::NotConnected, pen);
        }
    }

    filePath_ = *path;
    s_.SlotFileName[1] = *path;
    s_.SlotFileRecords = int16_t(N);
    NoteSlot1FileRun(s_);
    if (d.GraphHooks.setFileLabels)
        d.GraphHooks.setFileLabels(*path, RunTimeOf(*path));
    link.close();
    datafolder::Remember(s_.Options, folder);
    s_.ProfileLoaded = true;
    return Result::Done;
}
