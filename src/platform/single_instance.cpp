#include "platform/single_instance.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
        return Claim::HeldByAnotherCopy;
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
