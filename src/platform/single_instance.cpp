#include "platform/single_instance.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath.isEmpty() ? defaultLockPath() : lockPath),
      lock_(std::make_unique<QLockFile>(path_)) {
    // A lock left by a crashed copy is taken over once its process is gone.
    lock_->setStaleLockTime(0);
}

SingleInstance::Claim SingleInstance::claim() {
    failure_.clear();
    if (lock_->tryLock(0))
        return Claim::Acquired;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        if (takeOverOwnerlessLock())
            return Claim::Acquired;
        return failure_.isEmpty() ? Claim::HeldByAnotherCopy : Claim::Failed;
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

bool SingleInstance::takeOverOwnerlessLock() {
    qint64 pid = 0;
    QString host, app;
    // A lock that names its owner is judged by the lock itself (a copy that has ended is taken
    // over there already).
    if (lock_->getLockInfo(&pid, &host, &app))
        return false;
    // A running copy holds its lock file with flock from the moment it has made it, before it
    // writes its name into it; a file that nobody holds is left over.
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) // gone meanwhile: the way is free
            return lock_->tryLock(0);
        failure_ = QStringLiteral("The lock file is there but cannot be read (%1); remove it if "
                                  "no copy of the program runs.")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)).toLower());
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = QStringLiteral("The lock file is not a file; remove it.");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false; // held: another copy runs
    }
    // A copy that has just made the file writes its owner into it at once: one that does so
    // while this look holds the file runs, and this start ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (lock_->getLockInfo(&pid, &host, &app)) {
        ::close(fd);
        return false;
    }
    // Removed while still held, so that no other start can judge it at the same time.
    ::unlink(name.constData());
    ::close(fd);
    return lock_->tryLock(0);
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
