#pragma once
// A test program keeps what it and the programs it starts put in the temporary folder inside one
// folder of its own, and removes it however the program ends: returning from main, exit(), a
// fatal or terminating signal, or the sanitizer ending it after a report (a process the
// sanitizer ends runs no destructor and no exit handler, and left its runtime folder and the
// tests' temporary folders behind). Only a SIGKILL (a test run's time limit) is past helping.
//
// The folder becomes the temporary folder (TMPDIR) of the program and of everything it starts,
// so every QTemporaryDir of the tests is made in it; the runtime folder (XDG_RUNTIME_DIR) and the
// configuration folder (XDG_CONFIG_HOME, where the toolkit keeps its file dialog's history) are
// made in it too, so no test writes into the user's home. Made before the application object looks for a runtime folder: without one set, the
// toolkit warns and falls back on a folder of the user's in /tmp that nothing removes; with the
// user's own, a lock the tests take there could meet a running copy's of the program, and the test
// programs that run side by side would meet each other's.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TestRunFolder {
  public:
    TestRunFolder();
    ~TestRunFolder();
    TestRunFolder(const TestRunFolder&) = delete;
    TestRunFolder& operator=(const TestRunFolder&) = delete;

    // Empty when it could not be made (the program then runs in the machine's temporary folder).
    QString path() const;

  private:
    QByteArray path_;
};

// A folder this process made that the run's folder may not hold (a temporary folder the tests
// need short or reachable by other users, in a system temporary folder): it is removed at any
// end the run folder is, unless it was forgotten first, once removed in the ordinary way.
void RemoveAtAnyEnd(const QString& folder);
void ForgetAtTheEnd(const QString& folder);

// A QTemporaryDir that goes at any end of the program, not only at the end of its own life.
class TemporaryDirRemovedAtAnyEnd : public QTemporaryDir {
  public:
    explicit TemporaryDirRemovedAtAnyEnd(const QString& templatePath);
    ~TemporaryDirRemovedAtAnyEnd();
};
