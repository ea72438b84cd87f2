#pragma once
// Refuses a second running copy of the program with a lock file in the per-user runtime folder.

#include <QString>
#include <cstdio>
#include <optional>
#include <sys/file.h>

class DialogService;

class SingleInstance {
  public:
    enum class Claim {
        Acquired,          // this process now holds the lock
        HeldByAnotherCopy, // a running copy holds it
        HeldOnAnotherHost, // a copy on another host holds it (see holderHost())
        Failed,            // the lock file cannot be made at all (see failure())
    };

    // The hold on the lock file, as flock() takes it; tests hand in the one of a file system
    // without locks.
    using Hold = int (*)(int fd, int operation);

    // lockPath empty: the default lock in the per-user runtime folder.
    explicit SingleInstance(const QString& lockPath = QString(), Hold hold = ::flock);
    // Removes the lock file when this process holds it.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim claim();
    // True when this process now holds the lock.
    bool acquire() { return claim() == Claim::Acquired; }
    QString path() const { return path_; }
    // Why the last claim failed, in words for the user.
    QString failure() const { return failure_; }
    // The host the lock file named when the last claim found it held on another host.
    QString holderHost() const { return holderHost_; }
    static QString defaultLockPath();

  private:
    // Makes the lock file and holds it; nullopt when a file is there already or this one was
    // taken from under it before it was held (the claim looks again).
    std::optional<Claim> make();
    // What a lock file that is there says: nullopt when no running copy holds it (left empty by a
    // kill between making and writing it, damaged, or naming a copy that has ended) and it has
    // been removed; otherwise what ends this claim, with failure() set when it cannot be looked
    // at or removed.
    std::optional<Claim> judgeLock();
    // The refusal of something at the lock path that is no plain file, named as `kind`.
    static QString notAFile(const QString& kind);

    QString path_;
    QString failure_;
    QString holderHost_;
    Hold hold_;
    int held_ = -1; // the lock file while this process holds it
};

// What a starting copy does about the lock: nothing when it holds it; end quietly (status 0)
// when another copy runs here; when the lock cannot be made (an unwritable runtime folder) or a
// copy on another host holds it (which cannot be asked whether it still runs), tell the user why,
// in a box and on `errors`, and end with a failure status, so a start that did not happen never
// looks like one that was merely refused.
std::optional<int> ClaimProgramLock(SingleInstance& lock, DialogService& dialogs,
                                    std::FILE* errors = stderr);
