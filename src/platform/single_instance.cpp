#include "platform/single_instance.h"

#include "platform/dialogs.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// What a lock file says of the copy that made it. The lines are those the toolkit's own lock
// files hold (process, program, host, machine, boot), so that copies that still use those and
// copies that do not read each other's locks.
struct Owner {
    qint64 pid = 0;
    QString host;
    QByteArray boot;
};

QByteArray ownerLines() {
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// The owner a lock file names; nothing when it names none (empty, damaged, or its first line not
// written whole yet).
std::optional<Owner> ownerIn(int fd) {
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return std::nullopt;
    const QList<QByteArray> lines = QByteArray(buffer, n).split('\n');
    bool number = false;
    Owner o;
    o.pid = lines[0].toLongLong(&number);
    if (lines.size() < 2 || !number || o.pid <= 0)
        return std::nullopt;
    o.host = QString::fromUtf8(lines.value(2));
    o.boot = lines.value(4);
    return o;
}

enum class Standing { Running, Ended, OnAnotherHost };

// Whether the copy a lock names still runs, decided by what this host can tell of it and of
// nothing else: a copy on another host cannot be asked; one of this host has ended when no
// process of its number runs, or when the host has started afresh since it made the lock. A
// process that runs as another user cannot be looked into, and its program's name would prove
// nothing either: it runs.
Standing standingOf(const Owner& o) {
    if (!o.host.isEmpty() && o.host != QSysInfo::machineHostName())
        return Standing::OnAnotherHost;
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!boot.isEmpty() && !o.boot.isEmpty() && o.boot != boot)
        return Standing::Ended;
    return ::kill(pid_t(o.pid), 0) != 0 && errno == ESRCH ? Standing::Ended : Standing::Running;
}

// Whether `name` still leads to the open file `fd`.
bool stillAt(int fd, const QByteArray& name) {
    struct stat mine {};
    struct stat there {};
    return ::fstat(fd, &mine) == 0 && mine.st_nlink > 0 && ::lstat(name.constData(), &there) == 0 &&
           there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n > 0 ? n : 0;
    }
    return true;
}
} // namespace

SingleInstance::SingleInstance(const QString& lockPath, Hold hold)
    : path_(lockPath.isEmpty() ? defaultLockPath() : lockPath), hold_(hold) {}

SingleInstance::~SingleInstance() {
    if (held_ < 0)
        return;
    // Removed while still held, so that no start judges it meanwhile; a file put in its place by
    // another is not this one and stays.
    const QByteArray name = QFile::encodeName(path_);
    if (stillAt(held_, name))
        ::unlink(name.constData());
    ::close(held_);
}

SingleInstance::Claim SingleInstance::claim() {
    failure_.clear();
    holderHost_.clear();
    if (held_ >= 0)
        return Claim::Acquired;
    // A lock file that is there already is read, and opening a named pipe waits for a writer (a
    // device may act on being opened): only a plain file is left to it. The program never makes
    // a symbolic link there, and one is not followed either: in a shared temporary folder it
    // could be anybody's, leading to a file of another's that a take-over would judge and remove.
    if (const QString kind = files::kindOfEntry(path_); !kind.isEmpty()) {
        failure_ = notAFile(kind);
        return Claim::Failed;
    }
    // Each round either makes the lock, or finds it held, or removes a left one; another start
    // doing the same at once can only make a few rounds go round again.
    for (int round = 0; round < 10; ++round) {
        if (const std::optional<Claim> made = make())
            return *made;
        if (const std::optional<Claim> held = judgeLock())
            return *held;
    }
    return Claim::HeldByAnotherCopy;
}

std::optional<SingleInstance::Claim> SingleInstance::make() {
    const QByteArray name = QFile::encodeName(path_);
    const int fd =
        ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int error = errno;
        switch (error) {
        case EEXIST:
            return std::nullopt;
        case EACCES:
        case EPERM:
        case EROFS:
            failure_ = QStringLiteral("The folder does not let the lock file be written.");
            return Claim::Failed;
        default:
            // A folder with no room for one more file (no free inodes) says so.
            failure_ = QFileInfo(QFileInfo(path_).absolutePath()).isDir()
                           ? QStringLiteral("The lock file cannot be written there: %1.")
                                 .arg(files::reasonOf(error))
                           : QStringLiteral("The folder for the lock file cannot be made.");
            return Claim::Failed;
        }
    }
    // Held from before its first byte: a file nobody holds is left over, and another start may
    // judge and remove this one in the moment before the hold. That start then runs, or looks
    // again, and so does this one. A file system without locks at all gives no hold; the file
    // is judged by the owner it names there.
    if (hold_(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return std::nullopt;
    }
    if (!stillAt(fd, name)) {
        ::close(fd);
        return std::nullopt;
    }
    if (!writeAll(fd, ownerLines())) {
        failure_ = QStringLiteral("The lock file cannot be written there: %1.")
                       .arg(files::reasonOf(errno));
        ::unlink(name.constData());
        ::close(fd);
        return Claim::Failed;
    }
    held_ = fd;
    return Claim::Acquired;
}

std::optional<SingleInstance::Claim> SingleInstance::judgeLock() {
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) // gone meanwhile: the way is free
            return std::nullopt;
        failure_ = QStringLiteral("The lock file is there but cannot be read (%1); remove it if "
                                  "no copy of the program runs.")
                       .arg(files::reasonOf(errno));
        return Claim::Failed;
    }
    auto ends = [fd](Claim c) {
        ::close(fd);
        return std::optional<Claim>(c);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure_ = notAFile(files::kindOfMode(st.st_mode));
        return ends(Claim::Failed);
    }
    const std::optional<Owner> owner = ownerIn(fd);
    if (owner) {
        switch (standingOf(*owner)) {
        case Standing::OnAnotherHost:
            holderHost_ = owner->host;
            return ends(Claim::HeldOnAnotherHost);
        case Standing::Running:
            return ends(Claim::HeldByAnotherCopy);
        case Standing::Ended:
            break;
        }
    }
    // A running copy holds its lock file with flock from the moment it has made it, before it
    // writes its owner into it; a file that nobody holds is left over. A file system without
    // locks (flock fails otherwise) tells nothing either way: the owner named decides.
    if (hold_(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return ends(Claim::HeldByAnotherCopy);
    // A copy that makes its lock without holding it first writes its owner into it at once: one
    // that does so while this look holds the file runs, and this start ends.
    if (!owner) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ownerIn(fd))
            return ends(Claim::HeldByAnotherCopy);
    }
    // Removed while still held, so that no other start can judge it at the same time; a file put
    // in its place meanwhile is not this one and is judged afresh.
    if (stillAt(fd, name) && ::unlink(name.constData()) != 0) {
        failure_ = QStringLiteral("A copy of the program that has ended left it behind, and it "
                                  "cannot be removed: %1.")
                       .arg(files::reasonOf(errno));
        return ends(Claim::Failed);
    }
    ::close(fd);
    return std::nullopt;
}

QString SingleInstance::notAFile(const QString& kind) {
    return QStringLiteral("It is %1, not a file !\nRemove it, and the program can start.")
        .arg(kind);
}

QString SingleInstance::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("tavo-ruroderu.lock"));
}

std::optional<int> ClaimProgramLock(SingleInstance& lock, DialogService& dialogs,
                                    std::FILE* errors) {
    const QString path = QDir::toNativeSeparators(lock.path());
    QString text = QStringLiteral("Tavo Ruroderu cannot start !\n");
    switch (lock.claim()) {
    case SingleInstance::Claim::Acquired:
        return std::nullopt;
    case SingleInstance::Claim::HeldByAnotherCopy:
        return 0;
    case SingleInstance::Claim::HeldOnAnotherHost:
        // Whether that copy still runs can be told only there.
        text += QStringLiteral("A copy of the program on the host \"%1\" holds its lock file:\n"
                               "%2\nIf no copy runs there (a lock made here before this host "
                               "was renamed names its old name), remove the lock file, and the "
                               "program can start.")
                    .arg(lock.holderHost(), path);
        break;
    case SingleInstance::Claim::Failed:
        text += QStringLiteral("It keeps a lock file so that only one copy runs, and the lock "
                               "file cannot be made:\n") +
                path + u'\n' + lock.failure();
        break;
    }
    // Said on the error output as well: the start may have been from a terminal, or from
    // somewhere that keeps what a program says there.
    if (errors) {
        const QByteArray bytes = (text + u'\n').toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), errors);
        std::fflush(errors);
    }
    dialogs.msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
    return 1;
}
