#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace files {

QString programFolder() {
    QString dir = QCoreApplication::applicationDirPath();
    QFileInfo info(dir);
    if (!dir.isEmpty() && info.isDir() && info.isWritable())
        return QDir::toNativeSeparators(dir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir::toNativeSeparators(data);
}

QString join(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    const QChar sep = QDir::separator();
    if (folder.endsWith(sep) || folder.endsWith(u'/'))
        return folder + name;
    return folder + sep + name;
}

ReadResult readFile(const QString& path, qint64 maxBytes) {
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    r.data = maxBytes < 0 ? f.readAll() : f.read(maxBytes);
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        r.data.clear();
        return r;
    }
    r.ok = true;
    return r;
}

bool createIfMissing(const QString& path, QString* error) {
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(data) != data.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

std::optional<QDateTime> lastWriteTime(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.lastModified().toLocalTime();
}

} // namespace files
