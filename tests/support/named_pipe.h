#pragma once
// A named pipe with no writer, where a user might pick it as a file. A reader that waited in
// open() for a writer would hang its test for ever; after ten seconds a watchdog opens the pipe
// for writing whenever a reader waits, which lets each such reader go, and remembers that it had
// to.

#include <QString>
#include <atomic>
#include <thread>

class NamedPipe {
  public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }
    // A reader waited for a writer until the watchdog let it go.
    bool readerWaited() const { return waited_; }

  private:
    QString path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread watchdog_;
};
