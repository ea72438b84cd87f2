#include "platform/single_instance.h"

#include "platform/dialogs.h"
#include "platform/files.h"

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
// The copy a lock names has ended: no process of that number runs on this host.
bool ownerHasEnded(qint64 pid, const QString& host) {
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath.isEmpty() ? defaultLockPath() : lockPath),
      lock_(std::make_unique<QLockFile>(path_)) {
    // A lock left by a crashed copy is taken over once its process is gone.
    lock_->setStaleLockTime(0);
}

SingleInstance::Claim SingleInstance::claim() {
    failure_.clear();
    // The lock reads a lock file that is there already, and opening a named pipe waits for a
    // writer (a device may act on being opened): only a plain file is left to it. The program
    // never makes a symbolic link there, and one is not followed either: in a shared temporary
    // folder it could be anybody's, leading to a file of another's that a take-over would judge
    // and remove.
    if (const QString kind = files::kindOfEntry(path_); !kind.isEmpty()) {
        failure_ = notAFile(kind);
        return Claim::Failed;
    }
    bool removed = false;
    while (!lock_->tryLock(0)) {
        switch (lock_->error()) {
        case QLockFile::LockFailedError:
            // A lock left behind is removed once and made anew; a held one ends this start.
            if (removed || !removeLeftLock())
                return failure_.isEmpty() ? Claim::HeldByAnotherCopy : Claim::Failed;
            removed = true;
            continue;
        case QLockFile::PermissionError:
            failure_ = QStringLiteral("The folder does not let the lock file be written.");
            break;
        default:
            failure_ = QFileInfo(QFileInfo(path_).absolutePath()).isDir()
                           ? QStringLiteral("The lock file cannot be written there.")
                           : QStringLiteral("The folder for the lock file cannot be made.");
            break;
        }
        return Claim::Failed;
    }
    return Claim::Acquired;
}

bool SingleInstance::removeLeftLock() {
    qint64 pid = 0;
    QString host, app;
    // A lock that names a copy still running here, or a copy on another host (which cannot be
    // asked), is held. One whose copy has ended is left over: the lock removes such a file itself
    // where it can, so it is here only when that failed.
    const bool named = lock_->getLockInfo(&pid, &host, &app) && pid > 0;
    if (named && !ownerHasEnded(pid, host))
        return false;
    // A running copy holds its lock file with flock from the moment it has made it, before it
    // writes its name into it; a file that nobody holds is left over.
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) // gone meanwhile: the way is free
            return true;
        failure_ = QStringLiteral("The lock file is there but cannot be read (%1); remove it if "
                                  "no copy of the program runs.")
                       .arg(files::reasonOf(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = notAFile(files::kindOfMode(st.st_mode));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false; // held: another copy runs
    }
    // A copy that has just made the file writes its owner into it at once: one that does so
    // while this look holds the file runs, and this start ends.
    if (!named) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (lock_->getLockInfo(&pid, &host, &app)) {
            ::close(fd);
            return false;
        }
    }
    // Removed while still held, so that no other start can judge it at the same time; a file put
    // in its place meanwhile is not this one and is judged afresh.
    struct stat now {};
    const bool same =
        ::stat(name.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
    if (same && ::unlink(name.constData()) != 0) {
        failure_ = QStringLiteral("A copy of the program that has ended left it behind, and it "
                                  "cannot be removed: %1.")
                       .arg(files::reasonOf(errno));
        ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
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

std::optional<int> ClaimProgramLock(SingleInstance& lock, DialogService& dialogs) {
    switch (lock.claim()) {
    case SingleInstance::Claim::Acquired:
        return std::nullopt;
    case SingleInstance::Claim::HeldByAnotherCopy:
        return 0;
    case SingleInstance::Claim::Failed:
        break;
    }
    dialogs.msgBox(QStringLiteral("Tavo Ruroderu cannot start !\n"
                                  "It keeps a lock file so that only one copy runs, and the lock "
                                  "file cannot be made:\n") +
                       QDir::toNativeSeparators(lock.path()) + u'\n' + lock.failure(),
                   dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Error Message"));
    return 1;
}
