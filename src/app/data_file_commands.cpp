#include "app/data_file_commands.h"

#include "model/app_state.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace datafile {

OpenLayout ChooseOpenLayout(const AppState& s) {
    const OptionsRecord& o = s.Options;
    OpenLayout l;
    if (!s.Tavo.TavoMode) {
        l.channelCount = s.PcbChannelCount;
        l.tempChannelCount = s.PcbTempChannelCount;
        l.channelMask = o.ChannelMask.text();
        l.model = o.PcbModel;
        return l;
    }
    if (!s.Tavo.PcbRole) {
        l.channelCount = s.TavoChannelCount;
        switch (o.TavoModel) {
        case 1:
            l.tempChannelCount = s.TavoChannelCount - 2;
            l.channelMask = QStringLiteral("11111100");
            l.model = 1;
            l.nameTag = QStringLiteral("_K44HXZ_Tavo_");
            break;
        case 2:
            l.tempChannelCount = s.TavoChannelCount;
            l.channelMask = QStringLiteral("11111111");
            l.model = 2;
            l.nameTag = QStringLiteral("_K48HX_Tavo_");
            break;
        default:
            l.tempChannelCount = s.TavoChannelCount - 2;
            l.channelMask = QStringLiteral("11111111");
            l.model = 0;
            l.nameTag = QStringLiteral("_K42HXZ_Tavo_");
            break;
        }
        return l;
    }
    switch (o.PcbModel) {
    case 1:
        l.channelCount = l.tempChannelCount = s.TavoChannelCount - 2;
        l.channelMask = QStringLiteral("11110000");
        l.model = 1;
        l.nameTag = QStringLiteral("_K44HXZ_PCB_");
        break;
    case 2:
    case 3:
        l.channelCount = s.PcbChannelCount;
        l.tempChannelCount = s.PcbTempChannelCount;
        l.channelMask = o.ChannelMask.text();
        l.model = o.PcbModel;
        l.nameTag = o.PcbModel == 2 ? QStringLiteral("_K48HX_PCB_") : QStringLiteral("_K42_PCB_");
        break;
    default:
        // A vibration-model PCB profile in the Tavo workflow is read without its two
        // vibration channels, counted from the Tavo logger.
        l.channelCount = l.tempChannelCount = s.TavoChannelCount - 2;
        l.channelMask = QStringLiteral("11111100");
        l.model = 0;
        l.nameTag = QStringLiteral("_K42HXZ_PCB_");
        break;
    }
    return l;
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

static bool usableFolder(const QString& folder) {
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

QString OpenStartFolder(const QString& dataDir, const QString& programDir) {
    const qsizetype twoBlanks = dataDir.indexOf(QStringLiteral("  "));
    QString folder = twoBlanks >= 0 ? dataDir.left(twoBlanks) : dataDir;
    folder = folder.trimmed();
    return usableFolder(folder) ? folder : programDir;
}

QString SaveAsStartFolder(const QString& dataDir, const QString& programDir) {
    QString folder = dataDir;
    while (folder.endsWith(u' '))
        folder.chop(1);
    return usableFolder(folder) ? folder : programDir;
}

std::optional<QString> DataDirOf(const QString& path) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (bytes::toLatin1(folder).size() > 100)
        return std::nullopt;
    return folder;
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
    // The channels a shorter file does not hold have no samples, not the previous file's.
    for (int ch = r.recordsRead + 1; ch <= channels; ++ch)
        (*scratch)[ch].fillSamples(SampleNone);
    s.Store[SlotMain] = *scratch;
    if (auto dir = DataDirOf(path))
        s.Options.DataDir = *dir;
    s.ActiveSlot = 0;
    s.SlotFileName[1] = path;
    OpenOutcome out{true, {}};
    out.channelsHeld = std::min(r.recordsRead, channels);
    s.SlotFileRecords = int16_t(out.channelsHeld);
    out.incomplete = r.recordsRead < channels;
    return out;
}

OpenOutcome RewriteSlot1File(const AppState& s) {
    DataFileResult r =
        RewriteProfileDataFile(s.SlotFileName[1], s.Store[SlotMain], s.SlotFileRecords);
    return {r.ok, r.error};
}

OpenOutcome WriteSlot1(const AppState& s, const QString& path) {
    DataFileResult r = WriteProfileDataFile(path, s.Store[SlotMain], 8);
    return {r.ok, r.error};
}

} // namespace datafile
