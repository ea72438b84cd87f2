/*
 * Runs test work in a forked child that gives up root to the user nobody, and makes temporary
 * folders that user can reach. RunUnprivileged wraps the work in RunInAChild and ends the child
 * with status 2 when dropping root fails. GiveToTheUserOfTheWork hands paths to that same uid.
 * ReachableTemporaryDir takes a template whose every ancestor folder lets others pass, then lets
 * others read and pass through the new folder.
 */
#include "support/unprivileged.h"

#include "support/child_process.h"
#include "support/short_temporary_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;

bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    // Groups are cleared and the group set before the user, because once setuid gives up root the
    // other two calls would be refused.
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}
// Whether a user that is neither the owner nor in the group can pass through every folder from
// the root down to `folder`.
bool othersCanReach(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !(st.st_mode & S_IXOTH))
            return false;
        if (path == QLatin1String("/"))
            return true;
        // Climbs one level each turn: from "/a/b" to "/a", then to "/", where the check above ends
        // the loop.
        path = QFileInfo(path).path();
    }
}

QString reachableTemplate() {
    return TemporaryFolderTemplate(
        [](const QString& root) { return QFileInfo(root).isWritable() && othersCanReach(root); },
        "No temporary folder that other users can reach can be written");
}
} // namespace

ReachableTemporaryDir::ReachableTemporaryDir() : TemporaryDirRemovedAtAnyEnd(reachableTemplate()) {
    if (!isValid() ||
        !QFile::setPermissions(path(), QFile::permissions(path()) | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther))
        ADD_FAILURE() << "No temporary folder could be made for another user: "
                      << errorString().toStdString();
}

bool GiveToTheUserOfTheWork(const QString& path) {
    return ::geteuid() != 0 || ::lchown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}

std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work) {
    return RunInAChild([&] {
        if (!dropRoot())
            ::_exit(2);
        return work();
    });
}
