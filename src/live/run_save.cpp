#include "live/live_run.h"
#include "live/run_questions.h"

#include "device/factory_fields.h"
#include "device/memory_download.h"
#include "device/serial_link.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "report/live_reports.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace live {

SaveResult SaveLiveRun(AppState& s, LiveView& v) {
    LiveState& L = s.Live;
    if (!L.LiveRunEnded)
        return SaveResult::Busy;
    // Pressed while the end of the run asks the checker for its battery: that question is given
    // up, and the run is saved once its end is over. A name asked for meanwhile would leave the
    // question waiting (and counting) under its dialog, and the line closed under it.
    if (L.EndWaitsForChecker) {
        L.SaveAfterEnd = true;
        DeviceLink(s).requestStop();
        return SaveResult::AfterEnd;
    }
    v.pointer(11);
    const QDateTime now = s.clock.now();
    const QString stamp =
        DataFileStamp(s.Tavo.TavoMode, s.Options.TavoModel, s.Options.PcbModel, now);
    const QString text = v.fileNameText();
    SerialLink& link = DeviceLink(s);

    QString folder = v.folder();
    auto finish = [&] {
        // A folder too long for the settings field is not remembered: cut, it names another.
        datafolder::Remember(s.Options, folder);
        link.close();
        v.pointer(0);
        s.Device.AbortRequest = true;
    };

    // Nothing recorded is nothing to save, whatever the name box holds (its "*.qpx" placeholder
    // too): said as such, not as a file that cannot be found. A run that reached its start
    // temperature and ended before its first sample recorded nothing either.
    if (!RunRecordedSamples(s)) {
        finish();
        // Stopped behind the checker, the run holds nothing of what the checker recorded.
        QString text = QStringLiteral("No data was recorded !");
        if (L.UnreadSamples > 0)
            text += QStringLiteral("\n\n") + UnreadSamplesText(L.UnreadSamples);
        s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                          QStringLiteral("File Save"));
        return SaveResult::NotRecorded;
    }

    // Channel plan of the saved profile.
    // A Tavo run holds all of its fixture model's channels; a PCB run the PCB model's.
    TakeRunChannelMask(s);
    if (!s.Tavo.TavoMode)
        s.DataChannelCount = s.PcbChannelCount;
    else if (IsTavoModel(s.Options.TavoModel))
        s.DataChannelCount = int16_t(DeviceModelTable(s.Options.TavoModel).channelCount);
    const int records = std::clamp<int>(s.DataChannelCount, 1, 8);

    // The recorded samples are never lost for want of a name: a run that cannot be saved under
    // the name in the window (none given, a folder that cannot be written, a name that holds
    // another run which the user keeps) asks for another, and stays in the window when the user
    // gives none.
    QString name = text;
    QString base, path;
    bool ask = false;
    auto askForName = [&] {
        dlg::FileRequest r;
        r.title = QStringLiteral("Save Run");
        r.folder = folder;
        const QString known = LiveBaseName(name);
        r.fileName = known.isEmpty() || known.startsWith(u'*') ? QString() : known + ".qpx";
        r.filter = QStringLiteral("Data File(*.qpx)|*.qpx");
        const std::optional<QString> chosen = s.Dialogs->saveFile(r);
        if (!chosen)
            return false;
        const QFileInfo f(*chosen);
        folder = QDir::toNativeSeparators(f.absolutePath());
        name = f.fileName();
        return true;
    };
    for (int attempt = 0;; ++attempt) {
        if (ask) {
            // Bounded: a user who keeps choosing names that cannot be written is let go.
            if (attempt > 8 || !askForName()) {
                link.close();
                v.pointer(0);
                v.status(QString::fromLatin1(status::NotSaved));
                s.ProfileLoaded = false;
                return SaveResult::Refused;
            }
            v.pointer(11);
        }
        ask = true;
        // The name box names a file in the chosen folder, never a way out of it.
        if (name.startsWith(u'*') || !DownloadFilePath(folder, name))
            continue;
        base = LiveBaseName(name);
        path = files::join(folder, base + stamp + QStringLiteral(".qpx"));
        // The stamp carries the minute only: a second run saved within it under the same base
        // would replace the first (a file that holds this very run is no other run).
        if (!DataFileHoldsExactly(path, s.Store[SlotMain], records) &&
            !MayReplaceRunFile(*s.Dialogs, path, L.RunFile))
            continue;
        L.LastSavedFile = path;
        v.status(QString::fromLatin1(status::Saving));
        const DataFileResult w = WriteProfileDataFile(path, s.Store[SlotMain], records);
        if (w.ok)
            break;
        s.Dialogs->msgBox(QStringLiteral("The run cannot be saved in ") + folder +
                              QStringLiteral(": ") + files::writeFailureText(path, w.error),
                          dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("File Save"));
    }
    L.RunFile = path;
    v.savedAs(folder, base + QStringLiteral(".qpx"));
    // The factory window shows the run's channels on their boxes, the acceleration channels of
    // the models that carry them on "X-v" and "Z-v".
    FactoryFields& f = FactoryWindowFields(s);
    ShowChannelBoxes(f, s.DataChannelMask, RunChannelsOf(s).model, s.DataChannelCount);
    f.lblTotalSamples = s.SampleCountName[std::clamp(s.Options.SampleCountIdx + 1, 1, 6)];
    FactoryFieldsWritten(s);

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
    s.SlotFileRecords = int16_t(records);
    NoteSlot1FileRun(s);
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
