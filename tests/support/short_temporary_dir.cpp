/*
 * Picks a short, writable root for a temporary folder and builds, inside that folder, a path
 * exactly as long as the options record's data folder field. TemporaryFolderTemplate tries the
 * candidate roots in order. ShortTemporaryDir gives it a length test and passes the template it
 * gets to the base class, which removes the folder at any end.
 */
#include "support/short_temporary_dir.h"

#include "model/data_folder.h"
#include "model/options_record.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
constexpr char kName[] = "/ruroderu-XXXXXX";
} // namespace

QString TemporaryFolderTemplate(const std::function<bool(const QString& root)>& fits,
                                const char* noneFits) {
    const QStringList candidates = {QDir::tempPath(), QStringLiteral("/tmp"),
                                    QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm")};
    for (const QString& root : candidates)
        if (fits(root))
            return root + QLatin1String(kName);
    ADD_FAILURE() << noneFits << " (tried TMPDIR, /tmp, /var/tmp, /dev/shm)";
    return QDir::tempPath() + QLatin1String(kName);
}

namespace {
// Made in the temporary folder when its path leaves the folder no longer than kLongestPath,
// else in a system temporary folder that does.
QString folderTemplate() {
    return TemporaryFolderTemplate(
        [](const QString& root) {
            // kName is 16 characters without its terminator, so a root may be at most 56-16=40
            // characters.
            const int longestRoot = ShortTemporaryDir::kLongestPath - int(sizeof kName - 1);
            const QFileInfo info(root);
            return root.size() <= longestRoot && info.isDir() && info.isWritable();
        },
        "No temporary folder with a path short enough for the settings' data folder can be "
        "written");
}
} // namespace

ShortTemporaryDir::ShortTemporaryDir() : TemporaryDirRemovedAtAnyEnd(folderTemplate()) {
    if (!isValid())
        ADD_FAILURE() << "No temporary folder could be made: " << errorString().toStdString();
}

QString ShortTemporaryDir::makeLongestRecordFolder() const {
    constexpr qsizetype longest = qsizetype(decltype(OptionsRecord::DataDir)::size());
    // Sub-folders of ordinary length, as a user's deep folder has, the last one filled up to the
    // field's length.
    QString folder = QDir::toNativeSeparators(path());
    const QString part = QStringLiteral("a folder of a deep tree");
    // A part is added only while a separator, the part and two more characters still fit, so the
    // last filler is at least one x long and the total comes out exactly at `longest`.
    while (folder.size() + 1 + part.size() + 2 <= longest)
        folder += QDir::separator() + part;
    folder += QDir::separator() + QString(longest - folder.size() - 1, u'x');
    if (!QDir().mkpath(folder))
        ADD_FAILURE() << "Could not make " << folder.toStdString();
    const auto field = datafolder::FieldFor(folder);
    // Fails the test when the folder maps to no field or the field does not use its full length.
    if (!field || field->size() != longest)
        ADD_FAILURE() << "Not a folder of " << longest << " characters: " << folder.toStdString();
    return folder;
}
