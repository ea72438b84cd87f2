#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The path a save writes: a symbolic link is followed to the file it names (that file may not be
// there yet), so that the link stays a link.
QString saveTarget(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// Names are at most 255 bytes; a long target's temporary name keeps as much of its name as fits.
constexpr int NameMax = 255;
constexpr int RandomChars = 6;

QString temporaryNameBase(const QString& fileName) {
    QString base = fileName;
    const int extra = 2 + RandomChars + int(std::strlen(SaveTemporarySuffix));
    while (!base.isEmpty() && QFile::encodeName(base).size() + extra > NameMax)
        base.chop(1);
    return QStringLiteral(".") + base + u'.';
}

bool isTemporaryOf(const QString& entry, const QString& prefix) {
    const QString suffix = QString::fromLatin1(SaveTemporarySuffix);
    if (entry.size() != prefix.size() + RandomChars + suffix.size() || !entry.startsWith(prefix) ||
        !entry.endsWith(suffix))
        return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + RandomChars; ++i) {
        const QChar c = entry[i];
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// Temporary files an interrupted save of this target left in its folder. A save holds a lock on
// its temporary file while it writes, so one whose lock can be taken is no save's any more.
void removeStaleTemporaries(const QString& folder, const QString& prefix) {
    const QDir dir(folder);
    // Listed by the suffix alone: the target's own name may hold wildcard characters.
    const QStringList entries =
        dir.entryList({QStringLiteral(".*") + QLatin1String(SaveTemporarySuffix)},
                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (!isTemporaryOf(entry, prefix))
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Removed only while this sweep holds it, and only when the name still leads to the file
        // that is held.
        struct stat st {};
        struct stat now {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(name.constData(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino)
            ::unlink(name.constData());
        ::close(fd);
    }
}

// The file is this save's once the save holds its lock and the name still leads to it. Another
// save of the same target may sweep it in the moment between its making and its lock (its lock
// could still be taken then): that save holds it, or has removed it, and this one makes another.
// A file system that has no locks at all (a network share without its lock service) lets no
// sweep take anything either, and the save goes on there without one.
bool holdsTemporary(const SaveCalls& calls, int fd, const QByteArray& name) {
    if (calls.lock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat mine {};
    struct stat there {};
    return ::fstat(fd, &mine) == 0 && mine.st_nlink > 0 && ::lstat(name.constData(), &there) == 0 &&
           there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
}

// Creates the temporary file beside the target, exclusively, and holds it for the save.
int createTemporary(const SaveCalls& calls, const QString& folder, const QString& prefix,
                    QByteArray& name, int& error) {
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString random;
        for (int i = 0; i < RandomChars; ++i)
            random += QLatin1Char(chars[QRandomGenerator::global()->bounded(62)]);
        name = QFile::encodeName(
            QDir(folder).filePath(prefix + random + QLatin1String(SaveTemporarySuffix)));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            if (holdsTemporary(calls, fd, name))
                return fd;
            // Taken by a sweep: it removes the file, or has done so.
            ::close(fd);
            continue;
        }
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

bool writeAll(const SaveCalls& calls, int fd, const QByteArray& data, int& error) {
    const char* p = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t n = calls.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = ENOSPC; // nothing taken and no reason given: the disk takes no more
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

FileIdentity identityOfStat(const struct stat& st) {
    FileIdentity id;
    id.there = true;
    id.device = st.st_dev;
    id.number = st.st_ino;
    id.size = st.st_size;
    id.writtenSeconds = int64_t(st.st_mtim.tv_sec);
    id.writtenNanoseconds = st.st_mtim.tv_nsec;
    return id;
}

} // namespace

FileIdentity identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityOfStat(st);
}

QString changedSinceReadText() {
    return QStringLiteral("it was written by another program after it was read");
}

QString reasonOf(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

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

QString kindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    return QStringLiteral("no plain file");
}

QString kindOfNonFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOfMode(st.st_mode);
}

QString kindOfEntry(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a symbolic link to %1")
            .arg(QDir::toNativeSeparators(QFile::symLinkTarget(path)));
    return kindOfMode(st.st_mode);
}

QString notAFileText(const QString& path, const QString& kind) {
    return QStringLiteral("%1 is %2, not a file").arg(QDir::toNativeSeparators(path), kind);
}

ReadResult readFile(const QString& path, qint64 maxBytes) {
    ReadResult r;
    auto notAFile = [&](mode_t mode) {
        r.notAFile = true;
        r.error = notAFileText(path, kindOfMode(mode));
        return r;
    };
    // A pipe or a device is never opened: opening a pipe waits for a writer, and a device may
    // act on being opened.
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        r.error = reasonOf(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    // Opened without waiting, and checked again, in case the path was replaced meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.error = reasonOf(errno);
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile(st.st_mode);
    }
    r.identity = identityOfStat(st);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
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

SaveCalls systemSaveCalls() {
    return {::write, ::fdatasync, ::close, ::fsync, ::flock};
}

QString saveTemporaryPrefix(const QString& path) {
    return temporaryNameBase(QFileInfo(saveTarget(path)).fileName());
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    return writeFileAtomically(path, data, error, systemSaveCalls());
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         const SaveCalls& calls) {
    return writeFileAtomically(path, data, error, calls, nullptr);
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         const SaveCalls& calls, ReplaceOnly* only) {
    const QString target = saveTarget(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QByteArray targetName = QFile::encodeName(target);

    // What is there already: its permissions are kept; anything but a plain file is refused
    // rather than replaced by one.
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        setError(error, QStringLiteral("it is %1, not a file").arg(kindOfMode(old.st_mode)));
        return false;
    }
    // Only a target that is not there yet is made; one that cannot be looked at (a link that
    // leads round in a loop, a folder that cannot be searched) is not replaced by a plain file.
    if (!exists && errno != ENOENT) {
        setError(error, errno == ELOOP
                            ? QStringLiteral("it is a symbolic link that leads round in a loop")
                            : reasonOf(errno));
        return false;
    }

    const QString prefix = temporaryNameBase(info.fileName());
    removeStaleTemporaries(folder, prefix);

    QByteArray tempName;
    int e = 0;
    const int fd = createTemporary(calls, folder, prefix, tempName, e);
    if (fd < 0) {
        setError(error, reasonOf(e));
        return false;
    }
    // The lock belongs to the open file, not to one descriptor of it: this second one keeps it
    // until the rename, after the close that a network file system reports its failures at.
    const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    auto fail = [&](int code, bool open) {
        if (open)
            calls.close(fd);
        ::unlink(tempName.constData());
        if (held >= 0)
            ::close(held);
        setError(error, reasonOf(code));
        return false;
    };
    if (held < 0)
        return fail(errno, true);
    if (exists)
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(calls, fd, data, e))
        return fail(e, true);
    // The bytes are on the disk before the name points at them. A file system that cannot sync
    // says so with EINVAL; that is no failure of the save.
    if (calls.sync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(errno, true);
    if (calls.close(fd) != 0 && errno != EINTR)
        return fail(errno, false);
    // The file read is looked at again at the last moment: what another program put there since
    // is not replaced.
    if (only) {
        struct stat now {};
        const FileIdentity there = ::stat(targetName.constData(), &now) == 0 ? identityOfStat(now)
                                                                             : FileIdentity{};
        if (there != only->file) {
            only->changed = true;
            ::unlink(tempName.constData());
            ::close(held);
            setError(error, changedSinceReadText());
            return false;
        }
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return fail(errno, false);
    ::close(held);
    // The new name is on the disk as well; until then a power cut can bring the old file back. A
    // folder this process may write but not read cannot be opened for it, and is left as it is.
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool synced = calls.syncFolder(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
        e = errno;
        ::close(dir);
        if (!synced) {
            setError(error, reasonOf(e));
            return false;
        }
    }
    return true;
}

QString writeFailureText(const QString& path, const QString& reason) {
    return QFileInfo(path).fileName() + QStringLiteral(" could not be written: ") + reason;
}

bool sameFile(const QString& a, const QString& b) {
    // Two names of one file (a hard link, a mount of the same folder elsewhere) lead to different
    // paths: the file itself is its device and its number there.
    struct stat sa {
    }, sb{};
    if (!a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const QFileInfo fa(a), fb(b);
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

std::optional<QDateTime> lastWriteTime(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    return info.lastModified().toLocalTime();
}

} // namespace files
