// The full file system the save and start tests mount for themselves: where no process can mount
// one, the run says so, whatever the system answered, so that those tests skip naming why and
// fail only when the mount was made and the program was wrong. In a root that is no mount point
// (a chroot made of a folder, as a fresh build root is) the mounts cannot be made private
// ("invalid argument"), and the tests that needed it once failed there for that reason alone.

#include "support/child_process.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// Makes `folder` the root of this process, as a chroot does: as root directly, otherwise in a
// user namespace of its own, where this user is root.
bool rootedIn(const QByteArray& folder) {
    if (::geteuid() != 0) {
        const std::string uid = std::to_string(::geteuid());
        const std::string gid = std::to_string(::getegid());
        if (::unshare(CLONE_NEWUSER) != 0)
            return false;
        for (const auto& [file, text] :
             {std::pair<const char*, std::string>{"/proc/self/setgroups", "deny"},
              {"/proc/self/uid_map", "0 " + uid + " 1"},
              {"/proc/self/gid_map", "0 " + gid + " 1"}}) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool written =
                fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                ::close(fd);
            if (!written)
                return false;
        }
    }
    return ::chroot(folder.constData()) == 0 && ::chdir("/") == 0;
}

TEST(FullFileSystemRun, InARootThatIsNoMountPointItSaysNoneCanBeMounted) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("full"));
    // Said as one letter and the rest: S when this host lets the test make no root of its own,
    // else N (none could be mounted) or M (mounted, or so it says), then R with the result or W
    // with the reason.
    const std::optional<QByteArray> said = RunInAChild([&] {
        if (!rootedIn(QFile::encodeName(root.path())))
            return "S" + QByteArray(std::strerror(errno));
        const FullFileSystemRun run = RunOnAFullFileSystem(QStringLiteral("/full"), FullOf::Blocks,
                                                           [] { return QByteArray("mounted"); });
        return QByteArray(run.noMount ? "N" : "M") +
               (run.result ? "R" + *run.result : "W" + run.why.toUtf8());
    });
    ASSERT_TRUE(said.has_value());
    if (said->startsWith('S'))
        GTEST_SKIP() << "no root of its own can be made here: " << said->mid(1).toStdString();
    EXPECT_EQ(said->left(2).toStdString(), "NW") << said->toStdString();
    EXPECT_TRUE(said->contains("private mounts")) << said->toStdString();
}

} // namespace
