#include "support/full_disk.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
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
