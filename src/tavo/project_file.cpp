/*
 * Reads and writes the two-line project file and answers the small questions the project loads
 * ask: whether a name is a plain file name, whether the file can hold it, what is missing from a
 * pair, the project name of an entry, the data-file name of a line and the channel plan of each
 * step. Reading turns the bytes into Latin-1 lines, keeps the last pair and checks both names
 * before returning them. Writing checks the same rule and the one-byte-per-character limit before
 * anything reaches the disk.
 */
#include "tavo/project_file.h"

#include "platform/bytes.h"
#include "platform/files.h"

#include <QDir>
#include <QStringList>

namespace tavo {

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty())
        return true;
    // A separator of either style or a NUL character would let the name reach beyond a single file
    // in the project's folder.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // Any ".." inside the name is refused, so "a..b" is refused as well, not only the
    // parent-folder name.
    if (name == u"." || name == u".." || name.contains(QStringLiteral("..")))
        return false;
    if (name.size() >= 2 && name[1] == u':')
        return false; // a drive-letter path
    // This last test catches whatever the platform still takes as an absolute path.
    return !QDir::isAbsolutePath(name);
}

std::optional<ProjectFile> ReadProjectFile(const QString& path, QString* error, bool* notAFile) {
    const files::ReadResult r = files::readFile(path);
    if (notAFile)
        *notAFile = r.notAFile;
    if (!r.ok) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    // Each byte becomes one character, the same one-byte-per-character form that WriteProjectFile
    // stores.
    QStringList lines = QString::fromLatin1(r.data).split(u'\n');
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ProjectFile p;
    // Each pass overwrites the names, so the last pair wins. With lines A B C D E the loop takes
    // A/B, then C/D, then sets RefPcbName to E while RefTavoName stays D.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        QString a = lines[i];
        // Lines written by WriteProjectFile end in CR LF, and splitting on LF alone leaves the CR
        // behind; it is chopped here.
        if (a.endsWith(u'\r'))
            a.chop(1);
        p.RefPcbName = a;
        if (i + 1 < lines.size()) {
            QString b = lines[i + 1];
            if (b.endsWith(u'\r'))
                b.chop(1);
            p.RefTavoName = b;
        }
    }
    // Only the names finally kept are checked, so an earlier pair that the loop overwrote never
    // refuses the file.
    if (!IsPlainFileName(p.RefPcbName) || !IsPlainFileName(p.RefTavoName)) {
        if (error)
            *error = QStringLiteral("the project names a file outside its folder");
        return std::nullopt;
    }
    return p;
}

bool ProjectFileCanHold(const QString& name) {
    return bytes::unheldCharacters(name).isEmpty();
}

bool WriteProjectFile(const QString& path, const ProjectFile& p, QString* error) {
    if (!IsPlainFileName(p.RefPcbName) || !IsPlainFileName(p.RefTavoName)) {
        if (error)
            *error = QStringLiteral("a project names plain file names only");
        return false;
    }
    // This runs after the plain-name test, and the error names only the first name that fails.
    for (const QString& name : {p.RefPcbName, p.RefTavoName})
        if (!ProjectFileCanHold(name)) {
            if (error)
                *error = QStringLiteral("the project file cannot hold the name ") + name;
            return false;
        }
    // Both lines end in CR LF, the last one included, which matches how ReadProjectFile drops a
    // final empty line and chops CR.
    QByteArray data =
        bytes::toLatin1(p.RefPcbName) + "\r\n" + bytes::toLatin1(p.RefTavoName) + "\r\n";
    return files::writeFileAtomically(path, data, error);
}

QString MissingProjectFiles(const QString& refPcb, const QString& refTavo) {
    // A set Ref PCB name is enough; the Ref Tavo name may be blank.
    if (!refPcb.trimmed().isEmpty())
        return {};
    const QString choose = QStringLiteral(
        "\nChoose the Ref PCB data file in the Ref PCB list, or a project in the Project List.");
    if (refTavo.trimmed().isEmpty())
        return QStringLiteral("No Ref PCB file and no Ref Tavo file are chosen !") + choose;
    return QStringLiteral("No Ref PCB file is chosen !") + choose;
}

QString ProjectNameOf(const QString& entry) {
    // The cut is at the first dot or blank. An entry with neither comes back whole, and one that
    // starts with either gives an empty name.
    for (qsizetype i = 0; i < entry.size(); ++i)
        if (entry[i] == u'.' || entry[i] == u' ')
            return entry.left(i);
    return entry;
}

ChannelPlan RefPcbPlan(int pcbModel, int pcbChannelCount, int pcbTempChannelCount) {
    const int m = KnownDeviceModel(pcbModel);
    // Vibration models take the plan without their vibration pair; other models keep the given
    // counts with the model's own mask.
    if (HasVibration(m))
        return BoardChannelsWithoutVibration(m, pcbTempChannelCount);
    // Unlike the picker, the project reads such a board by its model's own mask.
    return {pcbChannelCount, pcbTempChannelCount, DeviceModelMask(m), m};
}

ChannelPlan RefTavoPlan(int tavoModel, int tavoChannelCount) {
    return ModelChannels(KnownTavoModel(tavoModel), tavoChannelCount);
}

QString DataFileNameOfLine(const QString& line) {
    // The search is case-sensitive, and at + 4 keeps the four characters of ".qpx" while dropping
    // whatever follows.
    const int at = line.indexOf(QStringLiteral(".qpx"));
    return at < 0 ? line + QStringLiteral(".qpx") : line.left(at + 4);
}

} // namespace tavo
