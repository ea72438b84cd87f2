#pragma once
// A full disk without root: while a FileSizeLimit lives, every file this process writes stops at
// the given size, as a full file system stops it (a write past it fails with "file too large").
// FullDiskCalls are the save's system calls failing with "no space left on device" at a chosen
// step.

#include "platform/files.h"

#include <sys/resource.h>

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
