#pragma once
// Refuses a second running copy of the program with a lock file in the per-user runtime folder.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

class DialogService;

class SingleInstance {
  public:
    enum class Claim {
        Acquired,          // this process now holds the lock
        HeldByAnotherCopy, // a running copy holds it
        Failed,            // the lock file cannot be made at all (see failure())
    };

    // lockPath empty: the default lock in the per-user runtime folder.
    explicit SingleInstance(const QString& lockPath = QString());
    Claim claim();
    // True when this process now holds the lock.
    bool acquire() { return claim() == Claim::Acquired; }
    QString path() const { return path_; }
    // Why the last claim failed, in words for the user.
    QString failure() const { return failure_; }
    static QString defaultLockPath();

  private:
    // A lock file that no running copy holds (left empty by a kill between making and writing
    // it, damaged, or naming a copy that has ended) is removed. False when it is held, or with
    // failure() set when it cannot be looked at or removed.
    bool removeLeftLock();
    // The refusal of something at the lock path that is no plain file, named as `kind`.
    static QString notAFile(const QString& kind);

    QString path_;
    QString failure_;
    std::unique_ptr<QLockFile> lock_;
};

// What a starting copy does about the lock: nothing when it holds it; end quietly (status 0)
// when another copy runs; when the lock cannot be made (an unwritable runtime folder), tell the
// user why and end with a failure status, so a start that did not happen never looks like one
// that was merely refused.
std::optional<int> ClaimProgramLock(SingleInstance& lock, DialogService& dialogs);
