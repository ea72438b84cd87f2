#pragma once
// Refuses a second running copy of the program with a lock file in the per-user runtime folder.

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
  public:
    // lockPath empty: the default lock in the per-user runtime folder.
    explicit SingleInstance(const QString& lockPath = QString());
    // True when this process now holds the lock; false when another copy holds it.
    bool acquire();
    static QString defaultLockPath();

  private:
    std::unique_ptr<QLockFile> lock_;
};
