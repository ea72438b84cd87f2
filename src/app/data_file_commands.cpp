#include "app/data_file_commands.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace datafile {

namespace {
OpenLayout layoutOf(const ProfileChannels& c, const QString& nameTag) {
    return {c.channelCount, c.tempChannelCount, c.mask, c.model, nameTag};
}
} // namespace

OpenLayout ChooseOpenLayout(const AppState& s) {
    const OptionsRecord& o = s.Options;
    // A PCB profile as the PCB model was chosen: its counts and every channel of the model. The
    // channels the comparison window found connected were those of the profile shown then, not
    // of a file opened since.
    auto pcb = [&](int model) {
        return ProfileChannels{s.PcbChannelCount, s.PcbTempChannelCount,
                               DeviceModelMask(KnownDeviceModel(model)), model};
    };
    if (!s.Tavo.TavoMode)
        return layoutOf(pcb(o.PcbModel), {});
    if (!s.Tavo.PcbRole) {
        const int m = KnownTavoModel(o.TavoModel);
        return layoutOf(ModelChannels(m, s.TavoChannelCount), DeviceKindTag(m, FileKind::Tavo));
    }
    const int m = KnownDeviceModel(o.PcbModel);
    const QString tag = DeviceKindTag(m, FileKind::Pcb);
    // A vibration-model PCB profile in the Tavo workflow is read without its two vibration
    // channels, counted from the Tavo logger.
    if (HasVibration(m))
        return layoutOf(BoardChannelsWithoutVibration(m, s.TavoChannelCount - 2), tag);
    return layoutOf(pcb(m), tag);
}

OpenPattern ChooseOpenPattern(bool tavoMode, bool pcbRole, const QString& nameTag,
                              const QString& refPcbCaption) {
    const QString qpx = QStringLiteral("*.qpx");
    if (!tavoMode)
        return {qpx, qpx};
    qsizetype cut = refPcbCaption.size();
    for (QChar c : {QChar(u'_'), QChar(u'.')}) {
        const qsizetype at = refPcbCaption.indexOf(c);
        if (at >= 0 && at < cut)
            cut = at;
    }
    const QString prefix = refPcbCaption.left(cut);
    if (pcbRole && refPcbCaption.isEmpty())
        return {QStringLiteral("*") + nameTag + qpx, qpx};
    return {prefix + nameTag + qpx, std::nullopt};
}

QString OpenStartFolder(const QString& dataDir, const QString& programDir) {
    return datafolder::StartFolder(datafolder::UpToBlankPair(dataDir), programDir);
}

SaveAsProposal ProposeSaveAs(const AppState& s) {
    const QString shown = s.SlotFileName[SlotMain];
    const QFileInfo file(shown);
    const QString folder =
        file.absoluteDir().exists()
            ? QDir::toNativeSeparators(file.absolutePath())
            : datafolder::NamedFilesFolder(s.Options.DataDir.text(), s.ProgramDir);
    return {folder, shown};
}

OpenOutcome OpenIntoSlot1(AppState& s, const QString& path) {
    auto scratch = std::make_unique<ProfileSet>(s.Store[SlotMain]);
    const int channels = std::clamp<int>(s.DataChannelCount, 0, 8);
    DataFileResult r = ReadProfileDataFile(path, *scratch, channels);
    if (!r.ok) {
        OpenOutcome failed{false, r.error};
        failed.notAFile = r.notAFile;
        return failed;
    }
    // A file that holds not even one whole record is no data file: it is there, but too short.
    if (channels > 0 && r.recordsRead == 0) {
        OpenOutcome none{false, QStringLiteral("no channel record in the file")};
        none.incomplete = true;
        return none;
    }
    // Slot 1 holds the file's profile alone: the channels it does not hold, or that the layout
    // does not read, have no samples, not the previous file's (which a later layout of more
    // channels, or Save As, would take for this file's).
    for (int ch = r.recordsRead + 1; ch <= 8; ++ch) {
        (*scratch)[ch] = ChannelRecord{};
        (*scratch)[ch].fillSamples(SampleNone);
    }
    s.Store[SlotMain] = *scratch;
    datafolder::RememberFolderOf(s.Options, path);
    s.ActiveSlot = 0;
    s.SlotFileName[1] = path;
    OpenOutcome out{true, {}};
    out.channelsHeld = std::min(r.recordsRead, channels);
    s.SlotFileRecords = int16_t(out.channelsHeld);
    NoteSlot1FileRun(s);
    out.incomplete = !HoldsWholeProfile(r, channels, std::clamp<int>(s.DataTempChannelCount, 0, 8));
    return out;
}

Slot1FileCheck CheckSlot1File(const AppState& s, const QString& path) {
    Slot1FileCheck c;
    auto file = std::make_unique<ProfileSet>();
    const DataFileResult read = ReadProfileDataFile(path, *file, 8);
    if (!read.ok) {
        c.identity = files::identityOf(path);
        return c;
    }
    c.identity = read.identity;
    // Every record read is the run's: one that differs in any of them is another run.
    const int records = std::clamp<int>(s.SlotFileRecords, 0, 8);
    c.otherRun = read.recordsRead < records ||
                 SampleFingerprint(*file, records) != Slot1FileRunSamples(s);
    return c;
}

QString ReplaceOtherRunText(const QString& path) {
    return QStringLiteral("%1\nholds another run than the one shown: it was written since the run "
                          "shown was opened or saved.\nReplace it with the run shown ?")
        .arg(QDir::toNativeSeparators(path));
}

OpenOutcome SaveSlot1Over(AppState& s, const QString& path, const Slot1FileCheck& check) {
    // Over the run read, the records it did not read stay; over another run, nothing of it does.
    const DataFileResult r =
        check.otherRun ? WriteProfileDataFile(path, s.Store[SlotMain], 8, check.identity,
                                              s.DataFileSaveCalls)
                       : RewriteProfileDataFile(path, s.Store[SlotMain], s.SlotFileRecords,
                                                check.identity, s.DataFileSaveCalls);
    OpenOutcome out{r.ok, r.error};
    out.changed = r.changed;
    // The file of slot 1 holds slot 1's run now (a save to another name of it puts a new file
    // under that name alone).
    if (r.ok && files::sameFile(path, s.SlotFileName[SlotMain]))
        NoteSlot1FileRun(s);
    return out;
}

OpenOutcome WriteSlot1(const AppState& s, const QString& path) {
    const DataFileResult r = WriteProfileDataFile(path, s.Store[SlotMain], 8);
    return {r.ok, r.error};
}

} // namespace datafile
