#pragma once
// A full disk without root: while a FileSizeLimit lives, every file this process writes stops at
// the given size, as a full file system stops it (a write past it fails with "file too large").
// FullDiskCalls are the save's system calls failing with "no space left on device" at a chosen
// step.

#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
};

// Where a save meets the full disk.
enum class FullAt {
    FirstWrite, // nothing fits
    LaterWrite, // the first `room` bytes fit, the rest does not
    Sync,       // every write is taken into the cache, the flush to the disk fails
    Close,      // the disk says so only when the file is closed (a network file system)
};
// The save's system calls meeting a full disk at `at`; `room` bytes fit before it.
files::SaveCalls FullDiskCalls(FullAt at, size_t room = 0);

// A full file system of its own, mounted at `folder` (which must be there) for `work` alone: a
// small tmpfs with no free inodes (no file can be made in it) or no free blocks (a file can be
// made, but no byte written), in a child process whose mounts are its own (as root, or else in a
// user namespace of its own). What `work` returns comes back as bytes; nullopt with `why` set
// when the child could not run it, and `noMount` when the file system could not be mounted at
// all, whatever the reason (a host that lets no process here mount anything answers "operation
// not permitted"; a root that is no mount point, as in a chroot, "invalid argument"): the test
// that needs it has nothing to check there. The `held` files (a name in the folder and its bytes)
// are there before it fills up, as files saved before the disk ran full.
enum class FullOf { Inodes, Blocks };
struct FullFileSystemRun {
    std::optional<QByteArray> result;
    QString why;
    bool noMount = false;
};
struct FileOnDisk {
    QString name;
    QByteArray bytes;
};
FullFileSystemRun RunOnAFullFileSystem(const QString& folder, FullOf full,
                                       const std::function<QByteArray()>& work,
                                       const std::vector<FileOnDisk>& held = {});
