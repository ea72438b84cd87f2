#include "support/full_disk.h"

#include "support/child_process.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // Past the limit the kernel also sends SIGXFSZ, which would end the process.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = before_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
}

namespace {
// One save at a time runs in a test, so the fault's plan can live here.
FullAt planAt = FullAt::FirstWrite;
size_t planRoom = 0;
size_t written = 0;

ssize_t fullWrite(int fd, const void* data, size_t size) {
    if (planAt == FullAt::FirstWrite || (planAt == FullAt::LaterWrite && written >= planRoom)) {
        errno = ENOSPC;
        return -1;
    }
    if (planAt == FullAt::LaterWrite)
        size = std::min(size, planRoom - written);
    const ssize_t n = ::write(fd, data, size);
    if (n > 0)
        written += size_t(n);
    return n;
}

int fullSync(int fd) {
    if (planAt == FullAt::Sync) {
        errno = ENOSPC;
        return -1;
    }
    return ::fdatasync(fd);
}

int fullClose(int fd) {
    ::close(fd);
    if (planAt == FullAt::Close) {
        errno = ENOSPC;
        return -1;
    }
    return 0;
}
} // namespace

files::SaveCalls FullDiskCalls(FullAt at, size_t room) {
    planAt = at;
    planRoom = room;
    written = 0;
    return {fullWrite, fullSync, fullClose, ::fsync};
}

namespace {

// This child's own mounts: as root a mount namespace of its own; otherwise a user namespace of
// its own as well, where this user is root. Fails with EPERM where the host allows neither.
bool ownMounts() {
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    return put("/proc/self/setgroups", "deny") &&
           put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Fills the file system at `folder` until it has no room for `full`.
bool fill(const std::string& folder, FullOf full) {
    if (full == FullOf::Inodes) {
        for (int n = 0;; ++n) {
            const int fd = ::open((folder + "/filler-" + std::to_string(n)).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
        }
    }
    const int fd =
        ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char block[4096] = {};
    ssize_t n;
    while ((n = ::write(fd, block, sizeof block)) > 0) {
    }
    const bool filled = n < 0 && errno == ENOSPC;
    ::close(fd);
    return filled;
}
} // namespace

FullFileSystemRun RunOnAFullFileSystem(const QString& folder, FullOf full,
                                       const std::function<QByteArray()>& work,
                                       const std::vector<FileOnDisk>& held) {
    const std::string at = QFile::encodeName(folder).toStdString();
    // Room for the root folder and two files, sixteen blocks, and the files held.
    size_t kib = 64;
    for (const FileOnDisk& h : held)
        kib += (size_t(h.bytes.size()) + 4095) / 4096 * 4;
    const std::string options = "size=" + std::to_string(kib) +
                                "k,nr_inodes=" + std::to_string(3 + held.size()) + ",mode=0777";
    // Said as one letter and the rest: M what could not be mounted, F the fill that failed, R
    // the work's result.
    const std::optional<QByteArray> said = RunInAChild([&] {
        const auto failed = [](char what, const char* step) {
            return what + QByteArray(step) + ": " + std::strerror(errno);
        };
        if (!ownMounts())
            return failed('M', "own mounts");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed('M', "private mounts");
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            return failed('M', "tmpfs");
        for (const FileOnDisk& h : held) {
            QFile f(QString::fromStdString(at) + u'/' + h.name);
            if (!f.open(QIODevice::WriteOnly) || f.write(h.bytes) != h.bytes.size())
                return failed('F', "a file held");
        }
        if (!fill(at, full))
            return failed('F', "the fill");
        return 'R' + work();
    });
    FullFileSystemRun run;
    if (!said || said->isEmpty()) {
        run.why = QStringLiteral("the child ended before it said anything");
    } else if (said->front() == 'R') {
        run.result = said->mid(1);
    } else {
        run.why = QString::fromLocal8Bit(said->mid(1));
        run.noMount = said->front() == 'M';
    }
    return run;
}
